// The kinds of files import_files takes, their options, and the file-dialog
// filters the host builds from them (ifc/icmd/files/IcmdImportFiles.h).
#include "icmd/files/IcmdImportFiles.h"

#include "ifile/IfileObject.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/device/ImodelDevice.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "iprocess/IprocessConditions.h"
#include "itool/ItoolPallador.h"
#include "src/icmd/files/IcmdImportFileKinds.h"

#include <foundation/AcmdManager.h>
#include <foundation/Def.h>
#include <foundation/Sys.h>
#include <foundation/SysTypedPath.h>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

using Filter = IcmdImportFiles::Filter;
using Extensions = IcmdImportFiles::ImportFileFilters::Extensions;

// A project counts as loaded when the design manager holds a non-empty project name; every
// base-class support check goes through this first.
bool ProjectLoaded(const Imodel& model)
{
    return !const_cast<Imodel&>(model).GetDesignManager()->GetProjectName().empty();
}

// "(*.a; *.b)"
std::string ExtensionsText(const Extensions& extensions)
{
    // An empty list gives an empty string rather than "()". Example: {"vhd", "v"} gives "(*.vhd;
    // *.v)": the first pass adds "*.vhd" and the second adds "; *.v".
    if (extensions.empty()) return std::string();
    std::string text = "(";
    for (std::size_t i = 0; i < extensions.size(); ++i) text += (i ? "; *." : "*.") + extensions[i];
    return text + ")";
}

}  // namespace

// --- the option of a kind --------------------------------------------------------------------

IcmdImportFiles::ImportFilesParam::ImportFilesParam(const std::string& key, IcmdImportFiles* owner)
    : AcmdFileNameParam(key.c_str(), owner, AcmdValueType::RepeatList(), false, "file", "")
{
    // Written back only with files.
    SetExportOnlyWhenSet(true);
}

// Splits the option's text into names and resolves each against the current folder. A name enters
// the option only if the split, the NUL check and every path read succeed. Empty names are
// skipped, and duplicates are dropped by AddName.
AcmdEnum::Result IcmdImportFiles::ImportFilesParam::SetValueFromText(const char* text)
{
    std::vector<std::string> names;
    // A null text is read as an empty list, and the report quotes it as an empty string.
    if (!AcmdSplitList(text ? text : "", names)) {
        AcmdReport(AcmdMsg::InvalidList, {GetName(), text ? text : ""});
        return AcmdEnum::Failure;
    }
    if (!AcmdCheckNoNul(GetName(), names)) return AcmdEnum::Failure;
    // Every name is told that reads two ways; none of the option is taken then.
    const std::string folder = AcmdManager::GetInstance().GetCurrentFolder();
    // The resolved list keeps the same index as the names, so an empty name leaves an empty slot
    // that the adding loop below skips.
    std::vector<std::string> full(names.size());
    bool read = true;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && !AcmdReadTypedPath(names[i], GetName(), full[i], true, folder)) read = false;
    // All or nothing: a single unreadable name keeps every name of this text out of the option.
    if (!read) return AcmdEnum::Failure;
    for (const std::string& name : full)
        if (!name.empty()) AddName(name);
    return AcmdEnum::Success;
}

// Replaces the option's whole value. Both the lookup set and the ordered list are cleared first,
// so duplicates among the texts collapse. Unlike SetValueFromText, the texts are stored as given
// and are not resolved as paths.
AcmdEnum::Result IcmdImportFiles::ImportFilesParam::SetValueTexts(std::vector<std::string> texts)
{
    m_names.clear();
    m_valueTexts.clear();
    for (const std::string& text : texts) AddName(text);
    return AcmdEnum::Success;
}

// The set answers the duplicate check and the vector keeps the order given. Example: adding "a.v"
// twice stores it once, and the second call returns false, which AddFileObject passes on as a
// failure.
bool IcmdImportFiles::ImportFilesParam::AddName(const std::string& name)
{
    // Scripts hand over thousands of names at once: each is looked up once.
    if (!m_names.insert(name).second) return false;
    m_valueTexts.push_back(name);
    return true;
}

// --- a kind ---------------------------------------------------------------------------------

