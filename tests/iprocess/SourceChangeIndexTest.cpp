// The indexed answers of a source change equal those of the walks over every
// unit and every file: the units a change concerns (through the design's
// file index and parent links) and the derived files of a unit that a node
// invalidates (through its index by unit name), on random designs with
// shared cells, cycles, packages, units included for simulation, schematics,
// encrypted files and random changes of files and links; and, on designs
// whose links alone tell the answer, with packages left out of some units'
// sources, files kept from synthesis and files that include others, and
// with packages in several libraries found through use clauses as the
// clauses, files, libraries and units change.
#include "FlowProject.h"

#include "imodel/design/ImodelFindModule.h"
#include "imodel/design/ImodelModuleTree.h"
#include "imodel/design/ImodelUnitsNamingPackage.h"
#include "iprocess/QuorlaneStateMachine.h"
#include "src/iprocess/iprocessFileKeys.h"
#include "src/iprocess/iprocessManagerImpl.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;

iprocessManagerImpl& Manager() { return *static_cast<iprocessManagerImpl*>(Imodel::GetInstance().GetProcessManager()); }

// Records the files that the filter would set out of date, setting none.
class RecordingFilter : public IprocessFileObject::InvalidateModuleSpecificFilter {
public:
    RecordingFilter(ImodelModule* module, std::vector<std::string>& passed)
        : InvalidateModuleSpecificFilter(module, nullptr), m_passed(passed)
    {
    }
    void operator()(const Entry& file) const override
    {
        if (file && ShouldInvalidate(file)) m_passed.push_back(file->GetInternalFileName().GetString());
    }

private:
    std::vector<std::string>& m_passed;
};

std::vector<std::string> Names(const std::vector<ImodelModule*>& units)
{
    std::vector<std::string> names;
    for (const ImodelModule* unit : units) names.push_back(unit->GetName());
    return names;
}

class SourceChangeIndex : public FlowProject {
protected:
    std::mt19937 random{7};
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // Units u0.. with sources (some sharing a file, some without one, some
    // packages), linked at random, cycles and shared cells included.
    void MakeDesign(int count, int packagePercent = 8)
    {
        for (int i = 0; i < count; ++i) {
            const std::string name = "u" + std::to_string(i);
            Entry file;
            if (!sources.empty() && Chance(10)) {
                file = sources[Pick(static_cast<int>(sources.size()))];
            } else if (!Chance(10)) {
                const bool schematic = Chance(5);
                file = Add((schematic ? "sch/" : "hdl/") + name + (schematic ? ".sch" : ".v"),
                           schematic ? zorpaFT_SCH : zorpaFT_HDL, "module " + name + "; endmodule\n");
                file->SetIsEncryptedFile(Chance(5));
                sources.push_back(file);
            }
            ImodelModule* unit = Unit(name, file);
            unit->SetIsPackage(Chance(packagePercent));
            units.push_back(unit);
        }
        for (int link = 0; link < count * 2; ++link) Link();
        for (ImodelModule* unit : units) {
            if (Chance(10)) unit->GetSimulationModuleToIncludeList()->push_back(units[Pick(count)]->GetComponentID());
            if (Chance(5)) unit->GetAssociatedFileList().push_back(*sources[Pick(static_cast<int>(sources.size()))]);
            if (const Entry file = unit->GetModuleFile(); file && Chance(10))
                file->SetUsedPackages({"work.u" + std::to_string(Pick(count)) + ".all"});
        }
    }
    void Link()
    {
        ImodelModule* parent = units[Pick(static_cast<int>(units.size()))];
        ImodelModule* child = units[Pick(static_cast<int>(units.size()))];
        if (Chance(25) && parent->GetSubBlocks() && !parent->GetSubBlocks()->empty())
            parent->RemoveSubBlock(*parent->GetSubBlocks()->begin(), true);
        else
            parent->AddSubBlock(child, false);
    }

