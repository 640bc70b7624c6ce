// The order in which a tool compiles the files of a hierarchy: each file
// after the files of the list that define the units and packages its units
// use. Randomised designs (files of several units in two libraries, packages
// named by use clauses, links that close circles) against what the order
// must be; and the collections of a hierarchy, which hand their files over
// in that order.
#include "MessageRecorder.h"
#include "RandomDraws.h"
#include "ReparseTestSupport.h"

#include "imodel/design/ImodelHierarchyFiles.h"
#include "src/imodel/design/imodelCompileOrder.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using Entries = ImodelModule::FileEntries;
using Names = std::vector<std::string>;

class CompileOrderTest : public ReparseFixture {
protected:
    void SetUp() override
    {
        ReparseFixture::SetUp();
        // Read once per process, by the first collection: the other tests
        // of the collections want it on (these have no units to include).
        DefSetFL("IDE_INCLUDE_FOR_SIMULATION_ENABLED", "1");
    }

    // A generated design: its files and, for each, the files it needs
    // before it, by construction.
    struct Generated {
        std::vector<Entry> files;
        std::map<const IfileObjectEx*, std::set<const IfileObjectEx*>> needs;
        // One unit of each file that defines any.
        imodelCompileOrder::Definers definers;
    };

    // Files f0... in "work" or "lib2", each defining a few units and
    // packages. With `acyclic`, a unit uses only units and packages of
    // files made before its own, or of its own file; otherwise any.
    Generated Generate(Draws& draws, std::size_t fileCount, bool acyclic)
    {
        Generated design;
        std::vector<std::vector<ImodelModule*>> units(fileCount);
        std::vector<std::pair<std::size_t, ImodelModule*>> packages;
        std::size_t serial = 0;
        for (std::size_t f = 0; f < fileCount; ++f) {
            const std::string library = draws.Chance(30) ? "lib2" : "work";
            const Entry file = ProjectFile("src/f" + std::to_string(f) + ".vhd", zorpaFT_HDL, library);
            design.files.push_back(file);
            design.needs[file.get()];
            std::deque<std::string> defined;
            for (std::size_t count = 1 + draws.Pick(3); count > 0; --count) {
                const bool package = draws.Chance(25);
                const std::string name = (package ? "pkg" : "u") + std::to_string(serial++);
                ImodelModule* unit = Unit(name, file, library, zorpaMODULE_VHDL, package);
                if (defined.empty() && units[f].empty()) design.definers.emplace_back(file.get(), unit);
                if (package) {
                    defined.push_back(name);
                    packages.emplace_back(f, unit);
                } else {
                    units[f].push_back(unit);
                }
            }
            file->SetDefinedPackages(defined);
        }
        const auto mayUse = [&](std::size_t user, std::size_t provider) { return !acyclic || provider <= user; };
        for (std::size_t f = 0; f < fileCount; ++f) {
            const Entry& file = design.files[f];
            for (ImodelModule* unit : units[f]) {
                for (std::size_t count = draws.Pick(3); count > 0; --count) {
                    const std::size_t g = draws.Pick(fileCount);
                    if (!mayUse(f, g) || units[g].empty()) continue;
                    ImodelModule* sub = units[g][draws.Pick(units[g].size())];
                    unit->AddSubBlock(sub, false);
                    if (g != f) design.needs[file.get()].insert(design.files[g].get());
                }
                // A unit no file defines needs nothing.
                if (draws.Chance(10)) unit->AddSubBlock(Unit("missing" + std::to_string(serial++)), false);
            }
            std::deque<std::string> clauses;
            for (std::size_t count = draws.Pick(3); count > 0 && !packages.empty(); --count) {
                const auto& [g, package] = packages[draws.Pick(packages.size())];
                if (!mayUse(f, g)) continue;
                const std::string library = package->GetDefinedInLibrary();
                const bool own = library == file->GetLibraryName();
                // In a file of another library "work" names that library.
                if (!own && library == "work") continue;
                switch (draws.Pick(3)) {
                case 0:
                    clauses.push_back((own ? std::string("work") : library) + "." + package->GetName() + ".all");
                    break;
                case 1:  // a name of the package, in capitals
                    clauses.push_back((own ? std::string("WORK") : library) + "." + package->GetName() + ".WIDTH");
                    break;
                default:  // the package itself
                    clauses.push_back(library + "." + package->GetName());
                    break;
                }
                if (g != f) design.needs[file.get()].insert(design.files[g].get());
            }
            if (draws.Chance(20)) clauses.push_back("work.nosuch.all");
            file->SetUsedPackages(clauses);
        }
        // A package's sub-blocks are the components it declares: no need.
        for (const auto& [g, package] : packages)
            if (!units[g].empty()) package->AddSubBlock(units[g].front(), false);
        return design;
    }

