// create_core: the core packager's script and the packager's run.
#include "icmd/cores/IcmdCreateCore.h"

#include "ifile/IfileFunctions.h"
#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelHierarchyFiles.h"
#include "imodel/design/ImodelLinkList.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/ImodelProcess.h"
#include "imodel/names/imodelUtl.h"
#include "iprocess/IprocessFileObject.h"
#include "itool/ItoolPallador.h"
#include "itool/ItoolVeyrun.h"

#include <foundation/Sys.h>
#include <ktwkspace/Workspace.h>
#include <vy/VyLoaderFactory.h>

#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The packager's words.
constexpr const char* kNewCore = "new_core";
constexpr const char* kEmpty = "empty";
constexpr const char* kFile = "file";
constexpr const char* kModifyCore = "modify_core";
constexpr const char* kName = "name";
constexpr const char* kSetCoreType = "set_core_type";
constexpr const char* kType = "type";
constexpr const char* kUserIP = "UserIP";
constexpr const char* kSetLanguage = "set_language";
constexpr const char* kLanguage = "language";
constexpr const char* kVHDL = "VHDL";
constexpr const char* kVerilog = "Verilog";
constexpr const char* kAddView = "add_view";
constexpr const char* kAddFileset = "add_fileset";
constexpr const char* kView = "view";
constexpr const char* kAddSignal = "add_signal";
constexpr const char* kDirection = "direction";
constexpr const char* kBus = "bus";
constexpr const char* kLeft = "left";
constexpr const char* kRight = "right";
constexpr const char* kAddFile = "add_file";
constexpr const char* kFileset = "fileset";
constexpr const char* kLogicalName = "logical_name";
constexpr const char* kUserFileType = "user_file_type";
constexpr const char* kVHDLSource = "VHDLSource";
constexpr const char* kVerilogSource = "VerilogSource";
constexpr const char* kAddSubComponent = "add_sub_component";

// Writes " -<option>" and, for a text, a blank and the quoted value.
std::ostream& Option(std::ostream& out, const char* option) { return out << " -" << option; }
// The value goes through QuoteValue, so the packager's Tcl reads it as one literal word.
std::ostream& Option(std::ostream& out, const char* option, const std::string& value)
{
    return Option(out, option) << ' ' << IcmdCreateCore::QuoteValue(value);
}

// The full file name with its separators made valid, as written into the script.
std::string PathOf(const IfileObject& file)
{
    std::string path = file.GetFullFileName().GetString();
    UtlSetValidSeparator(path);
    return path;
}

// Only the VHDL flag set by IsFileHDL is read: any file not flagged as VHDL is written as Verilog
// source.
const char* FileTypeWord(const IfileObject& file)
{
    bool isVHDL = false;
    file.IsFileHDL(isVHDL);
    return isVHDL ? kVHDLSource : kVerilogSource;
}

ImodelModule* ProjectRootModule() { return Imodel::GetInstance().GetDesignManager()->GetRootModule(); }

// Appends " -bus ..." for the kind of port.
class IcmdAddPortInCreateCoreVisitor : public Vymodel::VyPortVisitor {
public:
    explicit IcmdAddPortInCreateCoreVisitor(std::ostream& out) : m_out(out) {}

    // A bus port gets " -bus TRUE -left L -right R" from its range; a range of (7, 0) writes "
    // -bus TRUE -left 7 -right 0".
    void Visit(Vymodel::VyBusPort* port) override
    {
        const auto [left, right] = port->GetBusRange();
        Option(m_out, kBus) << " TRUE";
        Option(m_out, kLeft) << ' ' << left;
        Option(m_out, kRight) << ' ' << right;
    }
    void Visit(Vymodel::VyScalarPort*) override { Option(m_out, kBus) << " FALSE"; }

private:
    std::ostream& m_out;
};

// The script and working folder of a packager that a host only started:
// the packager may still read them. They go when the next run starts its
// packager, when the project closes, or at the latest when the process
// ends (this object is a static of the library).
class KeptForPackager {
public:
    KeptForPackager() = default;
    KeptForPackager(const KeptForPackager&) = delete;
    KeptForPackager& operator=(const KeptForPackager&) = delete;
    ~KeptForPackager() { Remove(); }

