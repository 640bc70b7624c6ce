/*
 * Holds the simulation settings as one command: its fields start from the model's current
 * simulation options, SetDefaultOptions or SetRunTimeAndResolution may overwrite them, checkParams
 * refuses texts that span lines, and execDo writes them back to the model. Three parameter types
 * add their own text rules: DO file names checked against the shell's current folder, a time
 * resolution, and a run time. Help texts are built once, at the end of construction, from the
 * values and the design held at that moment. IcmdDoSetSimulationOptions seeds a new command from
 * given options and hands it to IcmdDoCommand.
 */
#include "icmd/settings/IcmdSimulationOptions.h"

#include "icmd/IcmdDoCommand.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/options/ImodelSimulationOptions.h"
#include "src/icmd/settings/IcmdSettingsMessages.h"

#include <foundation/AcmdManager.h>
#include <foundation/Sys.h>
#include <foundation/SysTypedPath.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// Shown both as the type description and in the invalid-value message, so it must keep describing
// what IsValidResolution accepts.
const char* const kResolutionRule = "fs, ps, ns, us, ms or sec with an optional prefix of 1, 10 or 100";
// Used the same way for IcmdRunTimeParam and must keep matching IsValidRunTime.
const char* const kRunTimeRule =
    "-all or a decimal value with an optional unit fs, ps, ns, us, ms or sec (as 10, 1000ns or 37.2 us)";
// Matched exactly and case-sensitively, so "NS" or "s" are not units; seconds are only "sec".
const std::array<const char*, 6> kTimeUnits = {"fs", "ps", "ns", "us", "ms", "sec"};

// Compares the whole text, so a unit followed by a blank, as "ns ", does not match.
bool IsTimeUnit(std::string_view text)
{
    return std::find(kTimeUnits.begin(), kTimeUnits.end(), text) != kTimeUnits.end();
}

// Falls back to a default-constructed static when the model holds no options, so the constructor
// can read every field without a null check.
const ImodelSimulationOptions& CurrentSimulationOptions()
{
    static const ImodelSimulationOptions kNone;
    const ImodelSimulationOptions* options = Imodel::GetInstance().GetSimulationOptions();
    return options ? *options : kNone;
}

// A value set off in a help text.
std::string Value(const std::string& text) { return "<font color=#3333cc>" + text + "</font>"; }

// Resolves a relative name against the shell's current folder; an empty name gives false, so
// callers that allow an empty field test for it first.
bool ExistsInCommandFolder(const std::string& file)
{
    return !file.empty() && UtlDoesFileExist(AcmdGetFullPath(file, AcmdManager::GetInstance().GetCurrentFolder()));
}

// What a run does to the run time when the design's test bench brings its
// own: the root's last stimulus file may carry a simulation time.
std::string RunTimeNote()
{
    Imodel& model = Imodel::GetInstance();
    ImodelDesignManager& design = *model.GetDesignManager();
    // Only the root module's last stimulus file counts; with no root or an empty stimulus list the
    // generic note is used.
    if (const ImodelModule* root = design.GetRootModule(); root && !root->GetStimulusList().empty()) {
        const boost::shared_ptr<IfileObjectEx> stimulus =
            model.GetFileManager()->GetFile(root->GetStimulusList().back());
        // The file may be unknown to the file manager, have no stimulus options or carry an empty
        // time; each of these falls through to the generic note.
        if (stimulus && stimulus->GetStimulusOptions() && !stimulus->GetStimulusOptions()->GetSimulationTime().empty())
            return "The simulation runtime will be changed to " +
                   Value(stimulus->GetStimulusOptions()->GetSimulationTime()) + " as you simulate '" +
                   Value(design.GetRootId().ToString()) + "' with the provided testbench.";
    }
    // The generic note names "-all", the run time used for an IP core with its own test bench.
    return "The simulation runtime is changed to " + Value("-all") + " when you simulate an " + Value("IP Core") +
           " with the provided testbench.";
}

}  // namespace

// --- IcmdDoFileParam -------------------------------------------------------------------------

IcmdDoFileParam::IcmdDoFileParam(const char* name, AcmdBase* owner, const char* label, const std::string& defaultText)
    : AcmdFileNameParam(name, owner, AcmdValueType::Single(), false, label, defaultText)
{
    // The browse dialog offers only files ending in "do", and no all-files filter.
    AddFilter("Do files", {"do"});
    SetAllFilesFilter(false);
    SetMayNotExist(false);
}