    // Whether `to` is reached from `from` through the needs among `listed`.
    static bool Reaches(const Generated& design, const std::set<const IfileObjectEx*>& listed,
                        const IfileObjectEx* from, const IfileObjectEx* to)
    {
        std::set<const IfileObjectEx*> seen{from};
        std::vector<const IfileObjectEx*> pending{from};
        while (!pending.empty()) {
            const IfileObjectEx* file = pending.back();
            pending.pop_back();
            if (file == to) return true;
            for (const IfileObjectEx* needed : design.needs.at(file))
                if (listed.contains(needed) && seen.insert(needed).second) pending.push_back(needed);
        }
        return false;
    }

    static Names Relative(const Entries& files)
    {
        Names names;
        for (const Entry& file : files) names.push_back(file->GetFileTitleAndExt());
        return names;
    }
};

}  // namespace

TEST_F(CompileOrderTest, EveryFileFollowsWhatItNeedsExceptInsideCirclesWhichStayTogetherAsTheyStood)
{
    // The histories that reordered files, and those with circles.
    int reordered = 0;
    int withCircles = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Draws draws(seed);
        const bool acyclic = seed % 2 == 0;
        const Generated design = Generate(draws, 4 + draws.Pick(30), acyclic);

        // Some of the files, shuffled, behind a caller's files.
        Entries list;
        for (const Entry& file : design.files)
            if (draws.Chance(85)) list.push_back(file);
        std::shuffle(list.begin(), list.end(), std::mt19937(seed));
        const std::size_t from = draws.Pick(3);
        const Entries callers(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(from, list.size())));
        const std::set<const IfileObjectEx*> listed = [&] {
            std::set<const IfileObjectEx*> files;
            for (std::size_t at = callers.size(); at < list.size(); ++at) files.insert(list[at].get());
            return files;
        }();
        const Entries before = list;
        const std::vector<Entries> circles = imodelCompileOrder::Order(list, from);
        // Units the caller knows its files by change nothing.
        Entries known = before;
        EXPECT_EQ(imodelCompileOrder::Order(known, from, &design.definers), circles);
        EXPECT_EQ(known, list);
        reordered += list != before ? 1 : 0;
        withCircles += circles.empty() ? 0 : 1;

        // The caller's files stay; the others are the same files.
        ASSERT_EQ(list.size(), before.size());
        EXPECT_TRUE(std::equal(callers.begin(), callers.end(), list.begin()));
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), before.begin()));
        std::map<const IfileObjectEx*, std::size_t> now, then;
        for (std::size_t at = 0; at < list.size(); ++at) {
            now[list[at].get()] = at;
            then[before[at].get()] = at;
        }

        // A file before one it needs: only when each reaches the other.
        std::map<const IfileObjectEx*, std::size_t> circleOf;
        for (std::size_t c = 0; c < circles.size(); ++c)
            for (const Entry& file : circles[c]) circleOf[file.get()] = c + 1;
        for (const IfileObjectEx* file : listed) {
            for (const IfileObjectEx* needed : design.needs.at(file)) {
                if (!listed.contains(needed) || now[needed] < now[file]) continue;
                EXPECT_TRUE(Reaches(design, listed, needed, file))
                    << file->GetFileTitleAndExt() << " before " << needed->GetFileTitleAndExt();
                EXPECT_TRUE(circleOf[file] != 0 && circleOf[file] == circleOf[needed]);
            }
        }
        // Each circle: every file that both reaches a file of it and is
        // reached from it, side by side, in the order they stood.
        for (const Entries& circle : circles) {
            ASSERT_GE(circle.size(), 2u);
            const IfileObjectEx* first = circle.front().get();
            std::set<const IfileObjectEx*> members;
            for (const IfileObjectEx* file : listed)
                if (Reaches(design, listed, first, file) && Reaches(design, listed, file, first)) members.insert(file);
            EXPECT_EQ(members.size(), circle.size());
            for (std::size_t k = 0; k < circle.size(); ++k) {
                EXPECT_TRUE(members.contains(circle[k].get()));
                EXPECT_EQ(now[circle[k].get()], now[first] + k);
                if (k > 0) {
                    EXPECT_LT(then[circle[k - 1].get()], then[circle[k].get()]);
                }
            }
        }
        if (acyclic) {
            EXPECT_TRUE(circles.empty());
            // At each place, of the files whose needs are all placed, the
            // one that stood first.
            std::set<const IfileObjectEx*> placed;
            for (std::size_t at = callers.size(); at < list.size(); ++at) {
                const IfileObjectEx* expected = nullptr;
                for (const Entry& file : before) {
                    if (!listed.contains(file.get()) || placed.contains(file.get())) continue;
                    const auto& needs = design.needs.at(file.get());
                    if (std::all_of(needs.begin(), needs.end(), [&](const IfileObjectEx* needed) {
                            return !listed.contains(needed) || placed.contains(needed);
                        })) {
                        expected = file.get();
                        break;
                    }
                }
                ASSERT_EQ(list[at].get(), expected) << "at " << at;
                placed.insert(expected);
            }
        }
        // An order is kept as it is.
        const Entries ordered = list;
        const std::vector<Entries> again = imodelCompileOrder::Order(list, from);
        EXPECT_EQ(list, ordered);
        EXPECT_EQ(again, circles);

        ReparseFixture::TearDown();
        SetUp();
    }
    EXPECT_GT(reordered, 30);
    EXPECT_GT(withCircles, 10);
}