    std::deque<IfileObject> RandomChange()
    {
        std::deque<IfileObject> files;
        const int count = 1 + Pick(3);
        for (int i = 0; i < count; ++i) {
            if (Chance(10))
                files.emplace_back("<project>/viewdraw/u" + std::to_string(Pick(static_cast<int>(units.size()))) + ".v",
                                   zorpaFT_HDL, ImodelFMInternal, true, true);
            else if (Chance(5))
                files.emplace_back("<project>/hdl/missing.v", zorpaFT_HDL, ImodelFMInternal, true, true);
            else
                files.push_back(*sources[Pick(static_cast<int>(sources.size()))]);
        }
        return files;
    }

    // What can leave a file out of a unit's synthesis sources although a
    // unit below it is defined by the file.
    void LeaveOutSomeSources(bool includes)
    {
        if (sources.empty()) return;
        for (ImodelModule* unit : units)
            if (Chance(10))
                unit->GetSynthesisPackageToIgnoreList()->push_back(*sources[Pick(static_cast<int>(sources.size()))]);
        for (const Entry& file : sources) {
            if (Chance(5)) file->SetUsedByAllTools(false);
            if (includes && Chance(5)) file->AddIncludedFile(*sources[Pick(static_cast<int>(sources.size()))]);
        }
    }

    void StartDesign()
    {
        Files().RemoveAllFiles();
        Design().Reset();
        sources.clear();
        units.clear();
    }

    // Random changes of links and files: the units each change concerns by
    // the index and by the walk over every unit, in order, are the same.
    void CompareChanges(int design, int changes)
    {
        int found = 0;
        for (int change = 0; change < changes; ++change) {
            if (Chance(20)) Link();
            const std::deque<IfileObject> files = RandomChange();
            for (auto kind : {QuorlaneFilesChanged, QuorlaneFilesRemoved}) {
                const std::vector<ImodelModule*> indexed = Manager().CollectModulesForFiles(kind, files);
                ASSERT_EQ(Names(indexed), Names(Manager().CollectModulesForFilesByWalk(kind, files)))
                    << "design " << design << ", change " << change << ", kind " << kind;
                found += static_cast<int>(indexed.size());
            }
        }
        EXPECT_GT(found, 0) << "design " << design;
    }

    std::vector<Entry> sources;
    std::vector<ImodelModule*> units;
};

// Designs of VHDL units in three libraries whose files name packages
// through use clauses of every form: packages of one name in two
// libraries, declared twice in one, used as sub-blocks and declaring
// components; clauses, files, libraries and units change between the
// changes routed.
class PackageChangeIndex : public SourceChangeIndex {
protected:
    static constexpr int kPackageNames = 6;
    const std::vector<std::string> libraryNames{"work", "lib1", "lib2"};

    std::string PickLibrary() { return libraryNames[Chance(60) ? 0 : 1 + Pick(2)]; }

    std::string RandomClause()
    {
        const std::string package = "p" + std::to_string(Pick(kPackageNames));
        switch (Pick(8)) {
        case 0:
            return "lib1." + package + ".all";
        case 1:
            return "lib2." + package + ".all";
        case 2:
            // Letter case does not matter.
            return "WORK." + (Chance(50) ? package : "P" + package.substr(1)) + ".ALL";
        case 3:
            return "work." + package;  // two parts: no package
        case 4:
            return "nolib." + package + ".all";
        case 5:
            return "work.u" + std::to_string(Pick(static_cast<int>(units.size()) + 1)) + ".all";
        default:
            return "work." + package + ".all";
        }
    }
    std::deque<std::string> RandomClauses()
    {
        std::deque<std::string> clauses;
        if (Chance(25)) return clauses;
        for (int i = 1 + Pick(3); i > 0; --i) clauses.push_back(RandomClause());
        return clauses;
    }

    Entry NewSource(const std::string& library)
    {
        const std::string name = "hdl/f" + std::to_string(m_files++) + ".vhd";
        const Entry file = Add(name, zorpaFT_HDL, "-- " + name + "\n");
        file->SetLibraryName(library);
        file->SetUsedPackages(RandomClauses());
        sources.push_back(file);
        m_names.push_back(name);
        return file;
    }

