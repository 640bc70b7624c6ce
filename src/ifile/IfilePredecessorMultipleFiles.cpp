// The records of files derived from a list of input files: the
// place-and-route database and the programming project.
#include "ifile/IfileFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "ifile/IfilePredecessorObject.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/imodelUtl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessFlow.h"
#include "iprocess/IprocessManager.h"
#include "iprocess/IprocessToolObject.h"
#include "itool/ItoolPallador.h"
#include "src/ifile/IfileObjectModel.h"
#include "src/ifile/ifileReadCache.h"

#include <foundation/Sys.h>
#include <txprj/Txprj.h>

#include <algorithm>
#include <optional>

namespace {

// Dereferences the process manager pointer, so each caller relies on the model having one.
IprocessManager& ProcessManager() { return *Imodel::GetInstance().GetProcessManager(); }

}  // namespace

// Returns the idePALLADOR tool object of the flow given for the module, or null when there is no
// flow.
IprocessToolObject* ifileLayoutStepOf(ImodelModule* module)
{
    const IprocessFlow* flow = ProcessManager().GetFlowForModule(module);
    return flow ? flow->GetToolObject(idePALLADOR) : nullptr;
}

namespace {

// The programming files a project names, the algorithm's first; nothing
// for a project that cannot be read.
using ProgrammingFiles = std::optional<std::vector<std::string>>;

// Gives the algorithm's file name first when the project has one, then each device's file name in
// order; any read status but Ok gives nullopt, which callers keep apart from an empty list.
ProgrammingFiles ReadProgrammingProject(const std::string& path)
{
    TxprjReader reader(path, "LATIN1");
    if (reader.Read() != TxprjReader::Ok) return std::nullopt;
    std::vector<std::string> files;
    const TxprjData& data = reader.GetData();
    if (const TxprjAlgo* algo = data.GetAlgo()) files.push_back(algo->GetFilename());
    for (auto device = data.GetDeviceMgr().GetDevicesBegin(); device != data.GetDeviceMgr().GetDevicesEnd(); ++device)
        files.push_back(device->GetFilename());
    return files;
}

// One cache of project reads for the process, made on first call; GetFileList gives it the project
// path and a lambda that reads the project.
ifileReadCache<ProgrammingFiles>& ProgrammingProjects()
{
    static ifileReadCache<ProgrammingFiles> projects;
    return projects;
}

// The text after the last dot of a name's title.
std::string ExtensionOfName(const std::string& name)
{
    // Both slash kinds count as separators, so a dot inside a folder name is never taken for the
    // extension.
    const std::size_t separator = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    // E.g. "out.v2/top" has its dot before the separator and gives "", "a/b.stp" gives "stp", and
    // both "top" and "top." give "".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return std::string();
    return name.substr(dot + 1);
}

}  // namespace

// --- inputs ------------------------------------------------------------------------------------------------

boost::shared_ptr<IfileObjectEx> IfilePredecessorMultipleFiles::Resolve(Inputs::value_type& input)
{
    return IfileGetAndUpdateFileObject(input);
}

// An out-of-date single predecessor from the base rule comes first; then the first input, in list
// order, that resolves and is imodelFileOutOfDate; otherwise null.
boost::shared_ptr<IfileObjectEx> IfilePredecessorMultipleFiles::GetOutOfDatePredecessor() const
{
    if (boost::shared_ptr<IfileObjectEx> predecessor = IfilePredecessorObject::GetOutOfDatePredecessor())
        return predecessor;
    // Inputs that don't resolve are passed over.
    for (Inputs::value_type& input : m_inputs)
        if (const boost::shared_ptr<IfileObjectEx> file = Resolve(input))
            if (file->GetFileState() == imodelFileOutOfDate) return file;
    return nullptr;
}

