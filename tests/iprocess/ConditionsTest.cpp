// When flow objects take part, and the questions asked about block-design
// components before a tool runs.
#include "FlowProject.h"
#include "MessageRecorder.h"

#include "imodel/options/ImodelGlobalFlowOptions.h"
#include "iprocess/IprocessConditions.h"

#include <vy/IComponent.h>

#include <string>
#include <vector>

namespace {

// Conditions that record their calls.
std::vector<std::string> g_calls;
bool Holds(ImodelModule*, ImodelRevContext*)
{
    g_calls.push_back("holds");
    return true;
}
bool Fails(ImodelModule*, ImodelRevContext*)
{
    g_calls.push_back("fails");
    return false;
}

class Conditioned : public IprocessFlowObject {
public:
    bool IsRevDependent() const override { return false; }
};

class FakeComponent : public VyIfaces::IComponent {
public:
    FakeComponent(int status, VyModuleType type) : m_status(status), m_type(type) {}
    const VyIfaces::ComponentID& GetComponentID() const override { return m_id; }
    VyModuleType GetModuleType() const override { return m_type; }
    std::string GetDefinitionFileName() const override { return std::string(); }
    void Accept(VyIfaces::IComponentVisitor&) override {}
    int GetStatus() const override { return m_status; }

private:
    VyIfaces::ComponentID m_id;
    int m_status;
    VyModuleType m_type;
};

}  // namespace

