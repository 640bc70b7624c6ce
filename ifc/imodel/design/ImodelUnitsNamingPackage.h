// The design units that name a package in their file's use clauses, found
// through an index kept as files change their clauses and units are given
// files, rather than by a walk of every unit.
#pragma once

#include <string>
#include <vector>

class ImodelModule;

// The units of the design's libraries whose file has a use clause naming
// the package `name` ("library.package.item", ImodelUseClausePackage;
// letter case ignored), whatever library the clause names: each once, in no
// particular order. Which package a clause finds is the caller's to ask
// (ImodelFindPackageInLib). For the main thread.
std::vector<ImodelModule*> ImodelUnitsNamingPackage(const std::string& name);
