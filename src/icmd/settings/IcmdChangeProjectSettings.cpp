/*
 * Implements the command that changes the project's default HDL language and eight boolean flow
 * switches. The constructor builds one option per row of kSettingSwitches. Each option is bound by
 * reference to its field in the model's global flow options, and its factory default is read from
 * a default-constructed options object. IcmdDoProjectSettings fills in the command's values and
 * hands it to IcmdDoCommand. execDo then switches the language, notifies module contexts and
 * applies each option, so only switches whose value differs are written.
 */
#include "icmd/settings/IcmdChangeProjectSettings.h"

#include "icmd/IcmdDoCommand.h"
#include "ievent/IeventClasses.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/options/ImodelGlobalFlowOptions.h"
#include "imodel/views/ImodelContextImpl.h"
#include "iprocess/IprocessManager.h"
#include "itool/ItoolSetupFiles.h"

#include <boost/make_shared.hpp>

// Holds the flag by reference, so Apply writes straight into the model's global flow options
// rather than into a copy.
IcmdChangeProjectSettings::OptionBoolParam::OptionBoolParam(const char* name, AcmdBase* owner, bool& flag,
                                                            bool factoryDefault, const char* description)
    : AcmdBoolParam(name, owner, AcmdValueType::Single(), false, flag, description), m_flag(flag),
      m_factoryDefault(factoryDefault)
{
}

// Copies the parsed value into the bound flag only when the two differ, and reports whether it
// wrote. For example, flag true and value true return false and leave the flag untouched; the
// subclasses use this to skip their file updates.
bool IcmdChangeProjectSettings::OptionBoolParam::Apply()
{
    const bool value = GetObject();
    if (value == m_flag) return false;
    m_flag = value;
    return true;
}

bool IcmdChangeProjectSettings::OptionUpdateModelSim::Apply()
{
    // The ModelSim file is regenerated only when this switch actually changed value, whether it
    // was turned on or off.
    if (!OptionBoolParam::Apply()) return false;
    ItoolUpdateModelSim(false, std::string());
    return true;
}

bool IcmdChangeProjectSettings::OptionUpdateViewDraw::Apply()
{
    // As with ModelSim, the ViewDraw file is updated only on an actual change of this switch.
    if (!OptionBoolParam::Apply()) return false;
    ItoolUpdateViewdraw(false);
    return true;
}

namespace {

// The switches, in the order they are applied.
struct SettingSwitch {
    enum class Kind {
        Plain,
        ModelSim,
        ViewDraw
    };
    const char* name;
    bool ImodelGlobalFlowOptions::*flag;
    Kind kind;
    const char* description;
};

// Row order fixes both the order in which execDo applies the options and the index SetSwitchesFrom
// uses to pair each option with its field.
constexpr SettingSwitch kSettingSwitches[] = {
    {"auto_update_modelsim_ini", &ImodelGlobalFlowOptions::UpdateModelSimIni, SettingSwitch::Kind::ModelSim,
     "Update modelsim.ini automatically"},
    {"auto_update_viewdraw_ini", &ImodelGlobalFlowOptions::UpdateViewDrawIni, SettingSwitch::Kind::ViewDraw,
     "Update viewdraw.ini automatically"},
    {"block_mode", &ImodelGlobalFlowOptions::NoIOMode, SettingSwitch::Kind::Plain, "Enable Pallador Block creation"},
    {"auto_generate_synth_hdl", &ImodelGlobalFlowOptions::GenerateHDLAfterSynthesis, SettingSwitch::Kind::Plain,
     "Generate an HDL netlist immediately after Synthesis"},
    {"auto_generate_physynth_hdl", &ImodelGlobalFlowOptions::GenerateHDLAfterPhySynthesis, SettingSwitch::Kind::Plain,
     "Generate an HDL netlist immediately after Physical Synthesis"},
    {"auto_run_drc", &ImodelGlobalFlowOptions::RunDRCAfterSynthesis, SettingSwitch::Kind::Plain,
     "Run DRC immediately after Synthesis"},
    {"auto_generate_viewdraw_hdl", &ImodelGlobalFlowOptions::GenerateHDLFromSchematic, SettingSwitch::Kind::Plain,
     "Generate HDL netlist after a Save&Check in ViewDraw"},
    {"auto_file_detection", &ImodelGlobalFlowOptions::EnableFileDetection, SettingSwitch::Kind::Plain,
     "Detect new files on disk automatically"},
};

}  // namespace

