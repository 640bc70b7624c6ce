// Which design units name a package in the use clauses of their file: kept
// as units are given files and files their clauses, so that a change of a
// package is told to the units that use it without a walk of every unit.
#pragma once

#include <string>
#include <vector>

class IfileObjectEx;
class ImodelModule;

class imodelPackageUsers {
public:
    // The unit was given a file, or none: it is filed under the packages
    // that file's clauses name.
    static void FileGiven(ImodelModule& unit);
    // The file's use clauses changed: the units filed with it are filed again.
    static void ClausesChanged(const IfileObjectEx& file);
    // Told by a unit the index heard of when it goes, whatever thread it goes on.
    static void Gone(ImodelModule& unit);
    // The package name a clause is filed under: its package part in lower
    // case; empty for a clause that names no package.
    static std::string NameOf(const std::string& clause);
    // ImodelUnitsNamingPackage.
    static std::vector<ImodelModule*> Find(const std::string& package);
};