// Schematic (zorpaFT_SCH) files are judged by use in the module's hierarchy; any other file counts
// only when it equals a listed input.
bool IfilePredecessorMultipleFiles::IsDependingOfFile(const IfileObject& file) const
{
    if (file.GetFileSpecificType() == zorpaFT_SCH) return IfilePredecessorObject::IsDependingOfFile(file);
    return std::any_of(m_inputs.begin(), m_inputs.end(),
                       [&file](const Inputs::value_type& input) { return input.first == file; });
}

std::string IfilePredecessorMultipleFiles::GetDebugLine(const char* separator) const
{
    std::string line = IfilePredecessorObjectFlowFileNameParent::GetDebugLine(separator);
    // Inputs are listed only when no single predecessor resolves and the list is non-empty.
    if (GetPredecessorFile() || m_inputs.empty()) return line;
    // With separator "; " and inputs a and b the tail reads "; Input Files:; a; b"; a null
    // separator runs the parts together.
    const std::string between = separator ? separator : "";
    line += between + "Input Files:";
    for (const Inputs::value_type& input : m_inputs) line += between + input.first.GetInternalFileName().GetString();
    return line;
}

// True as soon as one input, standing as the predecessor, matches the whole path; false without a
// flow for the module or without inputs.
bool IfilePredecessorMultipleFiles::HasPredecessorsInList(const Path& path, ImodelModule* module,
                                                          ImodelRevContext* revision) const
{
    const IprocessFlow* flow = ProcessManager().GetFlowForModule(module);
    if (!flow) return false;
    // Each input in turn stands as the predecessor.
    for (const Inputs::value_type& input : m_inputs) {
        // IsPredecessorAt resolves the input through this node and rejects every file when the
        // node is null.
        const IprocessFileObject* node = flow->GetFileObject(input.first.GetFileSpecificType());
        const auto isPredecessor = [&](const IfileObject& file) { return IsPredecessorAt(input.first, node, file); };
        if (MatchPath(path, module, revision, isPredecessor)) return true;
    }
    return false;
}

// The list is rebuilt from scratch each time; the display is refreshed only on request.
void IfilePredecessorMultipleFiles::UpdateFileMembers(bool updateDisplay)
{
    DeleteFileMembers();
    GetFileList(m_inputs);
    if (updateDisplay) DoUpdateDisplay();
}

// Also clears the single predecessor and its node, so GetPredecessorFile gives null until a
// subclass chooses one again.
void IfilePredecessorMultipleFiles::DeleteFileMembers()
{
    m_inputs.clear();
    m_predecessor.reset();
    m_predecessorNode = nullptr;
}

// --- the place-and-route database ------------------------------------------------------------------------

IfilePredecessorObjectAdb::IfilePredecessorObjectAdb(IfileObjectEx* owner, const IprocessFileObject& node)
    : IfilePredecessorMultipleFiles(owner, &node)
{
    // Fills the inputs, design name and chosen predecessor with no display refresh.
    UpdateFileMembers(false);
}

// The base copy brings the chosen predecessor and its node; the Pallador tool is not asked again.
IfilePredecessorObjectAdb::IfilePredecessorObjectAdb(const IfilePredecessorObjectAdb& other, IfileObjectEx* owner)
    : IfilePredecessorMultipleFiles(other, owner), m_designName(other.m_designName)
{
    m_inputs = other.m_inputs;
}

std::unique_ptr<IfilePredecessorObject> IfilePredecessorObjectAdb::Clone(IfileObjectEx* owner) const
{
    return std::make_unique<IfilePredecessorObjectAdb>(*this, owner);
}

// Types that feed the database node directly, leaving out HDL and sources at synthesis or
// physical-synthesis constraint level. Built once into a static; an empty result is not kept, so
// the next call asks the process manager again.
std::vector<zorpaFileManagerTypes> IfilePredecessorObjectAdb::GetAllAdbInputTypes()
{
    static std::vector<zorpaFileManagerTypes> types;
    if (!types.empty()) return types;
    const IprocessFileObject* databases = ProcessManager().GetFileObject(zorpaFT_ADB, nullptr);
    if (!databases) return types;
    std::vector<IprocessFileObject*> sources;
    databases->GetAllFilesDirectlyPrecedingYou(sources);
    for (const IprocessFileObject* source : sources) {
        const imodelConstraintFlowType level = source->GetOptionalConstraintFileLevel();
        if (source->GetFileType() != zorpaFT_HDL && level != imodelConstraintFlowSynthesis &&
            level != imodelConstraintFlowPhysicalSynthesis)
            types.push_back(source->GetFileType());
    }
    return types;
}

