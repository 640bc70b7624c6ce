// Feature switches, timing of long operations and small string utilities.
#include "imodel/model/ImodelFeatures.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/options/ImodelGlobalFlowOptions.h"

#include <foundation/Arev.h>
#include <foundation/Def.h>
#include <foundation/Sys.h>
#include <zorpa/ZorpaString.h>

#include <algorithm>
#include <chrono>
#include <thread>

// --- feature switches -----------------------------------------------------------

bool ImodelIsSwitchOn(const char* name)
{
    // A nonzero return from the reader, or any value other than exactly 1, counts as off.
    int value = 0;
    return DefGetBoolFL(name, &value, __FILE__, __LINE__) == 0 && value == 1;
}

// The change-count tag sits in the upper 63 bits of one atomic word and the answer in the lowest
// bit. Adding 1 keeps the tag off 0, so an all-zero word is not taken as a kept answer. For
// example, count 4 gives tag 5, and "on" is stored as 5<<1|1 = 11. A later call with the count
// still 4 reads 11, sees 11>>1 == 5, and returns 11&1.
bool ImodelSwitchMemo::IsOn()
{
    // The count is read before the answer: a change in between leaves the
    // answer tagged with the older count, so it is read again next time.
    const std::uint64_t tag = DefChangeCount() + 1;
    const std::uint64_t kept = m_kept.load(std::memory_order_acquire);
    if (kept >> 1 == tag) return (kept & 1) != 0;
    const bool on = ImodelIsSwitchOn(m_name);
    m_kept.store(tag << 1 | static_cast<std::uint64_t>(on), std::memory_order_release);
    return on;
}

// Each generated function has its own function-local static memo, built once on first call. The
// memo then rereads the switch only after the definitions' change count moves.
#define IMODEL_DEFINE_FEATURE_SWITCH(function, variable)                                                               \
    bool function()                                                                                                    \
    {                                                                                                                  \
        static ImodelSwitchMemo memo(variable);                                                                        \
        return memo.IsOn();                                                                                            \
    }
// The list macro expands the definer once for each function and variable pair it holds.
IMODEL_SIMPLE_FEATURE_SWITCHES(IMODEL_DEFINE_FEATURE_SWITCH)
#undef IMODEL_DEFINE_FEATURE_SWITCH

bool ImodelVHDLPackagesInPackageFolder() { return !ImodelIsMixedHDLEnabled(); }

// This switch is read afresh at every call, with no memo.
bool ImodelIsMixedHDLVisible() { return ImodelIsSwitchOn("IDE_MIXED_HDL_VISIBLE") && ImodelIsMixedHDLEnabled(); }

bool ImodelShowVHDLCommands()
{
    // With mixed HDL visible the commands show in any project; otherwise they depend on the
    // project's default language, and with no design manager they are hidden.
    if (ImodelIsMixedHDLVisible()) return true;
    const ImodelDesignManager* design = Imodel::GetInstance().GetDesignManager();
    return design && design->IsDefaultVHDL();
}

bool ImodelIsConstraintEditorSupported()
{
    // Enabled is not enough: the "no support" switch vetoes it.
    return ImodelIsConstraintEditorEnabled() && !ImodelIsSwitchOn("SORRIN_VIEW_NOSUPPORT");
}

// Independent of ImodelIsConstraintEditorSupported: only the hidden switch is read.
bool ImodelIsConstraintEditorUsable() { return !ImodelIsSwitchOn("SORRIN_VIEW_HIDDEN"); }

bool ImodelOpenGraphicalConstraintsEditorByDefault()
{
    return ImodelIsSwitchOn("IDE_GRAPHICAL_CONSTRAINTS_IS_DEFAULT") && ImodelIsConstraintEditorUsable();
}

bool ImodelIsDisableTimerVisible()
{
    // Visible either by the switch or when the flow options hold a timer setting other than the
    // default; with no flow options it is hidden.
    if (ImodelIsSwitchOn("IDE_DISABLE_TIMER_OPTION_VISIBLE")) return true;
    const ImodelGlobalFlowOptions* flow = Imodel::GetInstance().GetGlobalFlowOptions();
    return flow && !flow->IsTimerOptionDefault();
}

// Needs both the feature switch and the option being supported.
bool ImodelIsBlockModeSupported() { return ImodelIsBlockEnabled() && DefIsOptSupported("IDE_BLOCK_MODE"); }

bool ImodelIsPublishBlockCommandEnabled()
{
    if (!ImodelIsBlockModeSupported()) return false;
    // Missing flow options mean the command is disabled, even with block mode supported.
    const ImodelGlobalFlowOptions* flow = Imodel::GetInstance().GetGlobalFlowOptions();
    return flow && flow->NoIOMode;
}

// --- options and versions -----------------------------------------------------------