IcmdImportFiles::ImportFileFilters::ImportFileFilters(zorpaFileManagerTypes type, const std::string& key,
                                                      const std::string& description, const std::string& extension,
                                                      ImodelFunctionType tool, IcmdImportFiles* owner)
    : ImportFileFilters(type, key, description, Extensions{extension}, tool, owner)
{
}

// The single-extension constructor delegates here with a one-element list. For kinds that override
// UpdateExtensionMember, the list may be rewritten later.
IcmdImportFiles::ImportFileFilters::ImportFileFilters(zorpaFileManagerTypes type, const std::string& key,
                                                      const std::string& description, Extensions extensions,
                                                      ImodelFunctionType tool, IcmdImportFiles* owner)
    : m_extensions(std::move(extensions)), m_type(type), m_description(description), m_key(key), m_tool(tool),
      m_owner(owner)
{
}

IcmdImportFiles::ImportFileFilters::~ImportFileFilters() = default;

// With no owning command there is no model, and IsSupported then refuses the kind without a
// report.
Imodel* IcmdImportFiles::ImportFileFilters::GetModel() const { return m_owner ? m_owner->GetModel() : nullptr; }

// Checks run in order: a missing model is refused silently, then a missing project and then a
// hidden tool are refused. Each of the last two shows its message only when report is set, so the
// same query serves both quiet listing and user-facing refusal.
bool IcmdImportFiles::ImportFileFilters::IsSupported(Imodel* model, bool report) const
{
    if (!model) return false;
    if (!ProjectLoaded(*model)) {
        if (report) ImodelDisplayIMPORT_NO_PROJECT_LOADED_MSG(m_key.c_str());
        return false;
    }
    if (!IprocessIsToolHidden(m_tool, *model)) return true;
    if (report) ImodelDisplayIMPORT_NOT_SUPPORTED_MSG(m_key.c_str());
    return false;
}

// These types are left out of the open-file dialog's filter (GetOpenFilesFilter); every other type
// counts as editable.
bool IcmdImportFiles::ImportFileFilters::IsEditable() const
{
    switch (m_type) {
    case zorpaFT_PROFILES:
    case zorpaFT_MODELSIM_INI:
    case zorpaFT_OMBRIX_CXF:
    case zorpaFT_GEN:
    case zorpaFT_BTIM:
    case zorpaFT_QVZ:
        return false;
    default:
        return true;
    }
}

// Nothing separates two kinds beyond the trailing "|" of each kind's own text. Example: "HDL
// Source Files (*.vhd; *.v)|*.vhd;*.v|".
void IcmdImportFiles::ImportFileFilters::AppendFilter(std::string& filter)
{
    filter += m_description + " " + CreateFilterStr();
}

// Goes through GetUpdatedExts, so an HDL kind answers for the current default language's
// extensions.
bool IcmdImportFiles::ImportFileFilters::IsValidExt(const std::string& extension)
{
    // Extensions compare without regard to case, as file names do.
    const Extensions& extensions = GetUpdatedExts();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&extension](const std::string& own) { return ImodelIsSameStrNoCase(own, extension); });
}

std::string IcmdImportFiles::ImportFileFilters::CreateExtStrList() { return ExtensionsText(GetUpdatedExts()); }

// Produces display text, then the patterns, each part followed by "|". Example: {"mem", "do"}
// gives "(*.mem; *.do)|*.mem;*.do|".
std::string IcmdImportFiles::ImportFileFilters::CreateFilterStr()
{
    std::string patterns;
    for (const std::string& extension : GetUpdatedExts()) {
        if (!patterns.empty()) patterns += ";";
        patterns += "*." + extension;
    }
    return CreateExtStrList() + "|" + patterns + "|";
}

// A null extension is stored as an empty string. The pair lets one kind file some extensions under
// another type (see SpecialTypeOf).
void IcmdImportFiles::ImportFileFilters::AddSpecialFileType(const char* extension, zorpaFileManagerTypes type)
{
    m_specialTypes.emplace_back(extension ? extension : "", type);
}

