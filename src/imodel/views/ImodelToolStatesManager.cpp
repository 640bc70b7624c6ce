/*
 * Keeps, per unit revision, the state of each flow tool's result. A tool has one general record,
 * or also one record per file while the user may choose a step's file. A process-wide atomic Total
 * counts records that hold a result, in every manager. Each path that adds, drops, copies or
 * changes records adjusts Total, through Held and Recount or directly in SetObjectToolState. A
 * global index from file names to managers lets removals and renames reach only the managers
 * holding that file, and it is updated in step with m_objects. The static entry points wait for
 * the reclaimer thread before reading Total or the index.
 */
#include "imodel/views/ImodelToolStatesManager.h"

#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/views/ImodelRevContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessToolObject.h"
#include "src/imodel/design/imodelReclaimer.h"
#include "src/imodel/views/imodelContextNotify.h"
#include "src/imodel/views/imodelFileNameIndex.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <atomic>

namespace {

// keyword is reused: it holds the tool name first, then the state name; the file part is added
// only for a per-file record.
void TraceNewToolState(const ImodelContextToolStatesManager::ImodelContextToolStatesObject& object,
                       imodelToolState state, const ImodelRevContextImpl& rev)
{
    std::string line = "Process Engine: New State Of ";
    std::string keyword;
    ImodelWriteToolNameString(object.GetKind(), keyword);
    line += keyword + " Tool for " + rev.GetName();
    if (const IfileObject* file = object.GetFile()) line += "(" + file->GetFullFileName().GetString() + ")";
    ImodelWriteToolStateString(state, keyword);
    line += " : " + keyword;
    SysDebugPrintf("%s\n", line.c_str());
}

// Revisions of units that went may be deleted on the reclaimer's thread.
std::atomic<std::size_t>& Total()
{
    static std::atomic<std::size_t> total{0};
    return total;
}

// The managers holding a record of a file, by the file's name. Made once
// and never deleted: managers may outlive the statics of this file at the
// process's end.
imodelFileNameIndex<ImodelContextToolStatesManager>& TheToolStatesIndex()
{
    static auto* const index = new imodelFileNameIndex<ImodelContextToolStatesManager>;
    return *index;
}

// The files let go while the project did not hold them, whose records wait
// for the next save (the model is changed on one thread).
std::vector<IfileObject>& FilesNotHeld()
{
    static std::vector<IfileObject> files;
    return files;
}

// Per-file records exist only while the user may choose the file of a step.
bool IsPerFile(const boost::shared_ptr<IfileObjectEx>& file) { return file && ImodelUserCanSelectFlowFileToUse(); }

}  // namespace

ImodelContextToolStatesManager::ImodelContextToolStatesManager(const ImodelContextToolStatesManager& other)
    : m_objects(other.m_objects)
{
    // The copy starts from nothing, so Recount with empty Counts adds all of its results to Total;
    // its file records are then indexed under this manager.
    Recount(Counts());
    IndexAll();
}

ImodelContextToolStatesManager& ImodelContextToolStatesManager::operator=(const ImodelContextToolStatesManager& other)
{
    if (this == &other) return *this;
    // Counts are taken and entries unindexed before m_objects is replaced, because both refer to
    // the old records; Recount then adds the new results and subtracts the old.
    const Counts before = Held();
    UnindexAll();
    m_objects = other.m_objects;
    Recount(before);
    IndexAll();
    return *this;
}

ImodelContextToolStatesManager::~ImodelContextToolStatesManager()
{
    const Counts held = Held();
    // The results of a manager that goes leave Total, and its index entries are removed so the
    // index holds no pointer to it.
    Total() -= held.results;
    UnindexAll();
}

std::size_t ImodelContextToolStatesManager::ResultsHeld()
{
    // Units handed over hold their results until they are deleted.
    imodelTheReclaimer().Wait();
    return Total();
}

ImodelContextToolStatesManager::Counts ImodelContextToolStatesManager::Held() const
{
    Counts held;
    for (const ImodelContextToolStatesObject& object : m_objects) {
        // Only records with a result count; a record at StateNoResult adds nothing.
        if (object.GetState() != StateNoResult) ++held.results;
    }
    return held;
}

void ImodelContextToolStatesManager::Recount(Counts before) const
{
    const Counts after = Held();
    // Example: 3 results before and 1 after adds 1 and subtracts 3, a net change of -2 to Total.
    Total() += after.results;
    Total() -= before.results;
}