bool ImodelDefGetStr(const char* name, std::string& value) { return UtlDefGetStr(name, value); }

void ImodelGetIdeMinorMajor(int& minor, int& major)
{
    // Both are zeroed first; each is then read on its own, and a failed read falls back to the
    // version-info number.
    minor = 0;
    major = 0;
    if (DefGetIntFL("IDE_MAJOR", &major, __FILE__, __LINE__) != 0) major = ArevGetMajorVerinfoNumber();
    if (DefGetIntFL("IDE_MINOR", &minor, __FILE__, __LINE__) != 0) minor = ArevGetMinorVerinfoNumber();
}

std::string ImodelGetCoreToolString() { return ImodelIsVeyrunEnabled() ? "Veyrun" : "Kiltora"; }

std::string ImodelGetCoreString(bool withKind, VyIfaces::IComponent::VyModuleType kind)
{
    // Without Veyrun both arguments are ignored.
    if (!ImodelIsVeyrunEnabled()) return "Kiltora Core";
    const int value = kind;
    // The table's last name stands for the files common to cores, no kind.
    if (!withKind || value < 0 || value > VyIfaces::IComponent::NoCore) return "Component";
    return std::string(VyIfaces::GetModuleTypeName(value)) + " Component";
}

std::string ImodelGetCoreString(bool withKind, ImodelFunctionType tool)
{
    // ideARM maps to the Dremmet kind, and every other tool to the Veyrun kind.
    return ImodelGetCoreString(withKind, tool == ideARM ? VyIfaces::IComponent::Dremmet : VyIfaces::IComponent::Veyrun);
}

const char* ImodelGetPackageName(bool vhdl) { return vhdl ? "Package" : "Verilog Header"; }

// --- timing ---------------------------------------------------------------------

namespace {

long ClockMilliseconds()
{
    using namespace std::chrono;
    // The steady clock moves only forward, so spans are unaffected by changes to the wall clock.
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

unsigned ImodelStartLongProcess(const char* label)
{
    // Returns 0 when timing is off; the matching end call is then silent too.
    if (!ImodelCountLongProcessTime()) return 0;
    SysPrintf("Info: %s\n", TextOrEmpty(label));
    // The millisecond count is cut to unsigned, which is what the wrap-safe subtraction in
    // ImodelEndLongProcess relies on.
    return static_cast<unsigned>(ClockMilliseconds());
}

void ImodelEndLongProcess(unsigned start)
{
    if (!ImodelCountLongProcessTime()) return;
    // Unsigned arithmetic keeps the difference right across a wrap of the
    // 32-bit clock value.
    const unsigned took = static_cast<unsigned>(ClockMilliseconds()) - start;
    // For example, a start of 4294967290 and a later clock of 6 give 12 ms.
    SysPrintf("Info: Done (took %dms).\n", static_cast<int>(took));
}

long& ImodelGetTimerCounter()
{
    // One start is shared by the whole process, so a second start call overwrites it and only one
    // span can be timed at a time.
    static long start = 0;
    return start;
}

void ImodelStartTimerAction() { ImodelGetTimerCounter() = ClockMilliseconds(); }

void ImodelEndTimerAction(const char* label)
{
    const long took = ClockMilliseconds() - ImodelGetTimerCounter();
    // Zero-length spans are not printed, and the line has no newline of its own.
    if (took != 0 && Imodel::GetInstance().IsDebugTimer())
        SysPrintf("%s took %d", TextOrEmpty(label), static_cast<int>(took));
}

void ImodelSleep(long ms)
{
    // Zero or negative durations return at once.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// --- strings --------------------------------------------------------------------

std::string ImodelGetLeftString(const std::string& text, int count) { return ZorpaGetLeftString(text, count); }

std::string ImodelGetRightString(const std::string& text, int count) { return ZorpaGetRightString(text, count); }

// Only runs of that single character are trimmed.
void ImodelTrimLeftString(std::string& text, char c) { text = std::string(UtlTrimLeft(text, std::string_view(&c, 1))); }

void ImodelTrimRightString(std::string& text, char c)
{
    text = std::string(UtlTrimRight(text, std::string_view(&c, 1)));
}

int ImodelReplaceAll(std::string& text, const std::string& from, const std::string& to, unsigned start)
{
    // A start at or past the end replaces nothing, returns 0 and leaves the text as it is.
    if (start >= text.size()) return 0;
    std::string tail = text.substr(start);
    const int count = UtlReplaceAll(tail, from, to);
    // Text before start is never touched. For example, "aXbX" with "X" to "Y" from start 2 becomes
    // "aXbY", and 1 is returned.
    if (count > 0) text.replace(start, std::string::npos, tail);
    return count;
}

void ImodelRemoveWindowsEOL(std::string& text) { ZorpaRemoveWindowsEOL(text); }

int ImodelCount(const std::string& text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }
