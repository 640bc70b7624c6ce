// The project-wide flow switches and their project-file lines.
#include "imodel/options/ImodelGlobalFlowOptions.h"

#include "src/imodel/options/imodelTorvixInputOption.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessages.h"
#include "iprocess/IprocessManager.h"

#include <algorithm>
#include <iterator>

namespace {

// Pairs a project-file key with a pointer to its bool member. Copying, comparing, reading and
// writing all loop over one table, so a new switch needs a row there and a default in SetDefault.
struct FlowSwitch {
    const char* key;
    bool ImodelGlobalFlowOptions::*flag;
};

// In the order of the project file.
constexpr FlowSwitch kFlowSwitches[] = {
    {"GenerateHDLAfterSynthesis", &ImodelGlobalFlowOptions::GenerateHDLAfterSynthesis},
    {"GenerateHDLAfterPhySynthesis", &ImodelGlobalFlowOptions::GenerateHDLAfterPhySynthesis},
    {"RunDRCAfterSynthesis", &ImodelGlobalFlowOptions::RunDRCAfterSynthesis},
    {"UpdateViewDrawIni", &ImodelGlobalFlowOptions::UpdateViewDrawIni},
    {"UpdateModelSimIni", &ImodelGlobalFlowOptions::UpdateModelSimIni},
    {"EnableFileDetection", &ImodelGlobalFlowOptions::EnableFileDetection},
    {"NoIOMode", &ImodelGlobalFlowOptions::NoIOMode},
    {"GenerateHDLFromSchematic", &ImodelGlobalFlowOptions::GenerateHDLFromSchematic},
};

// One value is shared by SetDefault, by the omission when writing, and by IsTimerOptionDefault.
constexpr bool kEnableFileDetectionDefault = true;

}  // namespace

ImodelGlobalFlowOptions::ImodelGlobalFlowOptions() : m_programmingInput(std::make_unique<imodelTorvixInputOption>())
{
    SetDefault();
}

// Each copy owns its own input object; assignment carries over only its current index.
ImodelGlobalFlowOptions::ImodelGlobalFlowOptions(const ImodelGlobalFlowOptions& other)
    : m_programmingInput(std::make_unique<imodelTorvixInputOption>())
{
    *this = other;
}

ImodelGlobalFlowOptions& ImodelGlobalFlowOptions::operator=(const ImodelGlobalFlowOptions& other)
{
    // Only the table's switches and the input index are copied; no other member is.
    for (const FlowSwitch& entry : kFlowSwitches) this->*entry.flag = other.*entry.flag;
    m_programmingInput->SetCurrentIndex(other.m_programmingInput->GetCurrentIndex());
    return *this;
}

ImodelGlobalFlowOptions::~ImodelGlobalFlowOptions() = default;

bool ImodelGlobalFlowOptions::operator==(const ImodelGlobalFlowOptions& other) const
{
    return std::all_of(std::begin(kFlowSwitches), std::end(kFlowSwitches),
                       [&](const FlowSwitch& entry) { return this->*entry.flag == other.*entry.flag; }) &&
           m_programmingInput->GetCurrentIndex() == other.m_programmingInput->GetCurrentIndex();
}

void ImodelGlobalFlowOptions::SetDefault()
{
    GenerateHDLAfterSynthesis = false;
    GenerateHDLAfterPhySynthesis = false;
    // DRC after synthesis is on by default only when the IDE_DRC_OPT switch is.
    RunDRCAfterSynthesis = ImodelIsSwitchOn("IDE_DRC_OPT");
    UpdateViewDrawIni = true;
    UpdateModelSimIni = true;
    EnableFileDetection = kEnableFileDetectionDefault;
    NoIOMode = false;
    GenerateHDLFromSchematic = true;
    m_programmingInput->SetDefault();
}

// Only the exact value "TRUE" sets a switch, so "true" or "1" reads as false. Keys outside the
// table go to the programming input.
void ImodelGlobalFlowOptions::ReadGlobalFlowOptions(const std::string& key, const std::string& value)
{
    for (const FlowSwitch& entry : kFlowSwitches) {
        if (key == entry.key) {
            this->*entry.flag = value == "TRUE";
            return;
        }
    }
    m_programmingInput->Read(key, value);
}

// A null stream writes nothing. The switches come in table order, and the programming input's
// lines follow.
void ImodelGlobalFlowOptions::WriteGlobalFlowOptions(std::ostream* stream) const
{
    if (!stream) return;
    for (const FlowSwitch& entry : kFlowSwitches) {
        const bool on = this->*entry.flag;
        // Projects keep file detection on unless they say otherwise.
        if (entry.flag == &ImodelGlobalFlowOptions::EnableFileDetection && on == kEnableFileDetectionDefault) continue;
        *stream << entry.key << '=' << (on ? "TRUE" : "FALSE") << '\n';
    }
    m_programmingInput->Write(stream);
}

// The warning dialog shows whenever NoIOMode changes, even when notifyFlow is false. The process
// manager hears only of NoIOMode or EnableFileDetection changes, and only when notifyFlow is set.
void ImodelGlobalFlowOptions::NotifyChanges(const ImodelGlobalFlowOptions& old, bool notifyFlow) const
{
    Imodel& model = Imodel::GetInstance();
    const bool blockModeChanged = NoIOMode != old.NoIOMode;
    if (blockModeChanged) {
        ImodelHost* host = model.GetHost();
        ImodelDisplaySWITCH_BLOCKMODE_WARNING_QRY(host ? host->GetParentWindow() : nullptr, MdbOK);
    }
    if (notifyFlow && (blockModeChanged || EnableFileDetection != old.EnableFileDetection)) {
        if (IprocessManager* process = model.GetProcessManager()) process->FlowOptionsChanged(false);
    }
}

bool ImodelGlobalFlowOptions::IsPDBUsed() const
{
    return m_programmingInput->GetCurrentIndex() == m_programmingInput->GetPDBIndex();
}

// True when EnableFileDetection holds its default, which is exactly when writing leaves its line
// out.
bool ImodelGlobalFlowOptions::IsTimerOptionDefault() const
{
    return EnableFileDetection == kEnableFileDetectionDefault;
}

std::string ImodelGlobalFlowOptions::GetDefaultProgrammingOutput() const { return m_programmingInput->GetValue(); }