// Null or empty text clears the value and succeeds, so the field can be emptied without the base
// parser seeing an empty name.
bool IcmdDoFileParam::GetObjectFromString(const char* text, std::string& out, bool report, void* parentWindow)
{
    if (text == nullptr || *text == '\0') {
        out.clear();
        return true;
    }
    // AcmdReadTypedPath gets a copy because out is both its source and its destination.
    if (!AcmdFileNameParam::GetObjectFromString(text, out, report, parentWindow)) return false;
    // A relative name means the file where the command was typed: kept as
    // typed it would name another file once the shell works elsewhere.
    return AcmdReadTypedPath(std::string(out), GetName(), out, report);
}

// Beyond the base check, every value must be empty or name a file that exists relative to the
// current folder.
bool IcmdDoFileParam::isSetAndValid() const
{
    if (!AcmdStringParam::isSetAndValid()) return false;
    return std::all_of(m_values.begin(), m_values.end(),
                       [](const std::string& file) { return file.empty() || ExistsInCommandFolder(file); });
}

// The parameter counts as exportable only while it is empty or its file is still found from the
// current folder.
bool IcmdDoFileParam::ExportParam() const
{
    return AcmdFileNameParam::ExportParam() && (GetObject().empty() || ExistsInCommandFolder(GetObject()));
}

// --- IcmdResolutionParam -----------------------------------------------------------------------

IcmdResolutionParam::IcmdResolutionParam(const char* name, AcmdBase* owner, bool required, const char* label,
                                         const std::string& defaultText)
    : AcmdStringParam(name, owner, AcmdValueType::Single(), required, label, defaultText, false)
{
}

std::string IcmdResolutionParam::GetTypeDescription() const { return kResolutionRule; }

// Both the base check and the resolution rule must hold, so a stored value that breaks the rule
// makes the parameter invalid.
bool IcmdResolutionParam::isSetAndValid() const
{
    return AcmdStringParam::isSetAndValid() && IsValidResolution(GetObject());
}

// Null text is treated as empty, which IsValidResolution rejects; the message is shown only when
// report is set, the value is returned either way.
bool IcmdResolutionParam::GetObjectFromString(const char* text, std::string& out, bool report, void*)
{
    out = text ? text : "";
    const bool valid = IsValidResolution(out);
    if (!valid && report) ImodelDisplayINVALID_SIMULATION_PARAM_MSG(GetName().c_str(), kResolutionRule);
    return valid;
}

// Takes the text by value because it trims it in place. Examples: " 100ns" trims to "100ns",
// prefix "100", unit "ns", valid; "ns" has no prefix and is valid; "1000ns" has prefix "1000" and
// fails; "1 ns" leaves unit " ns" and fails.
bool IcmdResolutionParam::IsValidResolution(std::string text)
{
    // Only leading blanks are removed; a trailing blank stays in the unit and makes it fail.
    const std::size_t start = text.find_first_not_of(" \t\r\n\f\v");
    text.erase(0, start == std::string::npos ? text.size() : start);
    // The leading number: only 1, 10 and 100 may stand before the unit.
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    const std::string number = text.substr(0, digits);
    std::string unit;
    // With no prefix the whole text must be a unit; an all-zero prefix such as "00ns" also keeps
    // its digits in the unit, so it can never match.
    if (number.empty() || number.find_first_not_of('0') == std::string::npos) {
        unit = text;
    } else if (number == "1" || number == "10" || number == "100") {
        unit = text.substr(digits);
    } else {
        return false;
    }
    return IsTimeUnit(unit);
}

// --- IcmdRunTimeParam --------------------------------------------------------------------------

IcmdRunTimeParam::IcmdRunTimeParam(const char* name, AcmdBase* owner, const char* label, const std::string& defaultText)
    : AcmdStringParam(name, owner, AcmdValueType::Single(), false, label, defaultText, false)
{
}

std::string IcmdRunTimeParam::GetTypeDescription() const { return kRunTimeRule; }

bool IcmdRunTimeParam::GetObjectFromString(const char* text, std::string& out, bool report, void*)
{
    out = text ? text : "";
    const bool valid = IsValidRunTime(out);
    if (!valid && report) ImodelDisplayINVALID_SIMULATION_PARAM_MSG(GetName().c_str(), kRunTimeRule);
    return valid;
}