    // The previous pair is deleted before the new one is taken, so at most one script and one
    // folder are kept at any time.
    void Keep(std::string script, std::string folder)
    {
        Remove();
        m_script = std::move(script);
        m_folder = std::move(folder);
    }
    // Empty members mean nothing is kept. Clearing them makes a later call, such as the one from
    // the destructor, do nothing.
    void Remove()
    {
        if (!m_script.empty()) SysDelete(SysUserPath(m_script));
        if (!m_folder.empty()) SysRemoveFolderRecursively(SysUserPath(m_folder));
        m_script.clear();
        m_folder.clear();
    }

private:
    std::string m_script;
    std::string m_folder;
};

// A function-local static: it is built on first use and destroyed when the process ends, and its
// destructor removes whatever is still kept.
KeptForPackager& KeptForLastPackager()
{
    static KeptForPackager kept;
    return kept;
}

}  // namespace

// The file argument is optional; without it, GetScript builds the core from the project.
IcmdCreateCore::IcmdCreateCore() : IcmdBase(false), m_file(this, false) {}

IcmdCreateCore::~IcmdCreateCore() = default;

void IcmdCreateCore::SetFileObject(const IfileObject& file) { m_file.SetObject(file.GetFullFileName().GetString()); }

// A null entry sets an empty path, which makes GetScript take the build-from-project branch.
void IcmdCreateCore::SetFileObject(boost::shared_ptr<IfileObjectEx> file)
{
    m_file.SetObject(file ? file->GetFullFileName().GetString() : std::string());
}

// Wraps the value in double quotes and escapes with a backslash each character that Tcl would
// substitute inside quotes or that would end the word. Newline and carriage return are written as
// \n and \r. For example, a$b"c becomes "a\$b\"c".
std::string IcmdCreateCore::QuoteValue(const std::string& value)
{
    std::string word = "\"";
    for (const char c : value) {
        switch (c) {
        case '\\':
        case '$':
        case '[':
        case ']':
        case '"':
            word += '\\';
            word += c;
            break;
        case '\n':
            word += "\\n";
            break;
        case '\r':
            word += "\\r";
            break;
        default:
            word += c;
        }
    }
    return word + '"';
}

// With a file path, the script is a single new_core -file line, plus add_sub_component lines when
// the file defines a Veyrun component and the switch is on. Without a path, it describes an empty
// core built from the project root: core settings, ports, HDL sources, stimulus files, then
// constraint files, in that order.
std::string IcmdCreateCore::GetScript()
{
    std::ostringstream out;
    std::string path = m_file.GetObject();
    if (!path.empty()) {
        Option(out << kNewCore, kFile, UtlSetValidSeparator(path)) << '\n';
        // The project holds no file whose name it cannot write, so such a
        // file defines none of its components.
        const boost::shared_ptr<IfileObjectEx> file =
            IfileIsStorableName(path)
                ? IfileManagerGetRealObject(ImodelFileName(path), ImodelFMFull, zorpaFT_UNKNOWN, true, true)
                : boost::shared_ptr<IfileObjectEx>();
        // Sub-components are looked up only when the file yields a single component.
        VyIfaces::IComponent* component = file ? ItoolVeyrun::FindSingleComponentFromDefFile(*file) : nullptr;
        if (component && component->GetModuleType() == VyIfaces::IComponent::Veyrun &&
            ImodelIsSwitchOn("PACK_ENTIRE_VY_ALLOWED"))
            addSubCXFFiles(ItoolVeyrun::FindModule(component), out);
    } else {
        addCoreCreation(out);
        addPorts(out);
        addSourceFiles(out);
        addAssociatedFiles(out);
        addPalladorConstraintFiles(out);
    }
    return out.str();
}