// The first input, in the tool's order, whose type is in GetAllAdbInputTypes becomes the single
// predecessor, with that type's node looked up without a module; with no such input the inputs
// stay but there is no predecessor.
void IfilePredecessorObjectAdb::UpdateFileMembers(bool updateDisplay)
{
    DeleteFileMembers();
    GetFileList(m_inputs);
    const std::vector<zorpaFileManagerTypes> types = GetAllAdbInputTypes();
    for (const Inputs::value_type& input : m_inputs) {
        const zorpaFileManagerTypes type = input.first.GetFileSpecificType();
        if (std::find(types.begin(), types.end(), type) == types.end()) continue;
        m_predecessor = input.first;
        m_predecessorNode = ProcessManager().GetFileObject(type, nullptr);
        break;
    }
    if (updateDisplay) DoUpdateDisplay();
}

void IfilePredecessorObjectAdb::DeleteFileMembers()
{
    IfilePredecessorMultipleFiles::DeleteFileMembers();
    m_designName.clear();
}

// Appends, without clearing, the files the Pallador tool gives for the owner, each with an empty
// weak_ptr, and lets the tool set m_designName; false with no owner or no tool.
bool IfilePredecessorObjectAdb::GetFileList(Inputs& inputs)
{
    if (!GetOwner()) return false;
    ItoolPallador* pallador = Imodel::GetInstance().GetPalladorTool();
    if (!pallador) return false;
    std::deque<IfileObject> files;
    const bool read = pallador->GetDatabaseInputFiles(*GetOwner(), files, m_designName);
    for (const IfileObject& file : files) inputs.emplace_back(file, boost::weak_ptr<IfileObjectEx>());
    return read;
}

// A zorpaFT_IDE_PLD file titled top in /proj names /proj/top.adb (with / as directory character);
// only when that is this database, by ImodelIsSameFileName, is the record rebuilt and redrawn.
void IfilePredecessorObjectAdb::FileChanged(const IfileObject& file)
{
    if (file.GetFileSpecificType() != zorpaFT_IDE_PLD || !GetOwner()) return;
    // The file-list file beside this database.
    const std::string database =
        file.GetFileLocation().GetString() + SysGetDirChar() + file.GetFileTitleNoExt() + "." + "adb";
    if (!ImodelIsSameFileName(database, GetOwner()->GetFullFileName())) return;
    DeleteFileMembers();
    UpdateFileMembers(true);
}

std::string IfilePredecessorObjectAdb::GetUsingString() const
{
    const boost::shared_ptr<IfileObjectEx> predecessor = GetPredecessorFile();
    return predecessor ? "using " + predecessor->GetRelativeDisplayFileName() : std::string();
}

std::string IfilePredecessorObjectAdb::GetDebugLine(const char* separator) const
{
    return IfilePredecessorMultipleFiles::GetDebugLine(separator) + (separator ? separator : "") +
           "Design Name: " + (m_designName.empty() ? "(unknown)" : m_designName);
}

// The id found upstream comes first; only an empty name is taken from the design name the tool
// gave.
VyIfaces::ComponentID IfilePredecessorObjectAdb::GetComponentID() const
{
    VyIfaces::ComponentID id = IfilePredecessorMultipleFiles::GetComponentID();
    if (id.name.empty() && !m_designName.empty()) id.name = m_designName;
    return id;
}

// --- the programming project -------------------------------------------------------------------------------