// Trims blanks and tabs at both ends, accepts "-all" as is, and otherwise wants a decimal number
// with at least one digit and an optional unit. "37.2 us" counts three digits, skips the blank and
// finds "us": valid. "10" ends after the number: valid. ".5" and "5." pass; "." and "-5" count no
// digit and fail; "1e3ns" leaves "e3ns", not a unit, and fails.
bool IcmdRunTimeParam::IsValidRunTime(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    // A first non-blank exists here, so the last one exists too and lies at or after it; the
    // length is at least one.
    const std::string_view value(text.data() + first, text.find_last_not_of(" \t") + 1 - first);
    if (value == "-all") return true;
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t at = 0;
    std::size_t digits = 0;
    // Digits are counted apart from the position because the position also steps over the dot.
    for (; at < value.size() && isDigit(value[at]); ++at) ++digits;
    if (at < value.size() && value[at] == '.')
        for (++at; at < value.size() && isDigit(value[at]); ++at) ++digits;
    if (digits == 0) return false;
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
    return at == value.size() || IsTimeUnit(value.substr(at));
}

// --- IcmdSimulationOptions ---------------------------------------------------------------------

IcmdSimulationOptions::IcmdSimulationOptions()
    : m_useAutomaticDoFile("use_automatic_do_file", this, AcmdValueType::Single(), false,
                           CurrentSimulationOptions().UseAutomaticDoFile != 0, "Use automatic DO File"),
      m_userDoFile("user_do_file", this, "User defined DO File", CurrentSimulationOptions().DoFileName),
      m_simRuntime("sim_runtime", this, "Simulation runtime", CurrentSimulationOptions().RunTime),
      m_tbModuleName("tb_module_name", this, AcmdValueType::Single(), false, "Testbench module name",
                     CurrentSimulationOptions().EntityName, false),
      m_tbTopLevelName("tb_top_level_name", this, AcmdValueType::Single(), false,
                       "Top level instance name in the testbench", CurrentSimulationOptions().TopInstanceName, false),
      m_includeDoFile("include_do_file", this, AcmdValueType::Single(), false,
                      CurrentSimulationOptions().IncludeWaveDo != 0, "Include DO File"),
      m_includedDoFile("included_do_file", this, "Included DO File", CurrentSimulationOptions().DoFileName2),
      m_type("type", this, AcmdValueType::Single(), false, CurrentSimulationOptions().Type, true, "SDF Timing Delays"),
      m_resolution("resolution", this, false, "Resolution", CurrentSimulationOptions().Resolution),
      m_addVsimOptions("add_vsim_options", this, AcmdValueType::Single(), false, "Vsim additional options",
                       CurrentSimulationOptions().VsimOpt, false),
      m_displayDutWave("display_dut_wave", this, AcmdValueType::Single(), false,
                       CurrentSimulationOptions().DisplayDUTWave != 0, "Display waveforms for"),
      m_logAllSignals("log_all_signals", this, AcmdValueType::Single(), false,
                      CurrentSimulationOptions().LogAllSignals != 0, "Log all signals in the design"),
      m_doFileArgs("do_file_args", this, AcmdValueType::Single(), false, "do command parameters",
                   CurrentSimulationOptions().DoFileParams, false),
      m_dumpVcd("dump_vcd", this, AcmdValueType::Single(), false, CurrentSimulationOptions().DumpVCD != 0,
                "Generate VCD file"),
      m_vcdFile("vcd_file", this, AcmdValueType::Single(), false, "VCD file name",
                CurrentSimulationOptions().VCDFileName, false)
{
    // The proposals are "-all" and the built-in default run time from a default-constructed
    // options object, not the current value.
    m_simRuntime.AddProposedText("-all");
    m_simRuntime.AddProposedText(ImodelSimulationOptions().RunTime);

    // Each SDF choice keeps the same text as keyword and value.
    m_type.AddChoice("min", "min", "Min");
    m_type.AddChoice("typ", "typ", "Typ");
    m_type.AddChoice("max", "max", "Max");
    m_type.SetStyle(4);

    // The keywords stay a boolean's; a dialog shows what each value means.
    m_displayDutWave.SetStyle(3);
    // The default choices are removed first, so only the labelled keywords below remain.
    m_displayDutWave.ClearChoices();
    // Each pair adds one keyword for false and one for true: six choices, three per value, each
    // value with one dialog label.
    static const std::array<std::pair<const char*, const char*>, 3> kKeywords = {
        {{"0", "1"}, {"false", "true"}, {"FALSE", "TRUE"}}};
    for (const auto& [falseKeyword, trueKeyword] : kKeywords) {
        m_displayDutWave.AddChoice(false, falseKeyword, "top_level testbench");
        m_displayDutWave.AddChoice(true, trueKeyword, "DUT");
    }

    // The three groups together hold each of the fifteen parameters exactly once.
    m_doFileGroup = {&m_useAutomaticDoFile, &m_userDoFile, &m_simRuntime, &m_tbModuleName,
                     &m_tbTopLevelName,     &m_doFileArgs, &m_dumpVcd,    &m_vcdFile};
    m_vsimGroup = {&m_type, &m_resolution, &m_addVsimOptions};
    m_waveformsGroup = {&m_includeDoFile, &m_includedDoFile, &m_displayDutWave, &m_logAllSignals};
    // Runs last because the run-time help quotes m_simRuntime's value and reads the design through
    // RunTimeNote.
    SetHelpTexts();
}