// Fails when CreateParam has not made an option (or could not, for lack of a key or owner), or
// when the name is already held.
bool IcmdImportFiles::ImportFileFilters::AddFileObject(const ImodelFileName& name)
{
    return m_param && m_param->AddName(name.GetString());
}

// Reset first, so a second call replaces the option and drops the names it held. A deprecated
// kind's option names its replacement: the first offered kind of the same type. Deprecated kinds
// are never offered, so "gate" points to "edif" when edif is supported; with no replacement the
// name is empty.
void IcmdImportFiles::ImportFileFilters::CreateParam()
{
    m_param.reset();
    if (m_key.empty() || !m_owner) return;
    m_param = std::make_unique<ImportFilesParam>(m_key, m_owner);
    if (!m_deprecated) return;
    const Filter replacement = m_owner->GetImportFileFilter(m_type);
    m_param->SetDepreciated(true, replacement ? replacement->GetFilterType() : std::string());
}

// True only with an option that holds at least one name.
bool IcmdImportFiles::ImportFileFilters::HasFiles() const { return m_param && !m_param->GetValueTexts().empty(); }

std::vector<std::string> IcmdImportFiles::ImportFileFilters::GetFiles() const
{
    return m_param ? m_param->GetValueTexts() : std::vector<std::string>();
}

// An option with no names is left out of the exported command; this is kept in step with its
// current content.
void IcmdImportFiles::ImportFileFilters::UpdateExportState()
{
    if (m_param) m_param->SkipAtExport(!HasFiles());
}

// A kind answers for its own type and for each special type. The simulation kind, for example,
// answers for both zorpaFT_SIM and zorpaFT_DO.
bool IcmdImportFiles::ImportFileFilters::IsSupportedType(zorpaFileManagerTypes type) const
{
    return m_type == type || std::any_of(m_specialTypes.begin(), m_specialTypes.end(),
                                         [type](const auto& special) { return special.second == type; });
}

// Extension case is ignored: "DO" maps to zorpaFT_DO in the simulation kind. An unlisted
// extension, such as "mem", keeps the kind's own type.
zorpaFileManagerTypes IcmdImportFiles::ImportFileFilters::SpecialTypeOf(const std::string& extension) const
{
    for (const auto& [own, type] : m_specialTypes)
        if (ImodelIsSameStrNoCase(own, extension)) return type;
    return m_type;
}

// The list is refreshed on every read, so a change of the design's default language shows at the
// next query.
const Extensions& IcmdImportFiles::ImportFileFilters::GetUpdatedExts()
{
    UpdateExtensionMember();
    return m_extensions;
}

// --- the kinds that differ ---------------------------------------------------------------------

bool icmdImportVDFileFilters::IsValidExt(const std::string& extension) { return UtlIsLong(extension); }

// The patterns match any extension starting with a digit from 1 to 9, in line with IsValidExt
// accepting numeric extensions.
std::string icmdImportVDFileFilters::CreateFilterStr()
{
    return CreateExtStrList() + "|*.1*;*.2*;*.3*;*.4*;*.5*;*.6*;*.7*;*.8*;*.9*|";
}

// Without mixed HDL, the extensions follow the design's default language: "vhd", or "v". Source
// files also get "h", while stimulus files do not.
void icmdImportHDLFileFilters::UpdateExtensionMember()
{
    Imodel* model = GetModel();
    if (!model) {
        // Without a model, the list still holds one (empty) entry, so it is never empty.
        m_extensions = {std::string()};
        return;
    }
    if (model->GetDesignManager()->IsDefaultVHDL()) {
        m_extensions = {"vhd"};
    } else {
        m_extensions = {"v"};
        if (GetFileType() == zorpaFT_HDL) m_extensions.emplace_back("h");
    }
}

// These kinds skip the base checks, so they are offered even with no project loaded; only a wizard
// instance refuses them, and no report is shown.
bool icmdImportAnyProjectFileFilters::IsSupported(Imodel* model, bool) const
{
    return model && !model->IsWizardInstance();
}

// Adds the wizard refusal on top of the base checks for a loaded project and a visible tool.
bool icmdImportModelSimIniFileFilters::IsSupported(Imodel* model, bool report) const
{
    return model && !model->IsWizardInstance() && ImportFileFilters::IsSupported(model, report);
}