// The packager's name, location and options come from definitions. The options key differs between
// interactive and batch mode.
AcmdEnum::Result IcmdCreateCore::execDo()
{
    std::string name;
    std::string location;
    std::string options;
    ImodelDefGetStr("IDE_PACKAGER_NAME", name);
    ImodelDefGetStr("IDE_PACKAGER_LOC", location);
    ImodelDefGetStr(Imodel::IsInteractiveMode() ? "IDE_PACKAGER_OPT" : "IDE_PACKAGER_OPT_BATCH", options);

    // What a packager the host started at the last run was given goes:
    // this run's takes its place, as one script of the temporary folder
    // would be rewritten by each run.
    RemoveKeptPackagerFiles();
    // A private file the packager reads, never one somebody else placed
    // where the script goes.
    std::string script;
    std::string error;
    // On failure the error text is shown, and no folder or process has been made yet.
    if (!SysWriteTemporaryFile("packager-", ".tcl", GetScript(), script, &error)) {
        ImodelDisplayPACKAGER_SCRIPT_NOT_WRITTEN_MSG(error.c_str());
        return AcmdEnum::Failure;
    }
    // For example, location "/opt/p" and name "pk" give the quoted path "/opt/p/pk", then the
    // quoted "SCRIPT:" word with the script path, then IDE_RUNS_PACKAGER:1, then the options
    // unquoted, so the options may hold several words.
    const std::string commandLine = ArgsQuote(location + "/" + name) + " " + ArgsQuote("SCRIPT:" + script, true) +
                                    " IDE_RUNS_PACKAGER:1 " + options;
    // The packager works in a folder of its own, made new and removed after.
    const std::string tool = name.empty() ? std::string("IDE_PACKAGER_NAME") : name;
    SysPrivateFolder workFolder("quorlane-packager-");
    // An empty path means the folder was not made. The script already exists, so it is deleted
    // here.
    if (workFolder.Path().empty()) {
        ImodelDisplayTOOL_FOLDER_NOT_MADE_MSG(tool.c_str(), workFolder.Error().c_str());
        SysDelete(SysUserPath(script));
        return AcmdEnum::Failure;
    }
    ImodelHost* host = Imodel::GetInstance().GetHost();
    const bool hostLaunches = host && host->LaunchesProcesses();
    const bool hostWaits = hostLaunches && host->LaunchProcessWaits();
    const bool ran = ImodelCreateProcess(commandLine, workFolder.Path(), tool, false, nullptr, false);
    // A launch of the library's own, or of a host that waits (the shell),
    // returns once the packager ended, and a packager that did not start
    // reads nothing: script and folder go now. A host that only started the
    // packager leaves it reading them: both are kept for it.
    if (ran && hostLaunches && !hostWaits) {
        // Release takes the folder out of workFolder's hands, so it outlives this scope and is
        // later removed by the kept pair.
        KeptForLastPackager().Keep(script, workFolder.Release());
    } else {
        SysDelete(SysUserPath(script));
    }
    // The result tells only whether the process could be run, not what the packager did.
    return ran ? AcmdEnum::Success : AcmdEnum::Failure;
}

void IcmdCreateCore::RemoveKeptPackagerFiles() { KeptForLastPackager().Remove(); }

// Writes the fixed opening of an empty core. modify_core is written only when the project has a
// root module, and the language follows the project's default language.
void IcmdCreateCore::addCoreCreation(std::ostream& out)
{
    Option(out << kNewCore, kEmpty) << '\n';
    if (const ImodelModule* root = ProjectRootModule()) Option(out << kModifyCore, kName, root->GetName()) << '\n';
    Option(out << kSetCoreType, kType, kUserIP) << '\n';
    const bool vhdl = Imodel::GetInstance().GetDesignManager()->IsDefaultVHDL();
    Option(out << kSetLanguage, kLanguage, vhdl ? kVHDL : kVerilog) << '\n';
    Option(out << kAddView, kName, "HDL") << '\n';
    // For example, this line writes add_fileset -view "HDL" -name "HDL_FILESET".
    Option(Option(out << kAddFileset, kView, "HDL"), kName, "HDL_FILESET") << '\n';
}

void IcmdCreateCore::addPorts(std::ostream& out)
{
    const ImodelModule* root = ProjectRootModule();
    Ktwkspace::Workspace* workspace = Imodel::GetInstance().GetWorkspace();
    // Without a root module or a workspace, and below when the module fails to load, no ports are
    // written.
    if (root == nullptr || workspace == nullptr) return;
    const boost::shared_ptr<Vymodel::VyModule> module =
        Vymodel::VyLoaderFactory::LoadModule(root->GetFileName(), workspace->GetIDECallBack(), root->GetName());
    if (!module) return;
    // Each port gives one add_signal line with its name and direction, followed by the bus options
    // the visitor appends.
    for (const boost::shared_ptr<Vymodel::VyPort>& port : module->GetPorts(false)) {
        Option(Option(out << kAddSignal, kName, port->GetName()), kDirection, port->GetDirection().toString());
        IcmdAddPortInCreateCoreVisitor visitor(out);
        port->Accept(visitor);
        out << '\n';
    }
}