IcmdChangeProjectSettings::IcmdChangeProjectSettings()
    : IcmdBase(false), m_hdl(this, false, Imodel::GetInstance().GetDesignManager()->IsDefaultVHDL())
{
    ImodelGlobalFlowOptions& flags = *Imodel::GetInstance().GetGlobalFlowOptions();
    // Each switch's factory default is read from this object through the same member pointer that
    // reaches the live flag.
    const ImodelGlobalFlowOptions factory;
    for (const SettingSwitch& option : kSettingSwitches) {
        bool& flag = flags.*option.flag;
        const bool factoryDefault = factory.*option.flag;
        switch (option.kind) {
        case SettingSwitch::Kind::ModelSim:
            AddOption<OptionUpdateModelSim>(option.name, flag, factoryDefault, option.description);
            break;
        case SettingSwitch::Kind::ViewDraw:
            AddOption<OptionUpdateViewDraw>(option.name, flag, factoryDefault, option.description);
            break;
        case SettingSwitch::Kind::Plain:
            AddOption<OptionBoolParam>(option.name, flag, factoryDefault, option.description);
            break;
        }
    }
}

void IcmdChangeProjectSettings::SetSwitchesFrom(const ImodelGlobalFlowOptions& options)
{
    // Pairs option i with table row i, so m_options must hold one option per row, in table order;
    // for example, m_options[2] takes options.NoIOMode.
    for (std::size_t i = 0; i < m_options.size(); ++i) m_options[i]->SetObject(options.*kSettingSwitches[i].flag);
}

IcmdChangeProjectSettings::~IcmdChangeProjectSettings() = default;

IcmdChangeProjectSettings::OptionBoolParam* IcmdChangeProjectSettings::GetBoolParam(const char* name)
{
    // A null name matches nothing and yields nullptr; otherwise the first option with an equal
    // name is returned.
    for (const auto& option : m_options)
        if (name && option->GetName() == name) return option.get();
    return nullptr;
}

AcmdEnum::Result IcmdChangeProjectSettings::execDo()
{
    Imodel& model = Imodel::GetInstance();
    ImodelDesignManager& design = *model.GetDesignManager();
    // Compared before SetDefaultVHDL overwrites the design's setting, since afterwards the two
    // would always be equal.
    const bool languageChanged = design.IsDefaultVHDL() != m_hdl.GetObject();
    design.SetDefaultVHDL(m_hdl.GetObject());
    const auto libraries = design.GetLibraries();
    // Null libraries and modules are skipped, and only contexts that have a current revision
    // context are told the HDL type changed.
    for (auto library = libraries.first; library != libraries.second; ++library) {
        if (!*library) continue;
        for (ImodelModule* module : *(*library)->GetModules()) {
            ImodelContextImpl* context = module ? module->GetContext() : nullptr;
            if (context && context->GetCurRevContext()) context->HDLTypeChanged();
        }
    }
    model.SendEvent(boost::make_shared<IeventStatusBarContentChanged>(), true);

    ImodelGlobalFlowOptions& flags = *model.GetGlobalFlowOptions();
    // The snapshot is taken before any Apply, so the checks below can see which switches this
    // command changed.
    const ImodelGlobalFlowOptions before(flags);
    for (const auto& option : m_options) option->Apply();
    // The simulator's file maps the family's library of the project's
    // language: without this it would name the other language's library until
    // the project is opened again. A change of its switch has just updated it.
    if (languageChanged && flags.UpdateModelSimIni == before.UpdateModelSimIni)
        ItoolUpdateModelSim(false, std::string());
    // The project is marked unsaved and the process display refreshed only when a switch's value
    // changed; a language change alone does not enter this branch.
    if (flags != before) {
        design.SetNeedSave(true);
        model.GetProcessManager()->UpdateProcessDisplay(false);
    }
    return AcmdEnum::Success;
}

bool IcmdDoProjectSettings(bool keep, bool isVHDL, const ImodelGlobalFlowOptions& options)
{
    // The language and switch values are set before IcmdDoCommand runs the command, and keep is
    // passed through unchanged.
    auto command = std::make_unique<IcmdChangeProjectSettings>();
    command->SetHDLType(isVHDL);
    command->SetSwitchesFrom(options);
    return IcmdDoCommand(std::move(command), keep);
}