// The base check runs first and refuses a null model, so the model is known to be valid below. The
// kind is then offered only when the device family and its first extension are both non-empty and
// the family takes that constraint file; the report shows the extension upper-cased.
bool icmdImportConstraintFileFilters::IsSupported(Imodel* model, bool report) const
{
    if (!ImportFileFilters::IsSupported(model, report)) return false;
    const std::string family = model->GetDeviceManager()->GetDevice().GetFamily();
    const std::string extension = GetExts().empty() ? std::string() : GetExts().front();
    if (!family.empty() && !extension.empty() && ImodelIsConstraintFileSupported(extension.c_str(), family))
        return true;
    if (report) {
        std::string upper = extension;
        ImodelMakeUpper(upper);
        ImodelDisplayIMPORT_CONSTRAINT_NOT_SUPPORTED_MSG(GetFilterType().c_str(), upper.c_str());
    }
    return false;
}

// --- the table of kinds ---------------------------------------------------------------------------

void IcmdImportFiles::BuildFilters()
{
    // Order matters here: lookups by type return the first offered kind that matches, and the
    // dialog lists kinds in this order.
    const auto add = [this](Filter filter) { m_filters.push_back(std::move(filter)); };
    // With mixed HDL, one fixed list "vhd", "v", "h" applies; otherwise the language-dependent
    // kind chooses its extensions.
    const bool mixed = ImodelIsMixedHDLEnabled();
    // The link variant offers only a subset of kinds: no schematics, symbols, cores, older
    // projects, WaveFormer files, netlists, or any kind after vcd.
    if (!m_linkMode) {
        add(boost::make_shared<icmdImportVDFileFilters>(zorpaFT_SCH, "schematic", "Schematics", this));
        add(boost::make_shared<icmdImportVDFileFilters>(zorpaFT_SYM, "symbol", "Symbols", this));
    }
    if (mixed) {
        add(boost::make_shared<ImportFileFilters>(zorpaFT_HDL, "hdl_source", "HDL Source Files",
                                                  Extensions{"vhd", "v", "h"}, ideHDLEDITOR, this));
    } else {
        add(boost::make_shared<icmdImportHDLFileFilters>(zorpaFT_HDL, "hdl_source", "HDL Source Files", this));
    }
    // A kind that a setting leaves out is refused naming the setting.
    if (!m_linkMode) {
        // When the setting is off, the cxf option stays known but is refused, with the message
        // naming the setting.
        if (ImodelIsVeyrunEnabled())
            add(boost::make_shared<ImportFileFilters>(zorpaFT_OMBRIX_CXF, "cxf", "Components", "cxf", ideOMBRIX, this));
        else
            TurnOffOption("cxf", ImodelIsVeyrunEnabledOption);
        add(boost::make_shared<ImportFileFilters>(zorpaFT_GEN, "kiltora_core", "Kiltora Cores", "gen", ideOMBRIX,
                                                  this));
        add(boost::make_shared<ImportFileFilters>(zorpaFT_OMBRIX_CXF, "qvp", "Dremmet 1.0 to 1.2 Projects", "qvp",
                                                  ideOMBRIX, this));
    }
    if (mixed) {
        add(boost::make_shared<ImportFileFilters>(zorpaFT_TB_HDL, "stimulus", "Stimulus Files", Extensions{"vhd", "v"},
                                                  ideHDLEDITOR, this));
    } else {
        add(boost::make_shared<icmdImportHDLFileFilters>(zorpaFT_TB_HDL, "stimulus", "Stimulus Files", this));
    }
    if (!m_linkMode) {
        constexpr const char* kWaveFormerExtension = "IDE_TB_EXT";
        std::string waveFormer;
        // The extension comes from this setting. When the setting is empty, the option is turned
        // off under the setting's name.
        DefGetStrFL(kWaveFormerExtension, waveFormer, __FILE__, __LINE__);
        if (!waveFormer.empty())
            add(boost::make_shared<ImportFileFilters>(zorpaFT_BTIM, "wf_stimulus", "WaveFormer Stimulus Files",
                                                      waveFormer, ideSTIMULUS, this));
        else
            TurnOffOption("wf_stimulus", kWaveFormerExtension);
        add(boost::make_shared<ImportFileFilters>(zorpaFT_SYN_EDN, "edif", "EDIF Netlists", "edn", ideSYNTHESIS, this));
        // "gate" is a second key for EDIF netlists. Being deprecated, it is never offered, and its
        // option points to "edif".
        const Filter gate =
            boost::make_shared<ImportFileFilters>(zorpaFT_SYN_EDN, "gate", "EDIF Netlists", "edn", ideSYNTHESIS, this);
        gate->SetDepreciated();
        add(gate);
    }
    // The link variant offers them where the place-and-route tool takes
    // constraint files outside the project.
    if (!m_linkMode || ItoolIsConstraintLinkingEnabled()) {
        // Each constraint kind uses its extension both as option key and as file extension. Its
        // description is the display name plus "s".
        std::vector<ConstraintType> kinds;
        ImodelGetConstraintList(kinds, imodelIMPORT_CONSTRAINT_FILES, std::string());
        for (const ConstraintType& kind : kinds)
            add(boost::make_shared<icmdImportConstraintFileFilters>(static_cast<zorpaFileManagerTypes>(kind.type),
                                                                    kind.extension, kind.displayName + "s",
                                                                    kind.extension, this));
    }
    add(boost::make_shared<ImportFileFilters>(zorpaFT_VCD, "vcd", "VCD Files", "vcd", ideSIMULATION, this));
    // The link variant ends with vcd.
    if (m_linkMode) return;
    add(boost::make_shared<ImportFileFilters>(zorpaFT_SAIF, "saif", "SAIF Files", "saif", ideSIMULATION, this));
    const Filter simulation =
        boost::make_shared<ImportFileFilters>(zorpaFT_SIM, "simulation", "Simulation Files",
                                              Extensions{"mem", "bfm", "dat", "txt", "do"}, ideSIMULATION, this);
    // Files ending in ".do" are filed as zorpaFT_DO rather than as plain simulation files.
    simulation->AddSpecialFileType("do", zorpaFT_DO);
    add(simulation);
    constexpr const char* kShowIpCores = "IDE_DISPLAY_IPCORES";
    // Only a read value of 0 turns IP cores off; the starting -1 counts as shown.
    int ipCores = -1;
    DefGetIntFL(kShowIpCores, &ipCores, __FILE__, __LINE__);
    if (ipCores != 0)
        add(boost::make_shared<icmdImportAnyProjectFileFilters>(zorpaFT_QVZ, "qvz", "IP Cores", Extensions{"qvz"},
                                                                this));
    else
        TurnOffOption("qvz", kShowIpCores);
    add(boost::make_shared<icmdImportAnyProjectFileFilters>(zorpaFT_PROFILES, "profiles", "Tool Profiles",
                                                            Extensions{"ini"}, this));
    add(boost::make_shared<icmdImportModelSimIniFileFilters>(zorpaFT_MODELSIM_INI, "modelsim_ini", "ModelSim Ini",
                                                             "ini", this));
    add(boost::make_shared<icmdImportAnyProjectFileFilters>(zorpaFT_TEMPLATES, "templates", "Templates",
                                                            Extensions{"vhd", "v"}, this));
}

