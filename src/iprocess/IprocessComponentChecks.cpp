// The checks run before a tool is launched on a design: the questions about
// block-design components that have errors or are out of date, and the
// search for Synplify DSP components under the root.
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "iprocess/IprocessConditions.h"
#include "iprocess/IprocessMessages.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// One walk over a hierarchy: every module's sub-blocks, then the module, at
// each place where the module occurs.
//
// Unfolding the hierarchy into a tree could take time exponential in its
// depth (a unit under two parents at each of forty levels has 2^40 places),
// so a module is walked once per run and met again only as a replay of what
// its first walk found. That replay answers as the walk would: a module
// whose check passed passes again with the same `asked`, and once `asked`
// is set a check reads nothing else; the one module whose check may answer
// otherwise the second time is the one that set `asked` (a component with
// errors the user let pass), so a module met again whose hierarchy holds
// that module has it checked again. Work: each module walked once, each
// link looked at once per walk of its parent.
class ComponentWalk {
public:
    ComponentWalk(IprocessComponentCheck check, bool& asked, const std::string& action)
        : m_check(check), m_asked(asked), m_action(action)
    {
    }

    bool SubBlocks(const ImodelLinkList* modules)
    {
        if (!modules) return true;
        for (ImodelModule* module : *modules)
            if (!Place(module)) return false;
        return true;
    }

    // The module at one place of the hierarchy, with what lies below it.
    // Iterative, so a deep hierarchy cannot exhaust the stack.
    bool Place(ImodelModule* start)
    {
        bool holdsAsker = false;
        if (!start || Met(start, holdsAsker)) return !holdsAsker || CheckAskerAgain();
        struct Frame {
            ImodelModule* module;
            const ImodelLinkList* subBlocks;
            ImodelLinkList::const_iterator next;
            bool holdsAsker;  // some module walked or met below is the asker
        };
        std::vector<Frame> path;
        const auto enter = [this, &path](ImodelModule* module) {
            const ImodelLinkList* subBlocks = module->GetSubBlocks();
            path.push_back(
                {module, subBlocks, subBlocks ? subBlocks->begin() : ImodelLinkList::const_iterator(), false});
            m_onPath.insert(module);
        };
        enter(start);
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.subBlocks && top.next != top.subBlocks->end()) {
                ImodelModule* sub = *top.next++;
                bool subHoldsAsker = false;
                if (!sub) continue;
                if (!Met(sub, subHoldsAsker)) {
                    enter(sub);
                    continue;
                }
                if (!subHoldsAsker) continue;
                top.holdsAsker = true;
                if (!CheckAskerAgain()) return false;
                continue;
            }
            ImodelModule* module = top.module;
            const bool askedBefore = m_asked;
            if (!m_check(module, m_asked, m_action)) return false;
            if (!askedBefore && m_asked) m_asker = module;
            const bool holds = top.holdsAsker || module == m_asker;
            path.pop_back();
            m_onPath.erase(module);
            m_walked.emplace(module, holds);
            if (holds && !path.empty()) path.back().holdsAsker = true;
        }
        return true;
    }

private:
    // Whether the module was met before in this run: walked already, or on
    // the way down to it (a design that instantiates itself, not entered
    // again). `holdsAsker`: its hierarchy holds the module that set `asked`.
    bool Met(const ImodelModule* module, bool& holdsAsker) const
    {
        if (m_onPath.count(module) != 0) return true;
        const auto walked = m_walked.find(module);
        if (walked == m_walked.end()) return false;
        holdsAsker = walked->second;
        return true;
    }

    bool CheckAskerAgain() { return m_check(m_asker, m_asked, m_action); }

    IprocessComponentCheck m_check;
    bool& m_asked;
    const std::string& m_action;
    // The module whose check set `asked`, once one did.
    ImodelModule* m_asker = nullptr;
    std::unordered_set<const ImodelModule*> m_onPath;
    // Each module walked, with whether its hierarchy holds the asker.
    std::unordered_map<const ImodelModule*, bool> m_walked;
};

ImodelModule* RootModuleIfAny()
{
    ImodelDesignManager* design = Imodel::GetInstance().GetDesignManager();
    return design ? design->GetRootModule() : nullptr;
}

using Question = MdbQuery_result (*)(void*, MdbQuery_result, const char*);

bool AskAndAccepted(Question question, const std::string& action)
{
    ImodelHost* host = Imodel::GetInstance().GetHost();
    return question(host ? host->GetParentWindow() : nullptr, MdbOK, action.c_str()) == MdbOK;
}

}  // namespace

bool IprocessCheckFlowForModule(ImodelModule* module, bool& asked, const std::string& action)
{
    if (!module) return false;
    const VyIfaces::IComponent* component = module->GetComponent();
    if (!component) return true;
    const int status = component->GetStatus();
    if (status == 0) return true;
    const bool withErrors = status == 1 || status == 3;
    // One question per run: after it, errors end the run and components
    // out of date pass.
    if (asked) return !withErrors;
    asked = true;
    return AskAndAccepted(
        withErrors ? &IprocessDisplayCOMPONENT_NOT_READY_QRY : &IprocessDisplayCOMPONENT_NOT_UPTODATE_QRY, action);
}

bool IprocessCheckIsNotDSP(ImodelModule* module, bool&, const std::string&)
{
    if (!module) return false;
    const VyIfaces::IComponent* component = module->GetComponent();
    return !component || component->GetModuleType() != VyIfaces::IComponent::SynplifyDSP;
}

bool IprocessCheckSubBlocks(const ImodelLinkList* subBlocks, IprocessComponentCheck check, bool& asked,
                            const std::string& action)
{
    return ComponentWalk(check, asked, action).SubBlocks(subBlocks);
}

bool IprocessCheckModule(ImodelModule* module, IprocessComponentCheck check, bool& asked, const std::string& action)
{
    return ComponentWalk(check, asked, action).Place(module);
}

bool IprocessCheckFlowForSourceFiles(const std::string& action)
{
    bool asked = false;
    return IprocessCheckModule(RootModuleIfAny(), &IprocessCheckFlowForModule, asked, action);
}

bool IprocessCheckRootHasDSP()
{
    ImodelModule* root = RootModuleIfAny();
    if (!root) return false;
    bool unused = false;
    // The walk stops at the first DSP component, the root's own last.
    return !IprocessCheckModule(root, &IprocessCheckIsNotDSP, unused, std::string());
}