void IcmdCreateCore::addSourceFiles(std::ostream& out)
{
    ImodelModule::FileEntries files;
    ImodelGetHdlFileNames(files, ProjectRootModule(), idePACKAGER, nullptr, true);
    for (const boost::shared_ptr<IfileObjectEx>& file : files) {
        // Null entries are skipped.
        if (!file) continue;
        Option(Option(out << kAddFile, kFileset, "HDL_FILESET"), kName, PathOf(*file));
        // The library name is written as logical_name only when it differs from "work".
        if (file->GetLibraryName() != "work") Option(out, kLogicalName, file->GetLibraryName());
        Option(out, kType, FileTypeWord(*file)) << '\n';
    }
}

void IcmdCreateCore::addAssociatedFiles(std::ostream& out)
{
    const ImodelModule* root = ProjectRootModule();
    if (root == nullptr) return;
    // Files are keyed by ImodelFileNameKey, so a repeated file is written once.
    std::unordered_set<std::string> written;
    for (const IfileObject& file : root->GetStimulusList()) {
        if (!written.insert(ImodelFileNameKey(file.GetFullFileName().GetString())).second) continue;
        // The SIMULATION view and its fileset are written just before the first file, so a root
        // with no stimulus files gets no such view.
        if (written.size() == 1) {
            Option(out << kAddView, kName, "SIMULATION") << '\n';
            Option(Option(out << kAddFileset, kView, "SIMULATION"), kName, "STIMULUS_FILESET") << '\n';
        }
        Option(Option(Option(out << kAddFile, kFileset, "STIMULUS_FILESET"), kName, PathOf(file)), kType,
               FileTypeWord(file))
            << '\n';
    }
}

void IcmdCreateCore::addPalladorConstraintFiles(std::ostream& out)
{
    ImodelModule* root = ProjectRootModule();
    ItoolPallador* pallador = Imodel::GetInstance().GetPalladorTool();
    if (root == nullptr || pallador == nullptr) return;
    const boost::shared_ptr<IfileObjectEx> database = IprocessGetCurrentFile(root, zorpaFT_ADB, true, false);
    std::deque<IfileObject> files;
    std::string designName;
    // If there is no database, the lookup fails, or it finds no files, the whole PALLADOR view is
    // left out.
    if (!database || !pallador->GetConstraintFilesOfDatabase(*database, files, designName) || files.empty()) return;
    Option(out << kAddView, kName, "PALLADOR") << '\n';
    Option(Option(out << kAddFileset, kView, "PALLADOR"), kName, "PALLADOR_FILESET") << '\n';
    for (const IfileObject& file : files) {
        // The file's extension, upper-cased, becomes its user_file_type.
        std::string extension = file.GetExt();
        ImodelMakeUpper(extension);
        Option(Option(Option(out << kAddFile, kFileset, "PALLADOR_FILESET"), kName, PathOf(file)), kUserFileType,
               extension)
            << '\n';
    }
}

// Writes one add_sub_component line for each unit below the module, children before their parents.
// For example, if A has B and C, and B has C: C is written, then B; C is not entered again under
// A; A itself is not written.
void IcmdCreateCore::addSubCXFFiles(ImodelModule* module, std::ostream& out)
{
    if (module == nullptr) return;
    // Depth first without recursion: a unit is written once every unit
    // below it is; a unit met again (shared, or on a cycle) is not entered
    // again.
    struct Frame {
        ImodelModule* unit;
        std::vector<ImodelModule*> subs;
        std::size_t next = 0;
    };
    const auto framed = [](ImodelModule* unit) {
        Frame frame{unit, {}};
        if (const ImodelLinkList* subs = unit->GetSubBlocks()) frame.subs.assign(subs->begin(), subs->end());
        return frame;
    };
    std::unordered_set<const ImodelModule*> entered{module};
    std::vector<Frame> stack{framed(module)};
    while (!stack.empty()) {
        // The reference is used only before the push_back below, which may move the frames.
        Frame& top = stack.back();
        if (top.next < top.subs.size()) {
            ImodelModule* sub = top.subs[top.next++];
            if (sub != nullptr && entered.insert(sub).second) stack.push_back(framed(sub));
            continue;
        }
        ImodelModule* unit = top.unit;
        stack.pop_back();
        // The starting module is popped last, and the walk ends without writing it.
        if (unit == module) break;
        const VyIfaces::IComponent* component = unit->GetComponent();
        // Units without a component, and HDL units, give no line; only other kinds of component
        // are written.
        if (component == nullptr || component->GetModuleType() == VyIfaces::IComponent::HDL) continue;
        std::string path = ItoolVeyrun::GetComponentFullFileName(component->GetDefinitionFileName());
        UtlSetValidSeparator(path);
        Option(out << kAddSubComponent, kFile, path) << '\n';
    }
}