// --- the command's queries ---------------------------------------------------------------------

IcmdImportFiles::Filters IcmdImportFiles::GetOfferedFilters() const
{
    // Returns the kinds that are supported (checked without messages) and not deprecated, in table
    // order.
    Filters offered;
    for (const Filter& filter : m_filters)
        if (filter->IsSupported(m_model, false) && !filter->IsDepreciated()) offered.push_back(filter);
    return offered;
}

// Returns false, with an empty filter, when no kind is offered. Otherwise a final "|" closes the
// joined text.
bool IcmdImportFiles::GetImportFilesFilter(std::string& filter, Filters& kinds) const
{
    filter.clear();
    kinds = GetOfferedFilters();
    for (const Filter& kind : kinds) kind->AppendFilter(filter);
    if (!filter.empty()) filter += "|";
    return !filter.empty();
}

// Always succeeds: a fresh "All Files" kind of unknown type, with extension "*", is appended last.
// Its text is "All Files (*.*)|*.*|", and kinds stays index-aligned with the entries of the
// filter.
bool IcmdImportFiles::GetOpenFilesFilter(std::string& filter, Filters& kinds) const
{
    filter.clear();
    kinds.clear();
    for (const Filter& kind : GetOfferedFilters()) {
        if (!kind->IsEditable()) continue;
        kind->AppendFilter(filter);
        kinds.push_back(kind);
    }
    const Filter any = boost::make_shared<ImportFileFilters>(zorpaFT_UNKNOWN, "any", "All Files", "*", ideHDLEDITOR,
                                                             const_cast<IcmdImportFiles*>(this));
    any->AppendFilter(filter);
    kinds.push_back(any);
    filter += "|";
    return true;
}