TEST(FlowConditions, IgnoreConditionsComeFirstAndUseConditionsAreAlternatives)
{
    Conditioned object;
    EXPECT_TRUE(object.IsObjectUsed(nullptr, nullptr));
    object.AttachUseConstraint(&Fails);
    object.AttachUseConstraint(&Holds);
    g_calls.clear();
    EXPECT_TRUE(object.IsObjectUsed(nullptr, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fails", "holds"}));

    // An ignore condition that holds ends the test: no use condition is asked.
    object.AttachIgnoreConstraint(&Fails);
    object.AttachIgnoreConstraint(&Holds);
    g_calls.clear();
    EXPECT_FALSE(object.IsObjectUsed(nullptr, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fails", "holds"}));

    Conditioned copy;
    copy.AttachUseConstraint(&Fails);
    copy.CopyConstraints(&object);
    EXPECT_EQ(copy.GetUseConditions(), (std::vector<IprocessCondition>{&Fails, &Fails, &Holds}));
    EXPECT_EQ(copy.GetIgnoreConditions(), (std::vector<IprocessCondition>{&Fails, &Holds}));
    copy.ClearConditions();
    EXPECT_TRUE(copy.IsObjectUsed(nullptr, nullptr));
}

using FlowFamilies = FlowProject;

TEST_F(FlowFamilies, SynthesisIsHiddenForStructuralUnitsRoutedAroundItAndForNetlists)
{
    ImodelModule* top = Unit("top");
    ImodelRevContextImpl* revision = Revision(top);
    EXPECT_FALSE(IprocessHideSynthesisTool(top, revision));
    ImodelFlowOptions options;
    options.UseSynth = false;
    revision->SetFlowOptions(options);
    ASSERT_TRUE(top->IsStructural());
    EXPECT_TRUE(IprocessHideSynthesisTool(top, revision));
    EXPECT_TRUE(IprocessHideEdifNetlist(top, revision));
    EXPECT_FALSE(Node(zorpaFT_SYN_EDN).IsObjectUsed(top, revision));
    EXPECT_TRUE(Tool(idePALLADOR).IsObjectUsed(top, revision));
    // Physical synthesis takes the synthesis netlist.
    options.UsePhySynth = true;
    revision->SetFlowOptions(options);
    EXPECT_FALSE(IprocessHideSynthesisTool(top, revision));
    EXPECT_TRUE(Node(zorpaFT_ZEVORU_EDN).IsObjectUsed(top, revision));

    // A netlist unit: synthesis is hidden, its netlist is not; without a
    // revision nothing is hidden.
    ImodelModule* netlist = Unit("core", Add("core.edn", zorpaFT_SYN_EDN), zorpaMODULE_NETLIST);
    EXPECT_TRUE(IprocessIsEDIFFlow(netlist, nullptr));
    EXPECT_TRUE(IprocessHideSynthesisTool(netlist, Revision(netlist)));
    EXPECT_FALSE(IprocessHideEdifNetlist(netlist, Revision(netlist)));
    EXPECT_FALSE(IprocessHideSynthesisTool(netlist, nullptr));
    EXPECT_FALSE(Node(zorpaFT_HDL).IsObjectUsed(netlist, Revision(netlist)));

    EXPECT_FALSE(IprocessIsStateRevDependent(Post_Phy_Synthesis));
    EXPECT_TRUE(IprocessIsStateRevDependent(Post_Layout));
    EXPECT_FALSE(IprocessIsToolRevDependent(idePHYSYNTH));
    EXPECT_TRUE(Node(zorpaFT_PDB).IsRevDependent());
    EXPECT_FALSE(Node(zorpaFT_SYN_SDC).IsRevDependent());
}

using ComponentChecks = FlowProject;

// The ids of the questions asked, in order.
std::vector<std::string> QuestionIds(const MessageRecorder& messages)
{
    std::vector<std::string> ids;
    for (const MessageRecorder::Record& record : messages.Records()) ids.emplace_back(record.message.id);
    return ids;
}

TEST_F(ComponentChecks, OneQuestionPerRunAndAfterItAFurtherComponentWithErrorsEndsTheRun)
{
    FakeComponent outOfDate(2, VyIfaces::IComponent::HDL);
    FakeComponent withErrors(1, VyIfaces::IComponent::HDL);
    FakeComponent alsoWithErrors(3, VyIfaces::IComponent::Block);
    ImodelModule* root = Unit("root");
    ImodelModule* first = Unit("first");
    ImodelModule* second = Unit("second");
    ImodelModule* third = Unit("third");
    root->AddSubBlock(first, false);
    root->AddSubBlock(second, false);
    second->AddSubBlock(third, false);
    third->AddSubBlock(root, false);  // a design that instantiates itself
    first->SetComponent(&outOfDate);
    root->SetComponent(&withErrors);
    // No root: nothing to check.
    EXPECT_TRUE(IprocessCheckFlowForSourceFiles("synthesis"));
    Design().SetRootId(root->GetComponentID());

    // The first sub-block (depth first) is out of date, the root has
    // errors: one question, and the root ends the run though it was
    // accepted.
    MessageRecorder messages;
    EXPECT_FALSE(IprocessCheckFlowForSourceFiles("synthesis"));
    EXPECT_EQ(QuestionIds(messages), std::vector<std::string>{"COMPONENT_NOT_UPTODATE"});
    EXPECT_EQ(messages.Texts()[0],
              "Your design contains some components that are out of date.\nClick Cancel to abort synthesis.");

    // Cancel ends the run at once, whatever comes after.
    messages.Clear();
    messages.AnswerNext("COMPONENT_NOT_UPTODATE", MdbCANCEL);
    EXPECT_FALSE(IprocessCheckFlowForSourceFiles("synthesis"));
    EXPECT_EQ(messages.Records().size(), 1u);

    // Errors asked about first: a further component out of date passes,
    // a further one with errors does not.
    root->SetComponent(nullptr);
    first->SetComponent(&withErrors);
    third->SetComponent(&outOfDate);
    messages.Clear();
    EXPECT_TRUE(IprocessCheckFlowForSourceFiles("layout"));
    EXPECT_EQ(QuestionIds(messages), std::vector<std::string>{"COMPONENT_NOT_READY"});
    EXPECT_EQ(messages.Texts()[0],
              "Your design contains some components with error(s).\nClick Cancel to abort layout.");
    third->SetComponent(&alsoWithErrors);
    messages.Clear();
    EXPECT_FALSE(IprocessCheckFlowForSourceFiles("layout"));
    EXPECT_EQ(messages.Records().size(), 1u);

    // A caller's run that asked before asks nothing more.
    messages.Clear();
    bool asked = true;
    EXPECT_TRUE(IprocessCheckModule(nullptr, &IprocessCheckFlowForModule, asked, "layout"));
    EXPECT_FALSE(IprocessCheckModule(third, &IprocessCheckFlowForModule, asked, "layout"));
    EXPECT_TRUE(messages.Records().empty());
    EXPECT_FALSE(IprocessCheckFlowForModule(nullptr, asked, "layout"));

    // The DSP search ends on the cycle too.
    EXPECT_FALSE(IprocessCheckRootHasDSP());
    FakeComponent dsp(0, VyIfaces::IComponent::SynplifyDSP);
    third->SetComponent(&dsp);
    EXPECT_TRUE(IprocessCheckRootHasDSP());
    for (ImodelModule* unit : {root, first, second, third}) unit->UnreferenceComponent();
}

TEST_F(ComponentChecks, AUnitUnderSeveralParentsIsCheckedAtEachPlace)
{
    FakeComponent withErrors(1, VyIfaces::IComponent::HDL);
    FakeComponent outOfDate(2, VyIfaces::IComponent::HDL);
    ImodelModule* root = Unit("root");
    ImodelModule* left = Unit("left");
    ImodelModule* right = Unit("right");
    ImodelModule* shared = Unit("shared");
    root->AddSubBlock(left, false);
    root->AddSubBlock(right, false);
    left->AddSubBlock(shared, false);
    right->AddSubBlock(shared, false);
    Design().SetRootId(root->GetComponentID());
    MessageRecorder messages;

    // Accepted at its first place, a component with errors ends the run at
    // its second.
    shared->SetComponent(&withErrors);
    EXPECT_FALSE(IprocessCheckFlowForSourceFiles("synthesis"));
    EXPECT_EQ(QuestionIds(messages), std::vector<std::string>{"COMPONENT_NOT_READY"});
    // Out of date, it passes at both, asked once.
    shared->SetComponent(&outOfDate);
    messages.Clear();
    EXPECT_TRUE(IprocessCheckFlowForSourceFiles("synthesis"));
    EXPECT_EQ(QuestionIds(messages), std::vector<std::string>{"COMPONENT_NOT_UPTODATE"});
    // Under one parent only, a component with errors the user lets pass
    // lets the run go on.
    shared->SetComponent(&withErrors);
    right->RemoveSubBlock(shared, true);
    messages.Clear();
    EXPECT_TRUE(IprocessCheckFlowForSourceFiles("synthesis"));
    EXPECT_EQ(QuestionIds(messages), std::vector<std::string>{"COMPONENT_NOT_READY"});
    // A walk over a list of sub-blocks counts the places the same way.
    bool asked = false;
    right->AddSubBlock(shared, false);
    EXPECT_FALSE(IprocessCheckSubBlocks(root->GetSubBlocks(), &IprocessCheckFlowForModule, asked, "synthesis"));
    EXPECT_TRUE(asked);
    shared->UnreferenceComponent();
}

// Counts the modules it is asked about; fails at one of them when told.
int g_checks = 0;
const ImodelModule* g_failAt = nullptr;
bool CountingCheck(ImodelModule* module, bool&, const std::string&)
{
    ++g_checks;
    return module != g_failAt;
}

TEST_F(ComponentChecks, AHierarchyOfSharedUnitsIsWalkedInTimeLinearInItsLinks)
{
    // A ladder of diamonds: each level's two units both instantiate the two
    // of the level below, so the bottom has 2^40 places, and a link leads
    // back up from the bottom.
    constexpr int kLevels = 40;
    ImodelModule* root = Unit("root");
    std::vector<ImodelModule*> above{root};
    std::vector<ImodelModule*> units{root};
    for (int level = 0; level < kLevels; ++level) {
        std::vector<ImodelModule*> below{Unit("a" + std::to_string(level)), Unit("b" + std::to_string(level))};
        for (ImodelModule* parent : above)
            for (ImodelModule* child : below) parent->AddSubBlock(child, false);
        units.insert(units.end(), below.begin(), below.end());
        above = below;
    }
    above.back()->AddSubBlock(root, false);
    Design().SetRootId(root->GetComponentID());

    // A check that reads nothing but the module is asked once per unit.
    g_checks = 0;
    g_failAt = nullptr;
    bool asked = false;
    EXPECT_TRUE(IprocessCheckModule(root, &CountingCheck, asked, "synthesis"));
    EXPECT_EQ(g_checks, static_cast<int>(units.size()));
    g_failAt = units[units.size() / 2];
    EXPECT_FALSE(IprocessCheckModule(root, &CountingCheck, asked, "synthesis"));
    EXPECT_LE(g_checks, 2 * static_cast<int>(units.size()));

    // The questions of the whole ladder: the bottom unit's errors, accepted,
    // end the run at its second place; out of date, the run passes.
    FakeComponent withErrors(3, VyIfaces::IComponent::HDL);
    FakeComponent outOfDate(4, VyIfaces::IComponent::HDL);
    MessageRecorder messages;
    units.back()->SetComponent(&withErrors);
    EXPECT_FALSE(IprocessCheckFlowForSourceFiles("synthesis"));
    units.back()->SetComponent(&outOfDate);
    EXPECT_TRUE(IprocessCheckFlowForSourceFiles("synthesis"));
    EXPECT_EQ(QuestionIds(messages), (std::vector<std::string>{"COMPONENT_NOT_READY", "COMPONENT_NOT_UPTODATE"}));
    units.back()->UnreferenceComponent();
}