IcmdSimulationOptions::~IcmdSimulationOptions() = default;

void IcmdSimulationOptions::SetHelpTexts()
{
    m_useAutomaticDoFile.SetToolTipDescription(
        "Select if you want Project Manager to automatically create a DO file<br />each time you run a simulation.",
        "");
    m_userDoFile.SetToolTipDescription("Enter the DO File name or click the browse button.", "");
    // Quotes the run time as it stands now and appends RunTimeNote, both read once here.
    m_simRuntime.SetToolTipDescription("Specifies default simulation runtime for your project.<br />"
                                       "Supported formats: <decimal value> [fs, ps, ns, us, ms, sec].<br />"
                                       "For example: '10', '1000ns' or '37.2 us'.<br />",
                                       "The generated line is 'run " + Value(m_simRuntime.GetObject()) + "'." + "<br>" +
                                           RunTimeNote());
    m_tbModuleName.SetToolTipDescription("Specifies the name of your testbench entity.<br />"
                                         "This value will be used in the commands 'vsim' and 'add wave'.",
                                         "Default is '" + Value("testbench") + "' the value used by WaveFormer Lite.");
    m_tbTopLevelName.SetToolTipDescription("The Project Manager replaces '<<top>' "
                                           "with the actual top level macro when you run ModelSim.<br />"
                                           "This value will be used in the commands 'vsim' "
                                           "(post-layout simulation only) and 'add wave'.",
                                           "Default is '" + Value("<<top>_0") +
                                               "', the value used by WaveFormer Lite.");
    m_doFileArgs.SetToolTipDescription("Text entered in this field is added "
                                       "to the do command.",
                                       "For example: do run.do " + Value("-tb +debug"));
    m_includeDoFile.SetToolTipDescription("Select if you want to execute a personal DO File "
                                          "before the run command.",
                                          "");
    m_includedDoFile.SetToolTipDescription("Enter the DO File name ot click the browse button.",
                                           "The generated line is 'do " + Value("<<file.do>") + "'.");
    m_displayDutWave.SetToolTipDescription("Select if you want ModelSim to display signals "
                                           "for the testbench or the tested design.",
                                           "The generated line is 'add wave /" + Value("<<testbench>") + "/*' " +
                                               "if you select the testbench signals,<br />" + "'add wave /" +
                                               Value("<<testbench>") + "/" + Value("<<top_instance_name>") +
                                               "/*' otherwise.");
    m_logAllSignals.SetToolTipDescription("Select if you want to log all the signals in a file (default is vsim.wlf).",
                                          "The generated line is 'add log -r /*'.");
    m_dumpVcd.SetToolTipDescription("Select if you want to generate a VCD file.<br>To maximize netlist coverage, "
                                    "please generate your VCD file from a post-layout simulation",
                                    "The generated lines are:<br>vcd file " + Value("<<filename>") +
                                        "<br>vcd add -r /" + Value("<<testbench>/<<root>/*") + "<br>vcd flush");
    m_vcdFile.SetToolTipDescription(
        "VCD file name to be generated.<br>File will be dumped in the project simulation/ directory.", "");
    m_type.SetToolTipDescription("Select Minimum, Typical or Maximum timing "
                                 "delays in the SDF file.<br />"
                                 "The vsim option appears only in a post-layout simulation.",
                                 "The vsim option is '-sdfmin <<file.sdf>', "
                                 "'-sdftyp <<file.sdf>' or '-sdfmax <<file.sdf>'.");
    m_resolution.SetToolTipDescription("Specifies the simulator time resolution"
                                       " (Default is family dependant).<br />"
                                       "Supported formats are: [1, 10, 100]{fs, ps, ns, us, ms, sec}.",
                                       "For example: 'ps', '100ns'.");
    m_addVsimOptions.SetToolTipDescription("Text entered in this field is added to the vsim command.",
                                           "For example: '-wlf foo.wlf'.");
}

