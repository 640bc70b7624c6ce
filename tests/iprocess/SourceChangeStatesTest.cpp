// A source change leaves the same states and tells the views the same events
// whether the units that have no result left are passed by or walked in
// full: random designs (shared cells, cycles, two views) whose units have
// derived files and tool results in random states, changed at random
// between source changes that name random files; and designs filled a few
// files at a time, where the units above the new ones are not looked for
// while no unit has a result, some of them packages that earlier files
// name in their use clauses.
#include "FlowDump.h"
#include "FlowProject.h"
#include "RandomDraws.h"

#include "RecordingView.h"
#include "imodel/design/ImodelModuleTree.h"
#include "imodel/views/ImodelToolStatesManager.h"
#include "iprocess/QuorlaneStateMachine.h"
#include "src/iprocess/iprocessStateMachines.h"

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;

class SourceChangeStates : public FlowProject {
protected:
    SourceChangeStates()
    {
        std::vector<std::string> views{"VALUE=\"impl1\",NUM=1", "VALUE=\"impl2\",NUM=2", "CURREV=1"};
        Views().ReadRevisions(views);
    }
    ~SourceChangeStates() override { IprocessParentStateMachine::PlainInvalidation() = false; }

    static QuorlaneStateMachine& Machine() { return *Imodel::GetInstance().GetStateMachine(); }

    // A history begins in an empty project, the plain way or not.
    Draws Start(unsigned seed, bool plain)
    {
        IprocessParentStateMachine::PlainInvalidation() = plain;
        Files().RemoveAllFiles();
        Design().Reset();
        Design().SetNeedSave(false);
        return Draws(seed);
    }

    // How the units hear that their results changed: each one as it is
    // given results, or every unit at once after, through the process
    // manager or by hand, unit after unit in the libraries' order.
    enum class Tell {
        EachUnit,
        EveryUnit,
        EveryUnitByHand
    };

    static void TellEveryUnitByHand()
    {
        IprocessManager& processes = *Imodel::GetInstance().GetProcessManager();
        ImodelApplyToAllModules([&processes](ImodelModule* unit) {
            IprocessFlow* flow = processes.GetFlowForModule(unit);
            flow->AttachModule(unit);
            flow->UpdateFileDependentStates();
            flow->DetachModule();
        });
    }

    // The states after each step of one random history, the plain way or
    // not; the same seed gives the same history.
    std::vector<std::string> Run(unsigned seed, bool plain, Tell tell = Tell::EachUnit)
    {
        Draws draws = Start(seed, plain);
        std::vector<ImodelModule*> units;
        std::vector<Entry> sources;
        std::vector<Entry> derived;
        const std::size_t count = tell == Tell::EachUnit ? 12 + draws.Pick(12) : 30 + draws.Pick(40);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name = "u" + std::to_string(i);
            const Entry source = Add("hdl/" + name + ".v", zorpaFT_HDL, "module " + name + "; endmodule\n");
            sources.push_back(source);
            units.push_back(Unit(name, source));
        }
        for (std::size_t link = 0; link < count * 2; ++link)
            units[draws.Pick(count)]->AddSubBlock(units[draws.Pick(count)], false);
        for (ImodelModule* unit : units) {
            if (draws.Chance(40)) continue;
            const std::string name = unit->GetName();
            derived.push_back(AddDefault(zorpaFT_SYN_EDN, unit, FlowNetlist(name)));
            if (draws.Chance(50))
                derived.push_back(AddDefault(zorpaFT_SYN_HDL, unit, "module " + name + "; endmodule\n"));
            if (draws.Chance(50)) derived.push_back(AddDefault(zorpaFT_ADB, unit));
        }
        const std::vector<ImodelFunctionType> tools{ideSYNTHESIS, idePHYSYNTH, idePALLADOR};
        const std::vector<imodelToolState> states{StateNoResult, StateSuccess, StateFailure};
        const auto results = [&]() {
            for (ImodelModule* unit : units) {
                if (draws.Chance(50)) continue;
                for (ImodelRevContextImpl* view : unit->GetContext()->GetAllRevs())
                    if (draws.Chance(50))
                        view->SetToolState(&Tool(tools[draws.Pick(tools.size())]), states[draws.Pick(states.size())],
                                           nullptr, false);
                if (tell == Tell::EachUnit) Machine().UpdateFileDependentStatesForModule(unit);
            }
            if (tell == Tell::EveryUnit) Machine().UpdateFileDependentStates();
            if (tell == Tell::EveryUnitByHand) TellEveryUnitByHand();
        };
        results();