    ImodelModule* NewUnit()
    {
        const std::string library = PickLibrary();
        const bool package = Chance(35);
        const std::string name =
            package ? "p" + std::to_string(Pick(kPackageNames)) : "u" + std::to_string(units.size());
        // Now and then a second unit of another's file.
        const Entry file =
            !sources.empty() && Chance(10) ? sources[Pick(static_cast<int>(sources.size()))] : NewSource(library);
        auto unit = std::make_unique<ImodelModule>(name, file, zorpaMODULE_VHDL, package, library, "", false);
        // A unit of the name and file the library holds already stays out.
        const auto [placed, inserted] = Design().FindLibraryByName(library)->GetModules()->Insert(std::move(unit));
        if (inserted) units.push_back(placed);
        return placed;
    }

    void MakeDesign(int count)
    {
        StartDesign();
        m_names.clear();
        for (const std::string& library : libraryNames)
            if (!Design().FindLibraryByName(library)) Design().AddLibrary(library, false);
        for (int i = 0; i < count; ++i) NewUnit();
        for (int link = 0; link < count * 2; ++link) Link();
        UpdateTops();
    }

    // As a parse does at its end: the libraries' top units are made again
    // when next asked (until then a use clause finds the packages of the
    // list as it was).
    void UpdateTops()
    {
        for (const std::string& library : libraryNames) Design().UpdateTopModules(Design().FindLibraryByName(library));
    }

