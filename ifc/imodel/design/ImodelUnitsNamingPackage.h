// The design units that name a package in their file's use clauses, found
// through an index kept as units are given files and files their clauses
// rather than by a walk of every unit.
#pragma once

#include <string>
#include <vector>

class IfileObjectEx;
class ImodelModule;

// The units of the design's libraries whose file has a use clause naming
// the package `name` ("library.package.item", ImodelUseClausePackage;
// letter case ignored), whatever library the clause names: each once, in no
// particular order. Which package a clause finds is the caller's to ask
// (ImodelFindPackageInLib). For the main thread.
std::vector<ImodelModule*> ImodelUnitsNamingPackage(const std::string& name);

// A parse read the file's use clauses, on the main thread: the index files
// the file's units under them now (a change of clauses elsewhere waits for
// the next question), so that no question pays for the reads before it.
void ImodelUseClausesRead(const IfileObjectEx& file);