        RecordingView view;
        std::vector<std::string> dumps;
        for (int step = 0; step < 30; ++step) {
            if (draws.Chance(30)) results();
            if (!derived.empty() && draws.Chance(40))
                derived[draws.Pick(derived.size())]->SetFileState(draws.Chance(50) ? imodelFileOutOfDate
                                                                                   : imodelFileUpToDate);
            std::deque<IfileObject> changed;
            for (std::size_t i = 1 + draws.Pick(3); i > 0; --i) changed.push_back(*sources[draws.Pick(sources.size())]);
            Machine().FilesModificationMessage(draws.Chance(80) ? QuorlaneFilesChanged : QuorlaneFilesRemoved, changed);
            dumps.push_back(DumpStates(Flow(), Files(), units, view.Names()));
            view.Clear();
        }
        return dumps;
    }

    // The states after each step of a design filled a few files at a time,
    // the plain way or not: new units below earlier ones (some also above
    // earlier ones, making cycles), units named before any file defines
    // them, and now and then tool results and derived files that come and
    // go. `resting` counts the steps that began with no result anywhere
    // and every view at rest: those a source change may pass by. With
    // `packages`, some new units are packages, and files name earlier units
    // in use clauses.
    std::vector<std::string> Fill(unsigned seed, bool plain, int& resting, bool packages = false)
    {
        Draws draws = Start(seed, plain);
        std::vector<ImodelModule*> units;
        std::vector<ImodelModule*> waiting;
        std::vector<Entry> sources;
        std::vector<Entry> derived;
        const std::vector<ImodelFunctionType> tools{ideSYNTHESIS, idePHYSYNTH, idePALLADOR};
        RecordingView view;
        std::vector<std::string> dumps;
        for (int step = 0; step < 24; ++step) {
            std::deque<IfileObject> changed;
            // A unit named before its file came is given it; the change
            // does not always name the file.
            ImodelModule* declared = nullptr;
            if (!waiting.empty() && draws.Chance(30)) {
                const std::size_t at = draws.Pick(waiting.size());
                ImodelModule* named = waiting[at];
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(at));
                const std::string name = named->GetName();
                const Entry source = Add("hdl/" + name + ".v", zorpaFT_HDL, "module " + name + "; endmodule\n");
                named->SetModuleFileName(source->GetFullFileName().GetString(), nullptr, false);
                units.push_back(named);
                sources.push_back(source);
                if (draws.Chance(50)) changed.push_back(*source);
                declared = named;
            }
            for (std::size_t i = 1 + draws.Pick(4); i > 0; --i) {
                const std::string name = "u" + std::to_string(units.size());
                const Entry source = Add("hdl/" + name + ".v", zorpaFT_HDL, "module " + name + "; endmodule\n");
                ImodelModule* unit = Unit(name, source);
                if (packages) {
                    unit->SetIsPackage(draws.Chance(30));
                    std::deque<std::string> clauses;
                    if (!units.empty() && draws.Chance(60))
                        clauses.push_back("work." + units[draws.Pick(units.size())]->GetName() + ".all");
                    source->SetUsedPackages(clauses);
                }
                if (!units.empty()) units[draws.Pick(units.size())]->AddSubBlock(unit, false);
                if (declared) declared->AddSubBlock(unit, false);
                if (!units.empty() && draws.Chance(20)) unit->AddSubBlock(units[draws.Pick(units.size())], false);
                if (draws.Chance(15)) {
                    waiting.push_back(Unit("named" + std::to_string(step) + "_" + std::to_string(i)));
                    unit->AddSubBlock(waiting.back(), false);
                }
                units.push_back(unit);
                sources.push_back(source);
                changed.push_back(*source);
            }
            if (draws.Chance(20)) changed.push_back(*sources[draws.Pick(sources.size())]);
            // A result set, or every result taken back; each unit told.
            if (draws.Chance(12)) {
                ImodelModule* unit = units[draws.Pick(units.size())];
                unit->GetContext()->GetCurRevContext()->SetToolState(&Tool(tools[draws.Pick(tools.size())]),
                                                                     draws.Chance(70) ? StateSuccess : StateFailure,
                                                                     nullptr, false);
                Machine().UpdateFileDependentStatesForModule(unit);
            } else if (draws.Chance(15)) {
                for (ImodelModule* unit : units) {
                    if (unit->GetContext()->Pending()) continue;
                    for (ImodelRevContextImpl* revision : unit->GetContext()->GetAllRevs())
                        for (ImodelFunctionType tool : tools)
                            revision->SetToolState(&Tool(tool), StateNoResult, nullptr, false);
                    Machine().UpdateFileDependentStatesForModule(unit);
                }
            }
            // Derived files made, changed and taken out of the project.
            if (seed % 2 == 1 && draws.Chance(10)) {
                ImodelModule* unit = units[draws.Pick(units.size())];
                derived.push_back(AddDefault(zorpaFT_SYN_EDN, unit, FlowNetlist(unit->GetName()),
                                             draws.Chance(50) ? imodelFileUpToDate : imodelFileOutOfDate));
            }
            if (!derived.empty() && draws.Chance(15))
                derived[draws.Pick(derived.size())]->SetFileState(draws.Chance(50) ? imodelFileOutOfDate
                                                                                   : imodelFileUpToDate);
            if (!derived.empty() && draws.Chance(10)) {
                const std::size_t gone = draws.Pick(derived.size());
                Files().RemoveFile(*derived[gone]);
                derived.erase(derived.begin() + static_cast<std::ptrdiff_t>(gone));
            }
            // As a parse does: the top units are made again when next asked.
            if (packages) Design().UpdateTopModules(Design().FindLibraryByName("work"));
            if (ImodelContextToolStatesManager::ResultsHeld() == 0 && ImodelRevContextImpl::NotResting() == 0)
                ++resting;
            Machine().FilesModificationMessage(draws.Chance(90) ? QuorlaneFilesChanged : QuorlaneFilesRemoved, changed);
            dumps.push_back(DumpStates(Flow(), Files(), units, view.Names()));
            view.Clear();
        }
        return dumps;
    }
};

}  // namespace