    void RandomDesignChange()
    {
        switch (Pick(10)) {
        case 0:
            Link();
            break;
        case 1: {
            // A file read again with other clauses, or whose contents are
            // forgotten until it is read again.
            const Entry file = sources[Pick(static_cast<int>(sources.size()))];
            if (Chance(20))
                file->ForgetParsedContents();
            else
                file->SetUsedPackages(RandomClauses());
            break;
        }
        case 2: {
            // Values copied over a member file, its clauses with them; the
            // copies go, now and then on another thread.
            const Entry file = sources[Pick(static_cast<int>(sources.size()))];
            auto copy = std::make_unique<IfileObjectEx>(*file);
            copy->SetUsedPackages(RandomClauses());
            *file = Chance(50) ? *copy : IfileObjectEx(*copy);
            if (Chance(30)) std::thread([gone = std::move(copy)] {}).join();
            break;
        }
        case 3:
            sources[Pick(static_cast<int>(sources.size()))]->SetLibraryName(PickLibrary());
            break;
        case 4: {
            // A unit given another file, or none.
            ImodelModule* unit = units[Pick(static_cast<int>(units.size()))];
            if (Chance(20))
                unit->SetNoFile();
            else
                unit->SetModuleFileName(sources[Pick(static_cast<int>(sources.size()))]->GetFullFileName().GetString(),
                                        nullptr, false);
            break;
        }
        case 5: {
            // A unit leaves the design, and the top units of its library
            // are made again, as when its file leaves.
            if (units.size() < 8) break;
            const std::size_t at = static_cast<std::size_t>(Pick(static_cast<int>(units.size())));
            ImodelModule* unit = units[at];
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(at));
            // Taken from its own library only: once deleted it is asked nothing.
            for (const std::string& library : libraryNames)
                if (auto owned = Design().FindLibraryByName(library)->GetModules()->Extract(unit)) {
                    ImodelModule::Delete(std::move(owned), false);
                    break;
                }
            UpdateTops();
            break;
        }
        case 6:
            // A package (or a unit) written once more, in a file of its own.
            NewUnit();
            break;
        case 7: {
            // A file leaves the project: its units keep it no longer.
            if (sources.size() < 8) break;
            const std::size_t at = static_cast<std::size_t>(Pick(static_cast<int>(sources.size())));
            Files().RemoveFile(*sources[at]);
            sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(at));
            m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        }
        case 8: {
            // A file leaves and comes back as a new entry of its name (often
            // where the one gone lay): its units are given it, then its
            // clauses, as a parse of it does.
            const std::size_t at = static_cast<std::size_t>(Pick(static_cast<int>(sources.size())));
            const std::string library = sources[at]->GetLibraryName();
            std::vector<ImodelModule*> given;
            for (ImodelModule* unit : units)
                if (unit->GetModuleFile() == sources[at]) given.push_back(unit);
            Files().RemoveFile(*sources[at]);
            sources[at].reset();
            sources[at] = Add(m_names[at], zorpaFT_HDL, "-- " + m_names[at] + "\n");
            sources[at]->SetLibraryName(library);
            for (ImodelModule* unit : given)
                unit->SetModuleFileName(sources[at]->GetFullFileName().GetString(), nullptr, false);
            sources[at]->SetUsedPackages(RandomClauses());
            break;
        }
        default:
            UpdateTops();
            break;
        }
    }

    // The units of the design whose file names `package`, the slow way.
    std::vector<std::string> NamingByWalk(const std::string& package)
    {
        std::vector<std::string> naming;
        ImodelApplyToAllModules([&](ImodelModule* unit) {
            const Entry file = unit->GetModuleFile();
            if (!file) return;
            const auto [first, last] = file->GetUsedPackages();
            const bool names = std::any_of(first, last, [&package](const std::string& clause) {
                std::string library;
                std::string named;
                return ImodelUseClausePackage(clause, library, named) && named == package;
            });
            if (names) naming.push_back(unit->GetName() + "@" + std::to_string(unit->GetUnitSerial()));
        });
        std::sort(naming.begin(), naming.end());
        return naming;
    }
    std::vector<std::string> NamingByIndex(const std::string& package)
    {
        std::vector<std::string> naming;
        for (const ImodelModule* unit : ImodelUnitsNamingPackage(package))
            naming.push_back(unit->GetName() + "@" + std::to_string(unit->GetUnitSerial()));
        std::sort(naming.begin(), naming.end());
        return naming;
    }

    // Changes of packages' files among others: the units each concerns by
    // the index and by the walk over every unit, in order, are the same,
    // as are the users of each package by the index and by a look at every
    // unit.
    void ComparePackageChanges(int design, int changes)
    {
        int packagesChanged = 0;
        int found = 0;
        for (int change = 0; change < changes; ++change) {
            for (int i = Pick(3); i > 0; --i) RandomDesignChange();
            for (int p = 0; p < kPackageNames; ++p) {
                const std::string package = "p" + std::to_string(p);
                ASSERT_EQ(NamingByIndex(package), NamingByWalk(package))
                    << "design " << design << ", change " << change << ", " << package;
            }
            std::deque<IfileObject> files;
            std::vector<const ImodelModule*> packages;
            for (const ImodelModule* unit : units)
                if (unit->IsPackage()) packages.push_back(unit);
            for (int i = 1 + Pick(2); i > 0; --i) {
                // Packages oftener than their share: designs that lost most.
                const ImodelModule* unit = !packages.empty() && Chance(30)
                                               ? packages[Pick(static_cast<int>(packages.size()))]
                                               : units[Pick(static_cast<int>(units.size()))];
                if (const Entry file = unit->GetModuleFile()) files.push_back(*file);
                if (unit->IsPackage()) ++packagesChanged;
            }
            if (files.empty()) continue;
            for (auto kind : {QuorlaneFilesChanged, QuorlaneFilesRemoved}) {
                const std::vector<ImodelModule*> indexed = Manager().CollectModulesForFiles(kind, files);
                ASSERT_EQ(Names(indexed), Names(Manager().CollectModulesForFilesByWalk(kind, files)))
                    << "design " << design << ", change " << change << ", kind " << kind;
                found += static_cast<int>(indexed.size());
            }
        }
        EXPECT_GT(packagesChanged, changes / 8) << "design " << design;
        EXPECT_GT(found, changes) << "design " << design;
    }

private:
    int m_files = 0;
    // The name below the project folder of each of `sources`.
    std::vector<std::string> m_names;
};

TEST_F(SourceChangeIndex, UnitsConcernedByChangesAreThoseOfTheWalkInItsOrder)
{
    for (int design = 0; design < 6; ++design) {
        StartDesign();
        MakeDesign(40);
        CompareChanges(design, 60);
    }
}