TEST_F(CompileOrderTest, AFileOfTwoUnitsComesAfterTheFilesEitherUses)
{
    // p (pr.vhd) instantiates r, defined after it in pr.vhd, then q (q.vhd);
    // t (t.vhd) instantiates p. The walk meets pr.vhd through r, before q.vhd.
    const Entry pr = ProjectFile("hdl/pr.vhd");
    ImodelModule* p = Unit("p", pr);
    ImodelModule* r = Unit("r", pr);
    ImodelModule* q = Unit("q", ProjectFile("hdl/q.vhd"));
    ImodelModule* t = Unit("t", ProjectFile("hdl/t.vhd"));
    p->AddSubBlock(r, false);
    p->AddSubBlock(q, false);
    t->AddSubBlock(p, false);

    const Names expected{"q.vhd", "pr.vhd", "t.vhd"};
    for (const ImodelFunctionType tool : {ideSYNTHESIS, ideSIMULATION}) {
        Entries files;
        ImodelGetHdlFileNames(files, t, tool, nullptr, false);
        EXPECT_EQ(Relative(files), expected);
    }
    Entries files;
    ImodelGetOriginalFileNames(files, t, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(Relative(files), expected);

    // A list of the unit's own, in use where users may organize sources, is
    // the user's order.
    DefSetFL("IDE_ORGANIZE_SOURCES_ENABLED", "1");
    const Entries own{files[2], files[1], files[0]};
    t->SetCustomizedFileList(true, ideSYNTHESIS, own);
    files.clear();
    ImodelGetHdlFileNames(files, t, ideSYNTHESIS, nullptr, true);
    EXPECT_EQ(files, own);
}

TEST_F(CompileOrderTest, FilesThatUseOneAnotherInACircleAreToldOnceWhenAToolTakesTheList)
{
    // a1 (ab1.vhd) instantiates b1 (ab2.vhd), which instantiates a2 (ab1.vhd);
    // c (c.vhd) instantiates a1 and q (q.vhd), and uses the package of z.vhd.
    const Entry ab1 = ProjectFile("hdl/ab1.vhd");
    const Entry ab2 = ProjectFile("hdl/ab2.vhd");
    const Entry z = ProjectFile("hdl/z.vhd");
    z->SetDefinedPackages({"z"});
    const Entry c = ProjectFile("hdl/c.vhd");
    c->SetUsedPackages({"work.z.all"});
    ImodelModule* a1 = Unit("a1", ab1);
    ImodelModule* a2 = Unit("a2", ab1);
    ImodelModule* b1 = Unit("b1", ab2);
    ImodelModule* top = Unit("c", c);
    Unit("z", z, "work", zorpaMODULE_VHDL, true);
    top->AddSubBlock(a1, false);
    top->AddSubBlock(Unit("q", ProjectFile("hdl/q.vhd")), false);
    a1->AddSubBlock(b1, false);
    b1->AddSubBlock(a2, false);
    Design().UpdateTopModules(Design().FindLibraryByName("work"));

    MessageRecorder messages;
    Entries files;
    ImodelGetHdlFileNames(files, top, ideSIMULATION, nullptr, false);
    EXPECT_EQ(Relative(files), (Names{"ab1.vhd", "ab2.vhd", "q.vhd", "z.vhd", "c.vhd"}));
    EXPECT_TRUE(messages.WithId("FILES_USE_ONE_ANOTHER").empty());

    // Handed to a tool: told once, naming the files in their order.
    files.clear();
    ImodelGetHdlFileNames(files, top, ideSIMULATION, nullptr, true);
    const std::vector<MdbMessage> told = messages.WithId("FILES_USE_ONE_ANOTHER");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().text.rfind("'<project>/hdl/ab1.vhd', '<project>/hdl/ab2.vhd' use units of one another", 0),
              0u)
        << told.front().text;
    EXPECT_EQ(ImodelOrderForCompiling(files, 0, false), 1u);
}
