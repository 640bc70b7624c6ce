// Which design units name a package in the use clauses of their file: kept
// as files change their clauses and units are given files, so that a change
// of a package is told to the units that use it without a walk of every
// unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IfileObjectEx;
class ImodelModule;

class imodelPackageUsers {
public:
    // The unit was given a file: it is found through that file from now on.
    // On the model's thread.
    static void FileGiven(ImodelModule& unit);
    // The file's use clauses changed (to none, maybe). On any thread.
    static void ClausesChanged(const IfileObjectEx& file);
    // `to` took the use clauses of `from`, which is not changed yet. On
    // any thread.
    static void ClausesCopied(const IfileObjectEx& to, const IfileObjectEx& from);
    // A file the index knows goes. On any thread.
    static void FileGone(const IfileObjectEx& file);
    // ImodelUnitsNamingPackage.
    static std::vector<ImodelModule*> Find(const std::string& package);
    // Marks the file as one the index holds something of, at `place` (0:
    // nothing): it tells the index when it goes. Under the index's lock.
    static void Mark(const IfileObjectEx& file, std::uint32_t place);
    static std::uint32_t PlaceOf(const IfileObjectEx& file);
    static bool IsMarked(const IfileObjectEx& file);
};