TEST_F(SourceChangeIndex, UnitsConcernedWhereTheLinksTellAreThoseOfTheWalk)
{
    for (int design = 0; design < 4; ++design) {
        // Half the designs leave the packages of a unit's list out of its
        // sources; one has a few packages, the last files that include others.
        FlowOptionsScope options({{"IDE_ORGANIZE_PACKAGES_ENABLED", design % 2 ? "1" : "0"}});
        StartDesign();
        MakeDesign(40, design == 2 ? 4 : 0);
        LeaveOutSomeSources(design == 3);
        CompareChanges(design, 40);
    }
}

TEST_F(SourceChangeIndex, UnitsConcernedInSeveralLibrariesAndLongChainsAreThoseOfTheWalk)
{
    // A change low in a chain concerns most units above it, one high in it
    // few: the units come in library and set order either way, also when
    // the chain runs through a second library whose units are few or many.
    for (int design = 0; design < 4; ++design) {
        StartDesign();
        const ImodelDesignManager::LibraryPtr other = Design().AddLibrary("lib" + std::to_string(design), false);
        ASSERT_TRUE(other);
        const int count = 20 + 10 * design;
        for (int i = 0; i < count; ++i) {
            const std::string name = "c" + std::to_string(count - i);
            const Entry file = Add("hdl/" + name + ".v", zorpaFT_HDL, "module " + name + "; endmodule\n");
            sources.push_back(file);
            auto unit = std::make_unique<ImodelModule>(name, file, zorpaMODULE_VERILOG, false, "", "", false);
            const bool elsewhere = design % 2 ? Chance(70) : Chance(10);
            ImodelModule* placed =
                (elsewhere ? other : Design().FindLibraryByName("work"))->GetModules()->Insert(std::move(unit)).first;
            if (!units.empty()) units.back()->AddSubBlock(placed, false);
            units.push_back(placed);
        }
        for (int link = 0; link < design; ++link) Link();
        CompareChanges(design, 20);
    }
}

TEST_F(SourceChangeIndex, LeavesOfChangedFilesAreConcernedAsTheWalkSays)
{
    // Mostly units without sub-blocks: each changed file's own units are
    // asked directly, also when its file is kept from synthesis, included
    // by another, shared with another unit or left out as a package.
    for (int design = 0; design < 6; ++design) {
        FlowOptionsScope options({{"IDE_ORGANIZE_PACKAGES_ENABLED", design % 2 ? "1" : "0"}});
        StartDesign();
        MakeDesign(60, design < 2 ? 0 : 3);
        for (ImodelModule* unit : units)
            if (Chance(70) && unit->GetSubBlocks())
                while (!unit->GetSubBlocks()->empty()) unit->RemoveSubBlock(*unit->GetSubBlocks()->begin(), true);
        LeaveOutSomeSources(design >= 4);
        for (ImodelModule* unit : units)
            if (const Entry file = unit->GetModuleFile(); file && Chance(15))
                unit->GetSynthesisPackageToIgnoreList()->push_back(*file);
        CompareChanges(design, 40);
    }
}