void ImodelContextToolStatesManager::SetObjectToolState(ImodelFunctionType kind,
                                                        const boost::shared_ptr<IfileObjectEx>& file,
                                                        imodelToolState state, ImodelRevContextImpl* rev)
{
    // Only a state other than StateNoResult may make a record; clearing a record that does not
    // exist does nothing.
    if (ImodelContextToolStatesObject* object = GetObject(kind, file, state != StateNoResult))
        SetObjectToolState(*object, state, rev);
}

boost::shared_ptr<IfileObjectEx> ImodelContextToolStatesManager::GetActiveFile(IprocessToolObject* tool,
                                                                               ImodelModule* module,
                                                                               ImodelRevContextImpl* revision)
{
    // No specific file, null, when the tool is null, when per-file choice is off, or when the tool
    // has no file selection type.
    if (!tool || !ImodelUserCanSelectFlowFileToUse()) return nullptr;
    const zorpaFileManagerTypes type = tool->GetFileSelectionType(true);
    if (type == zorpaFT_UNKNOWN) return nullptr;
    return IprocessGetCurrentFile(module, revision, type, true, false);
}

void ImodelContextToolStatesManager::SetAllObjectsToolState(ImodelFunctionType kind, imodelToolState state,
                                                            ImodelRevContextImpl* rev)
{
    // The flow asks this for a result it could not tie to one file; a record
    // that does not exist yet has no file to be made for.
    if (state != StateNoResult)
        SysDebugPrintf("ERROR: Unsupported case in ImodelContextToolStatesManager::GetObjects\n");
    // Each record of the kind, general and per-file alike, takes the state; no record is made
    // here.
    for (ImodelContextToolStatesObject& object : m_objects)
        if (object.GetKind() == kind) SetObjectToolState(object, state, rev);
}

imodelToolState ImodelContextToolStatesManager::GetObjectToolState(ImodelFunctionType kind,
                                                                   const boost::shared_ptr<IfileObjectEx>& file) const
{
    const ImodelContextToolStatesObject* object = Lookup(kind, file);
    // A missing record reads as StateNoResult.
    return object ? object->GetState() : StateNoResult;
}

bool ImodelContextToolStatesManager::IsInDefaultState() const
{
    // True also for a manager with no records.
    return std::all_of(m_objects.begin(), m_objects.end(),
                       [](const ImodelContextToolStatesObject& object) { return object.GetState() == StateNoResult; });
}

void ImodelContextToolStatesManager::NotifyFileRemoved(const boost::shared_ptr<IfileObjectEx>& file)
{
    if (file) DropFile(*file);
}

void ImodelContextToolStatesManager::DropFile(const IfileObject& file)
{
    const Counts before = Held();
    // Each erased record's file is unindexed inside the predicate, so the index loses exactly the
    // entries of the records removed; Recount then subtracts their results.
    std::erase_if(m_objects, [this, &file](const ImodelContextToolStatesObject& object) {
        if (!object.GetFile() || !(*object.GetFile() == file)) return false;
        Unindexed(*object.GetFile());
        return true;
    });
    Recount(before);
}

void ImodelContextToolStatesManager::FileLeftProject(const IfileObject& file)
{
    // The index check comes first so that the wait on the reclaimer is skipped when no manager
    // holds the file.
    if (!TheToolStatesIndex().Any(file)) return;
    // Units handed over are deleted before their records are looked at.
    imodelTheReclaimer().Wait();
    for (ImodelContextToolStatesManager* manager : TheToolStatesIndex().Holding(file)) manager->DropFile(file);
}

void ImodelContextToolStatesManager::RenameFile(const IfileObject& from, const IfileObject& to)
{
    for (ImodelContextToolStatesObject& object : m_objects) {
        const IfileObject* file = object.GetFile();
        if (!file || !(*file == from)) continue;
        Unindexed(*file);
        // The record's own type stays: only the name follows.
        IfileObject renamed = *file;
        // Only the internal name changes; the file type and other settings of the copy stay.
        renamed.SetFileName(to.GetInternalFileName(), ImodelFMInternal, false);
        object.SetFile(renamed);
        // The index entry moves from the old name to the new one, in step with the record.
        Indexed(renamed);
    }
}

void ImodelContextToolStatesManager::FileRenamed(const IfileObject& from, const IfileObject& to)
{
    if (!TheToolStatesIndex().Any(from)) return;
    imodelTheReclaimer().Wait();
    for (ImodelContextToolStatesManager* manager : TheToolStatesIndex().Holding(from)) manager->RenameFile(from, to);
}