// Returns the first offered kind whose own or special type matches, or null when none does.
IcmdImportFiles::Filter IcmdImportFiles::GetImportFileFilter(zorpaFileManagerTypes type) const
{
    for (const Filter& kind : GetOfferedFilters())
        if (kind->IsSupportedType(type)) return kind;
    return Filter();
}

// Unlike the dialog-filter queries, this appends to the caller's text without clearing it first.
bool IcmdImportFiles::GetFileFilter(zorpaFileManagerTypes type, std::string& filter) const
{
    const Filter kind = GetImportFileFilter(type);
    if (!kind) return false;
    kind->AppendFilter(filter);
    return true;
}

bool IcmdImportFiles::IsSupportedType(zorpaFileManagerTypes type) const { return GetImportFileFilter(type) != nullptr; }

// Constraint and simulation groups match on global type; any other group, or none, matches the
// exact type. A kind that asks for its own display text ends the search. Otherwise extensions are
// joined with duplicates kept; for example, mixed-HDL sources give "(*.vhd; *.v; *.h)".
std::string IcmdImportFiles::CreateExtStrList(zorpaFileManagerTypes type, const int* group) const
{
    const bool byGroup = group && (*group == zorpaFT_GROUP_CONSTRAINT || *group == zorpaFT_GROUP_SIMULATION);
    Extensions extensions;
    for (const Filter& kind : GetOfferedFilters()) {
        const bool matches = byGroup ? ImodelGetGlobalType(kind->GetFileType()) == *group : kind->GetFileType() == type;
        if (!matches) continue;
        if (kind->UseCreateExtStrListForDisplay()) return kind->CreateExtStrList();
        const Extensions& own = kind->GetUpdatedExts();
        extensions.insert(extensions.end(), own.begin(), own.end());
    }
    return ExtensionsText(extensions);
}

// Files first go to a kind that matches both type and extension. If none matches, the first kind
// of the type takes them anyway. Returns false when no kind matches, the kind has no option, or
// the name is a duplicate.
bool IcmdImportFiles::AddFileObject(const IfileObject& file)
{
    const Filters offered = GetOfferedFilters();
    const std::string extension = file.GetExt();
    for (const Filter& kind : offered)
        if (kind->IsSupportedType(file.GetFileType()) && kind->IsValidExt(extension))
            return kind->AddFileObject(file.GetFullFileName());
    // The kind of its type takes it whatever its extension; the import says
    // what is wrong with it.
    const Filter kind = GetImportFileFilter(file.GetFileType());
    return kind && kind->AddFileObject(file.GetFullFileName());
}

// Keeps going past failures and returns true only if every file was taken. Duplicates and files
// whose kind lacks an option fail with no message.
bool IcmdImportFiles::AddAllFiles(const std::deque<IfileObjectEx>& files)
{
    bool all = true;
    for (const IfileObjectEx& file : files) {
        if (AddFileObject(file)) continue;
        all = false;
        // Left out unseen otherwise: the command's checks see only the
        // kinds that were given files.
        if (!GetImportFileFilter(file.GetFileType()))
            ImodelDisplayIMPORT_NOT_SUPPORTED_MSG(file.GetFileTitleAndExt().c_str());
    }
    return all;
}
