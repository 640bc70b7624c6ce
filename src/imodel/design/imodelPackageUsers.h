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
    // The unit was given a file: it is filed under the packages that file's
    // clauses name. On the model's thread.
    static void FileGiven(ImodelModule& unit);
    // The file's use clauses changed: the units given the file are filed
    // again when the index is next asked. On any thread.
    static void ClausesChanged(const IfileObjectEx& file);
    // The file's clauses were read on the model's thread: its units are
    // filed again at once, not at the next question.
    static void ClausesRead(const IfileObjectEx& file);
    // A file was made with clauses. On any thread.
    static void ClausesMade();
    // A unit it filed goes: one count, on any thread.
    static void FiledUnitGone();
    // ImodelUnitsNamingPackage.
    static std::vector<ImodelModule*> Find(const std::string& package);
};