// A null pointer keeps the values read from the model at construction; otherwise all fifteen
// fields are overwritten, and any nonzero flag becomes true.
void IcmdSimulationOptions::SetDefaultOptions(const ImodelSimulationOptions* options)
{
    if (options == nullptr) return;
    m_useAutomaticDoFile.SetObject(options->UseAutomaticDoFile != 0);
    m_userDoFile.SetObject(options->DoFileName);
    m_simRuntime.SetObject(options->RunTime);
    m_tbModuleName.SetObject(options->EntityName);
    m_tbTopLevelName.SetObject(options->TopInstanceName);
    m_includeDoFile.SetObject(options->IncludeWaveDo != 0);
    m_includedDoFile.SetObject(options->DoFileName2);
    m_type.SetObject(options->Type);
    m_resolution.SetObject(options->Resolution);
    m_addVsimOptions.SetObject(options->VsimOpt);
    m_displayDutWave.SetObject(options->DisplayDUTWave != 0);
    m_logAllSignals.SetObject(options->LogAllSignals != 0);
    m_doFileArgs.SetObject(options->DoFileParams);
    m_dumpVcd.SetObject(options->DumpVCD != 0);
    m_vcdFile.SetObject(options->VCDFileName);
}

// Changes only these two fields and leaves the rest as seeded.
void IcmdSimulationOptions::SetRunTimeAndResolution(const std::string& runTime, const std::string& resolution)
{
    m_simRuntime.SetObject(runTime);
    m_resolution.SetObject(resolution);
}

// The inverse of SetDefaultOptions: flags go back as 1 or 0, so a stored flag of 2 comes back as 1
// and makes execDo see a change.
ImodelSimulationOptions IcmdSimulationOptions::Collect() const
{
    ImodelSimulationOptions options;
    options.UseAutomaticDoFile = m_useAutomaticDoFile.GetObject() ? 1 : 0;
    options.DoFileName = m_userDoFile.GetObject();
    options.RunTime = m_simRuntime.GetObject();
    options.EntityName = m_tbModuleName.GetObject();
    options.TopInstanceName = m_tbTopLevelName.GetObject();
    options.IncludeWaveDo = m_includeDoFile.GetObject() ? 1 : 0;
    options.DoFileName2 = m_includedDoFile.GetObject();
    options.Type = m_type.GetObject();
    options.Resolution = m_resolution.GetObject();
    options.VsimOpt = m_addVsimOptions.GetObject();
    options.DisplayDUTWave = m_displayDutWave.GetObject() ? 1 : 0;
    options.LogAllSignals = m_logAllSignals.GetObject() ? 1 : 0;
    options.DoFileParams = m_doFileArgs.GetObject();
    options.DumpVCD = m_dumpVcd.GetObject() ? 1 : 0;
    options.VCDFileName = m_vcdFile.GetObject();
    return options;
}

// The casts give the braced list one element type; the first text that fails stops the check.
AcmdEnum::Result IcmdSimulationOptions::checkParams()
{
    for (const AcmdStringParam* text :
         {static_cast<AcmdStringParam*>(&m_userDoFile), static_cast<AcmdStringParam*>(&m_simRuntime), &m_tbModuleName,
          &m_tbTopLevelName, static_cast<AcmdStringParam*>(&m_includedDoFile),
          static_cast<AcmdStringParam*>(&m_resolution), &m_addVsimOptions, &m_doFileArgs, &m_vcdFile})
        if (!IcmdCheckSingleLine(text->GetName(), text->GetObject())) return AcmdEnum::Failure;
    return AcmdEnum::Success;
}

// Fails when the model holds no options. The options are assigned, and the design marked as
// needing a save, only when something differs, so an unchanged run leaves the design clean.
AcmdEnum::Result IcmdSimulationOptions::execDo()
{
    Imodel& model = Imodel::GetInstance();
    ImodelSimulationOptions* current = model.GetSimulationOptions();
    if (current == nullptr) return AcmdEnum::Failure;
    // checkParams refused texts that would not stay on their line.
    const ImodelSimulationOptions options = Collect();
    if (!(options == *current)) {
        *current = options;
        model.GetDesignManager()->SetNeedSave(true);
    }
    return AcmdEnum::Success;
}

// keep is passed on unchanged, and the result is IcmdDoCommand's.
bool IcmdDoSetSimulationOptions(bool keep, const ImodelSimulationOptions& options)
{
    auto command = std::make_unique<IcmdSimulationOptions>();
    command->SetDefaultOptions(&options);
    return IcmdDoCommand(std::move(command), keep);
}