IfilePredecessorObjectTorvixProject::IfilePredecessorObjectTorvixProject(IfileObjectEx* owner,
                                                                         const IprocessFileObject& node)
    : IfilePredecessorMultipleFiles(owner, &node)
{
    // No single predecessor is chosen, so GetPredecessorFile stays null and the input list alone
    // stands for the predecessors.
    DeleteFileMembers();
    GetFileList(m_inputs);
}

IfilePredecessorObjectTorvixProject::IfilePredecessorObjectTorvixProject(
    const IfilePredecessorObjectTorvixProject& other, IfileObjectEx* owner)
    : IfilePredecessorMultipleFiles(other, owner)
{
    m_inputs = other.m_inputs;
}

std::unique_ptr<IfilePredecessorObject> IfilePredecessorObjectTorvixProject::Clone(IfileObjectEx* owner) const
{
    return std::make_unique<IfilePredecessorObjectTorvixProject>(*this, owner);
}

// Empty when the flow given for no module, or its ideTORVIX tool, is missing.
std::vector<IprocessFileObject*> IfilePredecessorObjectTorvixProject::GetTorvixInputTypes()
{
    // Asked of the flow every time: the nodes live as long as their flow.
    std::vector<IprocessFileObject*> nodes;
    const IprocessFlow* flow = ProcessManager().GetFlowForModule(nullptr);
    const IprocessToolObject* programming = flow ? flow->GetToolObject(ideTORVIX) : nullptr;
    if (programming) programming->AddInputFiles(&nodes);
    return nodes;
}

// Keeps each named file whose extension matches an input node's, typed by the first such node, and
// equal files only once. False only with no owner or an unreadable project; a readable one may
// still give an empty list.
bool IfilePredecessorObjectTorvixProject::GetFileList(Inputs& inputs)
{
    inputs.clear();
    if (!GetOwner()) return false;
    const std::string path = GetOwner()->GetFullFileName();
    const ProgrammingFiles files = ProgrammingProjects().Get(path, [&path] { return ReadProgrammingProject(path); });
    if (!files) return false;
    const std::vector<IprocessFileObject*> nodes = GetTorvixInputTypes();
    for (const std::string& name : *files) {
        if (name.empty()) continue;
        // A programming file of an input node's extension, once.
        const std::string extension = ExtensionOfName(name);
        // E.g. with nodes for x and y, the names a.x, b.z and a.x give one entry, a.x typed by the
        // x node; b.z has no node.
        const auto node = std::find_if(nodes.begin(), nodes.end(), [&extension](const IprocessFileObject* candidate) {
            return ImodelIsSameFileName(extension, candidate->GetExt());
        });
        if (node == nodes.end()) continue;
        const IfileObject file(name, (*node)->GetFileType(), ImodelFMFull, true, true);
        const bool listed = std::any_of(inputs.begin(), inputs.end(),
                                        [&file](const Inputs::value_type& input) { return input.first == file; });
        if (!listed) inputs.emplace_back(file, boost::weak_ptr<IfileObjectEx>());
    }
    return true;
}

// True when any input's own record is of the module; inputs without a resolved file or a record
// are passed over.
bool IfilePredecessorObjectTorvixProject::IsSameModule(ImodelModule* module) const
{
    for (Inputs::value_type& input : m_inputs) {
        const boost::shared_ptr<IfileObjectEx> file = Resolve(input);
        const IfilePredecessorObject* record = file ? file->GetPredecessorObject() : nullptr;
        if (record && record->IsSameModule(module)) return true;
    }
    return false;
}

// Searches every input instead of a single predecessor.
bool IfilePredecessorObjectTorvixProject::HasPredecessors(const Path& path, ImodelModule* module,
                                                          ImodelRevContext* revision) const
{
    return HasPredecessorsInList(path, module, revision);
}

std::string IfilePredecessorObjectTorvixProject::GetUsingString() const
{
    // Two or more inputs read "chain mode"; none gives an empty string.
    if (m_inputs.size() > 1) return "chain mode";
    if (m_inputs.empty()) return std::string();
    return "using " + m_inputs.front().first.GetDisplayFileName().GetString();
}