TEST_F(SourceChangeStates, UnitsWithNothingLeftPassedByLeaveTheStatesAndEventsOfThePlainWay)
{
    int differing = 0;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const std::vector<std::string> plain = Run(seed, true);
        const std::vector<std::string> fast = Run(seed, false);
        ASSERT_EQ(plain.size(), fast.size());
        for (std::size_t step = 0; step < plain.size(); ++step) {
            ASSERT_EQ(plain[step], fast[step]) << "seed " << seed << ", step " << step;
            if (step > 0 && plain[step] != plain[step - 1]) ++differing;
        }
    }
    // The histories do change states: the comparison is not of still designs.
    EXPECT_GT(differing, 8);
}

TEST_F(SourceChangeStates, ADesignFilledFileByFileHasTheStatesAndEventsOfThePlainWay)
{
    int resting = 0;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        int plainResting = 0;
        const std::vector<std::string> plain = Fill(seed, true, plainResting);
        const std::vector<std::string> fast = Fill(seed, false, resting);
        ASSERT_EQ(plain.size(), fast.size());
        for (std::size_t step = 0; step < plain.size(); ++step)
            ASSERT_EQ(plain[step], fast[step]) << "seed " << seed << ", step " << step;
    }
    // Many steps could pass the units above the new ones by.
    EXPECT_GT(resting, 24) << resting;
}

TEST_F(SourceChangeStates, ADesignOfPackagesFilledFileByFileHasTheStatesAndEventsOfThePlainWay)
{
    int resting = 0;
    for (unsigned seed = 5; seed <= 8; ++seed) {
        int plainResting = 0;
        const std::vector<std::string> plain = Fill(seed, true, plainResting, true);
        const std::vector<std::string> fast = Fill(seed, false, resting, true);
        ASSERT_EQ(plain.size(), fast.size());
        for (std::size_t step = 0; step < plain.size(); ++step)
            ASSERT_EQ(plain[step], fast[step]) << "seed " << seed << ", step " << step;
    }
    EXPECT_GT(resting, 24) << resting;
}

// Telling every unit at once, as the read of a project does, leaves what
// telling each unit's flow in turn leaves, in designs larger than the
// walk's look ahead.
TEST_F(SourceChangeStates, EveryUnitToldAtOnceEndsAsEachUnitsFlowToldInTurn)
{
    int differing = 0;
    for (unsigned seed = 11; seed <= 14; ++seed) {
        const std::vector<std::string> byHand = Run(seed, false, Tell::EveryUnitByHand);
        const std::vector<std::string> atOnce = Run(seed, false, Tell::EveryUnit);
        ASSERT_EQ(byHand.size(), atOnce.size());
        for (std::size_t step = 0; step < byHand.size(); ++step) {
            ASSERT_EQ(byHand[step], atOnce[step]) << "seed " << seed << ", step " << step;
            if (step > 0 && byHand[step] != byHand[step - 1]) ++differing;
        }
    }
    EXPECT_GT(differing, 4);
}