void ImodelContextToolStatesManager::FileNotHeld(const IfileObject& file)
{
    // Only files some manager records are queued; the same file may be queued twice.
    if (TheToolStatesIndex().Any(file)) FilesNotHeld().push_back(file);
}

void ImodelContextToolStatesManager::ForgetFilesNotBack()
{
    // The list is taken and cleared first: a moved-from vector is valid but not guaranteed empty.
    const std::vector<IfileObject> files = std::move(FilesNotHeld());
    FilesNotHeld().clear();
    // A file the project holds again keeps its records; the others are dropped from every manager.
    for (const IfileObject& file : files)
        if (!IfileManagerGetRealObject(file, false)) FileLeftProject(file);
}

void ImodelContextToolStatesManager::Indexed(const IfileObject& file) { TheToolStatesIndex().Add(this, file); }

void ImodelContextToolStatesManager::Unindexed(const IfileObject& file) { TheToolStatesIndex().Remove(this, file); }

void ImodelContextToolStatesManager::IndexAll()
{
    for (const ImodelContextToolStatesObject& object : m_objects)
        if (const IfileObject* file = object.GetFile()) Indexed(*file);
}

void ImodelContextToolStatesManager::UnindexAll()
{
    for (const ImodelContextToolStatesObject& object : m_objects)
        if (const IfileObject* file = object.GetFile()) Unindexed(*file);
}

const ImodelContextToolStatesManager::ImodelContextToolStatesObject*
ImodelContextToolStatesManager::FindObject(ImodelFunctionType kind, const IfileObject* file) const
{
    const auto found =
        std::find_if(m_objects.begin(), m_objects.end(), [&](const ImodelContextToolStatesObject& object) {
            if (object.GetKind() != kind) return false;
            // With a file, a record matches only by an equal file; without one, only the general
            // record, which has no file, matches.
            return file ? object.GetFile() && *object.GetFile() == *file : !object.GetFile();
        });
    return found == m_objects.end() ? nullptr : &*found;
}

const ImodelContextToolStatesManager::ImodelContextToolStatesObject*
ImodelContextToolStatesManager::Lookup(ImodelFunctionType kind, const boost::shared_ptr<IfileObjectEx>& file) const
{
    const bool perFile = IsPerFile(file);
    // Example: a project file with no record of its own reads the tool's general record; a file
    // outside the project gets no fallback and reads as no result.
    if (const ImodelContextToolStatesObject* object = FindObject(kind, perFile ? file.get() : nullptr)) return object;
    // A project file without a record of its own shares the tool's general
    // record.
    return perFile && file->IsFileInProject() ? FindObject(kind, nullptr) : nullptr;
}

ImodelContextToolStatesManager::ImodelContextToolStatesObject*
ImodelContextToolStatesManager::GetObject(ImodelFunctionType kind, const boost::shared_ptr<IfileObjectEx>& file,
                                          bool create)
{
    // A look-up never makes a record: only a state worth keeping does.
    if (!create) return const_cast<ImodelContextToolStatesObject*>(Lookup(kind, file));
    const bool perFile = IsPerFile(file);
    const ImodelContextToolStatesObject* found = FindObject(kind, perFile ? file.get() : nullptr);
    if (found) return const_cast<ImodelContextToolStatesObject*>(found);
    if (perFile) {
        // A new record starts at StateNoResult, so SetObjectToolState counts it into Total only
        // when it takes a result.
        m_objects.emplace_back(kind, static_cast<const IfileObject&>(*file), StateNoResult);
        Indexed(*file);
    } else {
        m_objects.emplace_back(kind, StateNoResult);
    }
    return &m_objects.back();
}

void ImodelContextToolStatesManager::SetObjectToolState(ImodelContextToolStatesObject& object, imodelToolState state,
                                                        ImodelRevContextImpl* rev)
{
    // An unchanged state leaves the trace, the save mark and the notification out.
    if (object.GetState() == state) return;
    if (rev && imodelContextIsDebugState()) TraceNewToolState(object, state, *rev);
    // Example: StateNoResult to a result adds 1; a result back to StateNoResult subtracts 1; one
    // result to another leaves Total as it is.
    if (object.GetState() == StateNoResult) ++Total();
    if (state == StateNoResult) --Total();
    object.SetState(state);
    // Any change marks the project for saving; the process manager hears of it only when a
    // revision is given.
    imodelContextMarkNeedSave();
    if (rev) imodelContextProcessManager().ToolStateOfRevisionChanged(object.GetKind(), rev);
}