TEST_F(PackageChangeIndex, UnitsConcernedByPackagesInSeveralLibrariesAreThoseOfTheWalk)
{
    // QUORLANE_PACKAGE_INDEX_SEED=n draws the designs from seed n instead
    // (scripts/index-seeds runs many).
    if (const char* seed = std::getenv("QUORLANE_PACKAGE_INDEX_SEED"))
        random.seed(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
    for (int design = 0; design < 8; ++design) {
        // Half the designs leave some packages out of some units' sources.
        FlowOptionsScope options({{"IDE_ORGANIZE_PACKAGES_ENABLED", design % 2 ? "1" : "0"}});
        MakeDesign(40);
        if (design % 2)
            for (ImodelModule* unit : units)
                if (Chance(10))
                    unit->GetSynthesisPackageToIgnoreList()->push_back(
                        *sources[Pick(static_cast<int>(sources.size()))]);
        ComparePackageChanges(design, 60);
    }
}

TEST_F(SourceChangeIndex, DerivedFilesOfAUnitAreThoseTheWholeListGives)
{
    // Netlists name their top cell (in any letter case), the HDL netlists
    // derived from them follow, both come and go, and a netlist rewritten
    // with another top cell moves its derived file to another unit.
    for (int i = 0; i < 12; ++i) units.push_back(Unit("u" + std::to_string(i)));
    std::vector<Entry> netlists(units.size());
    std::vector<Entry> derived(units.size());
    const auto compare = [&](int round) {
        for (ImodelModule* unit : units) {
            for (zorpaFileManagerTypes type : {zorpaFT_SYN_EDN, zorpaFT_SYN_HDL}) {
                std::vector<std::string> indexed;
                std::vector<std::string> walked;
                Node(type).InvalidateFilesOfModule(RecordingFilter(unit, indexed), unit);
                Node(type).InvalidateAllFiles(RecordingFilter(unit, walked));
                ASSERT_EQ(indexed, walked) << "round " << round << ", " << unit->GetName() << ", type " << type;
                // The question the flow asks every unit above a change:
                // whether each of its files is out of date already.
                const IprocessFileObject::Entries files = Node(type).GetKnownFilesOfModule(unit);
                const bool allOutOfDate = std::all_of(files.begin(), files.end(), [](const Entry& file) {
                    return file->GetFileState() == imodelFileOutOfDate;
                });
                ASSERT_EQ(Node(type).AreKnownFilesOfModuleOutOfDate(unit, IprocessFileObject::UnitKeyOfModule(*unit)),
                          allOutOfDate)
                    << "round " << round << ", " << unit->GetName() << ", type " << type;
            }
        }
    };
    for (int round = 0; round < 80; ++round) {
        const int at = Pick(static_cast<int>(units.size()));
        const std::string name = "u" + std::to_string(at);
        const std::string cell = "u" + std::to_string(Pick(static_cast<int>(units.size())));
        switch (Pick(4)) {
        case 0:
            netlists[at] = Add("synthesis/" + name + ".edn", zorpaFT_SYN_EDN,
                               FlowNetlist(Chance(30) ? "U" + cell.substr(1) : cell));
            break;
        case 1:
            derived[at] = Add("synthesis/" + name + ".v", zorpaFT_SYN_HDL, "module " + name + "; endmodule\n");
            break;
        case 2:
            if (netlists[at]) Files().RemoveFile(*netlists[at]);
            netlists[at].reset();
            break;
        default:
            // States change: the records are made again, the units stay.
            if (derived[at]) derived[at]->SetFileState(Chance(50) ? imodelFileOutOfDate : imodelFileUpToDate);
            if (netlists[at]) netlists[at]->SetFileState(Chance(50) ? imodelFileOutOfDate : imodelFileUpToDate);
            break;
        }
        compare(round);
    }
}

// The keys of a change gathered file by file: each distinct key once, in
// the order first met, however often it comes and however far the index
// grows under the keys it already holds.
TEST(SourceChangeKeys, EachKeyIsKeptOnceInTheOrderFirstMet)
{
    std::mt19937 random(7);
    for (const int count : {0, 1, 15, 16, 300, 5000}) {
        iprocessFileKeys keys;
        std::set<std::string> seen;
        std::vector<std::string> firstMet;
        for (int i = 0; i < count; ++i) {
            // Long keys as a project's are, many met more than once.
            std::string key = "<project>/hdl/block_" + std::to_string(random() % (count / 2 + 1)) + ".vhd";
            const bool isNew = seen.insert(key).second;
            if (isNew) firstMet.push_back(key);
            ASSERT_EQ(keys.Add(key), isNew) << key;
        }
        EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), firstMet);
        EXPECT_EQ(keys.size(), firstMet.size());
        for (const std::string& key : firstMet) EXPECT_TRUE(keys.Contains(key)) << key;
        EXPECT_FALSE(keys.Contains("<project>/hdl/block_.vhd"));
        EXPECT_FALSE(keys.Contains(""));
    }
}

}  // namespace
