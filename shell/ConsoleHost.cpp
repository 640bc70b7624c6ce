#include "ConsoleHost.h"

#include "ConsoleIpMgrCallback.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/project/IcmdCloseProject.h"
#include "icmd/project/IcmdOpenProject.h"
#include "iconvert/Iconvert.h"
#include "ievent/IeventClasses.h"
#include "ifile/IfileExtendedInfoManager.h"
#include "ifile/IfileFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "ifile/IfileSeenStatuses.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelCopyDirTool.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/ImodelProcess.h"
#include "imodel/names/imodelUtl.h"
#include "itimer/ItimerManager.h"

#include <foundation/AcmdManager.h>
#include <foundation/Def.h>
#include <foundation/Mdb.h>
#include <foundation/Sys.h>
#include <kemlet/KemletContentIf.h>
#include <kemlet/KemletIde_pldFileManagerIf.h>
#include <tcl.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// The system's reason for the step `what` on `path` that failed with `code`
// (the errno the failed call set, taken before any other call).
std::string ReasonOf(const char* what, const std::string& path, int code)
{
    return std::string(what) + " " + path + ": " + std::strerror(code);
}

// The copies of a folder copy, made durable together (SysCopyBatch): one
// flush of the disk for thousands of files rather than two each.
struct FolderCopies {
    struct Copy {
        std::string from;
        SysPlace to;
        bool readOnly;
    };
    SysCopyBatch batch;
    std::vector<Copy> waiting;

    // Puts the copies waiting in place; false, once the first copy that
    // failed is reported with its reason, when one did.
    bool Commit()
    {
        std::vector<std::string> errors;
        const std::vector<int> results = batch.Commit(&errors);
        std::vector<Copy> done = std::move(waiting);
        waiting.clear();
        for (std::size_t i = 0; i < done.size(); ++i) {
            const Copy& copy = done[i];
            std::string reason = i < errors.size() ? errors[i] : std::string();
            if (i < results.size() && results[i] == 0) {
                if (!copy.readOnly || SysSetReadOnlyAttr(copy.to, true) == 0) continue;
                reason = ReasonOf("Cannot make read-only", copy.to.Path(), errno);
            }
            ImodelSayNotCopied(copy.from, copy.to.Path(), reason);
            return false;
        }
        return true;
    }
};

// A folder copy under way. Both folders are places: the source beneath the
// project's folder, read through its handle wherever the folder went (a
// project renamed while the shell holds it is read where it went); the
// target beneath the folder the copy fills.
struct FolderWalk {
    ImodelCopyDirTool& tool;
    // The target of the whole copy: never entered, so that a copy into a
    // folder below its source does not copy itself again and again.
    SysFileIdentity root;
    // The folders entered so far, the source's included: a folder that a
    // link inside leads back to is copied once.
    std::set<SysFileIdentity> entered;
    FolderCopies copies;
};

// Copies the files and sub-folders of the folder `source` (the tool's
// source folder) to where the tool says, the sub-folders one level at a
// time. A symbolic link that leads out of the project's folder, or nowhere,
// is copied as a link (as an archive stores it), a file's or a folder's
// alike: what it leads to is never read. One that stays inside is read
// through, as its file or folder. A name no project could name again (a
// "\", a line break) is passed over and said: the tool names its copy by
// the text of the name.
bool CopyFolderLevel(FolderWalk& walk, const SysPlace& source)
{
    ImodelCopyDirTool& tool = walk.tool;
    const std::string from = tool.GetSourceFolder().GetString();
    const std::string target = tool.GetTargetFolder().GetString();
    const std::string filter = tool.GetFilter().empty() ? "*" : tool.GetFilter();
    std::vector<SysPlaceEntry> entries;
    if (!SysListPlace(source, entries)) {
        const int code = errno;
        ImodelSayNotCopied(from, target, ReasonOf("Cannot read", from, code));
        return false;
    }
    const SysPlace targetPlace = SysPlaceOf(target);
    if (!UtlValidateOrCreateFolder(targetPlace)) {
        const std::string reason = targetPlace.Made()
                                       ? ReasonOf("Cannot make the folder", target, errno)
                                       : "Cannot make the folder " + target + ": " + targetPlace.Refusal();
        ImodelDisplayUNABLE_TO_CREATE_DIR_MSG(target.c_str());
        ImodelDisplaySAVE_FAILED_REASON_MSG(reason.c_str());
        return false;
    }
    if (walk.root == SysFileIdentity()) SysReaches(targetPlace, nullptr, &walk.root);
    // Adds the copy of `path` (at `place`) to `to`; false once said when it
    // cannot be made.
    const auto add = [&walk](const std::string& path, const SysPlace& place, const std::string& to, bool readOnly) {
        std::string error;
        const SysPlace toPlace = SysPlaceOf(to);
        if (walk.copies.batch.Add(place, toPlace, SysSourceLink::Carry, &error) != 0) {
            ImodelSayNotCopied(path, to, error);
            return false;
        }
        walk.copies.waiting.push_back({path, toPlace, readOnly});
        return !walk.copies.batch.IsFull() || walk.copies.Commit();
    };
    for (const SysPlaceEntry& entry : entries) {
        const std::string path = from + SysGetDirChar() + entry.name;
        std::string why;
        if (!SysIsCarriedName(entry.name, &why)) {
            ImodelDisplayNAME_NOT_CARRIED_MSG(entry.name.c_str(), from.c_str(), why.c_str());
            continue;
        }
        const SysPlace place = source.Child(entry.name);
        const bool link = SysIsSymbolicLink(entry.own);
        // What a link leads to, when it stays inside; carried otherwise.
        SysStatInfo info = entry.own;
        SysFileIdentity identity;
        const bool carried = link && !SysReaches(place, &info, &identity);
        if (SysIsDirectory(info)) {
            if (!link) SysReaches(place, nullptr, &identity);
            ImodelFileName folderTarget;
            if (carried) {
                if (tool.NeedToCopyFolder(path, folderTarget) && !add(path, place, folderTarget.GetString(), false))
                    return false;
                continue;
            }
            if (identity == walk.root || walk.entered.count(identity) != 0 ||
                !tool.NeedToCopyFolder(path, folderTarget))
                continue;
            walk.entered.insert(identity);
            tool.ChangeFoldersForRecurseCall(path, folderTarget);
            const bool copied = CopyFolderLevel(walk, place);
            tool.ChangeFoldersForRecurseCall(from, target);
            if (!copied) return false;
        } else if (WcmMatch(filter.c_str(), entry.name.c_str())) {
            ImodelFileName fileTarget;
            bool readOnly = false;
            if (!tool.NeedToCopyFile(path, fileTarget, readOnly)) continue;
            // A named pipe, a socket or a device has no bytes to copy (a
            // pipe would wait for a writer): said, and passed.
            if (!carried && !SysIsRegularFile(info)) {
                ImodelDisplaySAVE_AS_NOT_REGULAR_MSG(path.c_str());
                continue;
            }
            // The file lands in the folder the tool named, made when missing
            // (this level's target was made above).
            const std::string& to = fileTarget.GetString();
            const std::string where = to.substr(0, to.rfind(SysGetDirChar()));
            if (!where.empty() && where != target && !UtlValidateOrCreateFolder(SysPlaceOf(where))) {
                const int code = errno;
                ImodelSayNotCopied(path, to, ReasonOf("Cannot make the folder", where, code));
                return false;
            }
            // A link carried has no permissions of its own to change.
            if (!add(path, place, to, readOnly && !carried)) return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// Whether the shell's host was made, and with it the model it hosts.
bool g_hostMade = false;

}  // namespace

ConsoleHost::ConsoleHost() : m_ipCallback(boost::make_shared<ConsoleIpMgrCallback>()) { g_hostMade = true; }

ConsoleHost::~ConsoleHost()
{
    Imodel& model = Imodel::GetInstance();
    if (Imodel::IsAlive(&model) && model.GetHost() == this) model.SetHost(nullptr);
}

ConsoleHost& ConsoleHost::GetInstance()
{
    static ConsoleHost host;
    return host;
}

boost::shared_ptr<IIpMgrCallback> ConsoleHost::GetIpMgrCallback() { return m_ipCallback; }

// Copies the tool's source folder to its target, asking the tool about each
// folder before entering it and about each file the filter lets through.
// What is no regular file (a named pipe, a socket, a device) is said and
// passed. The first folder or file that cannot be read, made or copied is
// reported with the system's reason and ends the copy with false. Both
// folders lie beneath folders the system holds (the project's, the copy's
// target): anything else is refused. A source folder removed from the disk
// while the shell held it has nothing left to copy.
bool ConsoleHost::CopyFolder(ImodelCopyDirTool& tool, bool)
{
    const std::string from = tool.GetSourceFolder().GetString();
    const SysPlace source = SysPlaceOf(from);
    if (!source.Made()) {
        ImodelSayNotCopied(from, tool.GetTargetFolder().GetString(), "Cannot read " + from + ": " + source.Refusal());
        return false;
    }
    FolderWalk walk{tool, {}, {}, {}};
    SysFileIdentity identity;
    if (SysReaches(source, nullptr, &identity)) walk.entered.insert(identity);
    // Copies not committed go with the batch when the copy fails.
    return CopyFolderLevel(walk, source) && walk.copies.Commit();
}

// Folder listings fill project-file values, which come with the
// project-files work; until then nothing is listed.
namespace {

// The entries of a folder whose names match the pattern's last component
// (wildcards, case ignored), in name order: files, and folders when asked.
template <class File>
void ListMatching(const ImodelFileName& pattern, zorpaFileManagerTypes type, std::deque<File>& files,
                  std::vector<std::string>* names, bool includeFolders)
{
    std::string text = pattern.GetString();
    UtlSetValidSeparator(text);
    const std::size_t slash = text.rfind(SysGetDirChar());
    const std::string folder = slash == std::string::npos ? std::string(".") : text.substr(0, slash);
    const std::string wildcard = slash == std::string::npos ? text : text.substr(slash + 1);
    std::vector<std::string> entries;
    if (!SysListFolder(folder.empty() ? std::string(1, SysGetDirChar()) : folder, entries)) return;
    for (const std::string& name : entries) {
        if (!WcmMatch(wildcard.c_str(), name.c_str())) continue;
        // The entries become the project's names: one that the project could
        // not name again as this one name (a "\\" would separate) is said
        // and passed over.
        std::string why;
        if (!SysIsCarriedName(name, &why)) {
            ImodelDisplayNAME_NOT_CARRIED_MSG(name.c_str(), folder.c_str(), why.c_str());
            continue;
        }
        const std::string path = folder + SysGetDirChar() + name;
        SysStatInfo info;
        if (SysPathStat(path, &info) != 0) continue;
        if (SysIsDirectory(info) && !includeFolders) continue;
        IfileObject file(path, type, ImodelFMFull, true, true);
        if constexpr (std::is_same_v<File, IfileObject>) {
            files.push_back(std::move(file));
        } else {
            files.push_back(IfileObjectEx(file, false));
        }
        if (names) names->push_back(name);
    }
}

}  // namespace

void ConsoleHost::ListFolder(const ImodelFileName& pattern, int, zorpaFileManagerTypes type,
                             std::deque<IfileObject>& files, std::vector<std::string>* names, bool includeFolders)
{
    ListMatching(pattern, type, files, names, includeFolders);
}

void ConsoleHost::ListFolder(const ImodelFileName& pattern, int, zorpaFileManagerTypes type,
                             std::deque<IfileObjectEx>& files, std::vector<std::string>* names, bool includeFolders)
{
    ListMatching(pattern, type, files, names, includeFolders);
}

// A place-and-route list written before it named the project's files
// relative to its own folder names them in full, in the folder the project
// was saved in: a copied or moved project would build from the original's
// netlist and constraints. Such names are carried over to the project's
// folder, in their order, and the list's cache entry is read again. Lists
// that name the project's files relatively hold no such name and are left
// as they are.
void ConsoleHost::ProjectLocationChanged(const ImodelFileName& oldFolder, const ImodelFileName&)
{
    Imodel& model = Imodel::GetInstance();
    const ImodelDesignManager* design = model.GetDesignManager();
    if (!design) return;
    const std::string from = UtlResolveDots(oldFolder.GetString());
    const std::string to = design->GetProjectFolder().GetString();
    if (from.empty() || to.empty() || UtlIsSameFileName(from, to)) return;
    const auto moved = [&](const std::string& name) { return ImodelNameMovedToFolder(name, from, to); };
    const std::string views = to + SysGetDirChar() + "pallador";
    std::vector<std::string> viewNames;
    if (!SysListFolder(views, viewNames)) return;
    std::sort(viewNames.begin(), viewNames.end());
    for (const std::string& view : viewNames) {
        const std::string folder = views + SysGetDirChar() + view;
        std::vector<std::string> names;
        if (!UtlDoesPathExist(folder) || !SysListFolder(folder, names)) continue;
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::size_t dot = name.rfind('.');
            if (dot == std::string::npos || !UtlIsSameFileName(name.substr(dot), ".ide_pld")) continue;
            const std::string database = folder + SysGetDirChar() + name.substr(0, dot) + ".adb";
            KemletContentIf content;
            if (!KemletIde_pldFileManagerIf(database, KemletWriterProjectManager, nullptr).Read(&content)) continue;
            std::vector<std::string> listed = content.GetFileList();
            listed.insert(listed.end(), content.GetUsedInputFiles().begin(), content.GetUsedInputFiles().end());
            for (const KemletOptionalFile& optional : content.GetOptionalFiles()) listed.push_back(optional.name);
            bool changed = false;
            for (const std::string& file : listed) {
                const std::string there = moved(file);
                if (!there.empty() && content.RenameFile(file, there)) changed = true;
            }
            // Written back under the code of the program that wrote it: the
            // flow tells the tool's descriptions from its own by that code.
            const auto writer = static_cast<WhoWroteTheFile>(content.GetWhoWroteTheFile());
            if (!changed) continue;
            KemletIde_pldFileManagerIf manager(database, writer, nullptr);
            manager.SetProjectFile(design->GetProjectFileName().GetString());
            if (!manager.Write(content)) continue;
            if (IfileExtendedInfoManager* cache = model.GetExtendedInfoManager())
                cache->LoadInfo(IfileObject(ImodelFileName(database), zorpaFT_ADB, ImodelFMFull, true, true), true,
                                true);
        }
    }
}

// The shell keeps no tool profiles: no profile is current.
void ConsoleHost::GetToolProfileName(std::string& name, ImodelFunctionType, const std::string&) { name.clear(); }

void ConsoleHost::GetToolProfileOption(std::string& text, ImodelFunctionType, const std::string&) { text.clear(); }

// A terminal has no event loop to defer to: the views hear of the batch now.
void ConsoleHost::DispatchEvents(const IeventBatch& events)
{
    Imodel& model = Imodel::GetInstance();
    if (Imodel::IsAlive(&model)) model.SendEvents(events, false);
}

namespace {

// How long a program that answers a question may take.
int ToolTimeLimitMs()
{
    constexpr int kDefaultLimitMs = 10000;
    int limit = 0;
    if (DefGetIntFL("IDE_TOOL_TIME_LIMIT_MS", &limit, __FILE__, __LINE__) != 0 || limit <= 0) return kDefaultLimitMs;
    return limit;
}

}  // namespace

bool ConsoleHost::LaunchProcess(const std::string& commandLine, const std::string& startFolder, bool,
                                std::string* output)
{
    std::vector<std::string> argv;
    ImodelParseArgs(commandLine, argv);
    if (argv.empty()) return false;
    const std::string& program = argv.front();
    int status = -1;
    if (output == nullptr) {
        if (SpnSpawn(argv, &status, SpnWAIT, startFolder) != 1) return false;
    } else {
        const int limit = ToolTimeLimitMs();
        const SpnCaptureResult run = SpnRunCapture(argv, limit, startFolder);
        if (!run.started) return false;
        if (run.timedOut) {
            ImodelDisplayTOOL_STOPPED_MSG(program.c_str(), std::to_string(limit).c_str());
            return false;
        }
        std::string text = run.output;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        *output = text;
        status = run.exitStatus;
    }
    if (status != 0) ImodelDisplayTOOL_EXIT_STATUS_MSG(program.c_str(), std::to_string(status).c_str());
    return status == 0;
}

bool ConsoleHost::IsFileOpenInEditor(const ImodelFileName& fullName)
{
    return std::any_of(m_openedFiles.begin(), m_openedFiles.end(),
                       [&](const std::string& name) { return ImodelFileName(name) == fullName; });
}

bool ConsoleHost::CloseFileInEditor(boost::shared_ptr<IfileObjectEx> file, int*, bool)
{
    if (file) {
        const ImodelFileName fullName = file->GetFullFileName();
        std::erase_if(m_openedFiles, [&](const std::string& name) { return ImodelFileName(name) == fullName; });
    }
    return true;
}

// Walks the project folder, entering only the folders the watcher watches
// or that lead to one, each real folder once (a link back up is not
// followed again), and hands every file with its stamp to the watcher. A
// file the operation under way has just looked at (an open, which read
// every member) keeps the status it was read with.
void ConsoleHost::ScanFiles(bool toBaseline, ItimerManager* watcher)
{
    Imodel& model = Imodel::GetInstance();
    if (!watcher || !Imodel::IsAlive(&model)) return;
    const std::string root = model.GetDesignManager()->GetProjectFolder().GetString();
    if (root.empty()) return;
    // Each folder's identity is taken as it is listed: one that links lead
    // to again is listed then, but walked only the first time.
    std::set<SysFileIdentity> entered;
    // Each folder with its name as the project stores it ("<project>/...").
    std::deque<std::pair<std::string, std::string>> folders{{root, ImodelProjectToken}};
    std::vector<SysFolderEntry> entries;
    const std::string* listed = nullptr;  // the folder being listed
    std::string seenPath;
    std::function<bool(std::string_view, SysStatInfo&)> seen;
    if (IfileSeenStatuses::Current())
        seen = [&listed, &seenPath](std::string_view name, SysStatInfo& info) {
            seenPath.assign(*listed).append(1, SysGetDirChar()).append(name);
            const SysStatInfo* found = IfileSeenStatuses::Find(seenPath);
            if (found) info = *found;
            return found != nullptr;
        };
    while (!folders.empty()) {
        const auto [folder, stored] = std::move(folders.front());
        folders.pop_front();
        listed = &folder;
        SysFileIdentity self;
        if (!SysListFolderStatus(folder, entries, seen, self) || !entered.insert(self).second) continue;
        for (const SysFolderEntry& entry : entries) {
            // A name the project cannot hold is no file of it: passed over
            // quietly, not refused again at every check.
            if (!IfileIsStorableName(entry.name)) continue;
            if (SysIsDirectory(entry.info)) {
                const std::string path = folder + SysGetDirChar() + entry.name;
                if (watcher->MatchFile(ImodelFileName(path)))
                    folders.emplace_back(path, stored + SysGetDirChar() + entry.name);
            } else if (SysIsRegularFile(entry.info)) {
                const IfileObject file(ImodelFileName(stored + SysGetDirChar() + entry.name), zorpaFT_UNKNOWN,
                                       ImodelFMInternal, true, true);
                watcher->AddFile(file, &entry.info, toBaseline);
            }
        }
    }
}

namespace {

constexpr int kDefaultWatchInterval = 2000;

// The shell's pace of file detection, in milliseconds.
int WatchInterval()
{
    int interval = kDefaultWatchInterval;
    if (DefGetIntFL("IDE_TIMER_INTERVAL", &interval) != 0 || interval <= 0) interval = kDefaultWatchInterval;
    return interval;
}

// One check of the project's folders. It runs from Tcl's event loop, so
// only between commands: at the prompt, or while a script waits.
void WatchTick(ClientData)
{
    Imodel& model = Imodel::GetInstance();
    if (Imodel::IsAlive(&model)) {
        try {
            ConsoleHost::CheckFiles();
        } catch (const std::exception& error) {
            // The shell goes on: the next tick checks again.
            MdbFlush();
            std::fprintf(stderr, "Warning: file detection failed: %s\n", error.what());
        }
        // What the check printed is out before the script goes on.
        MdbFlush();
    }
    Tcl_CreateTimerHandler(WatchInterval(), WatchTick, nullptr);
}

}  // namespace

void ConsoleHost::CheckFiles()
{
    Imodel& model = Imodel::GetInstance();
    if (IfileExtendedInfoManager* cache = model.GetExtendedInfoManager()) cache->ApplyPreReadResults(false);
    if (model.GetHost() != &GetInstance() || !model.GetDesignManager()->IsProjectOpen()) return;
    if (!ItimerManager::IsAutoFileDetectionEnabled() || !ItimerManager::GetDoFileDetection() ||
        ItimerManager::GetTimerBlockedByVeyrun())
        return;
    if (ItimerManager* watcher = model.GetTimerManager()) watcher->Rescan(nullptr);
    // What the check queued (the netlist of a synthesis result) comes in now.
    GetInstance().RunQueuedCommands();
}

void ConsoleHost::StartWatching()
{
    // Tcl's timers belong to a thread: one pace per thread that loads the shell.
    static thread_local bool started = false;
    if (started) return;
    started = true;
    Tcl_CreateTimerHandler(WatchInterval(), WatchTick, nullptr);
}

int ConsoleHost::CloseProjectAtExit(int status, const IcmdSessionEndWay& way)
{
    // A shell that never loaded the library has no project.
    if (!g_hostMade) return status;
    Imodel& model = Imodel::GetInstance();
    if (!Imodel::IsAlive(&model) || model.GetHost() != &GetInstance()) return status;
    const IcmdSessionEnd end = IcmdCloseProjectAtSessionEnd(way);
    MdbFlush();
    const bool saved = end != IcmdSessionEnd::Rescued && end != IcmdSessionEnd::Lost;
    return saved || status != 0 ? status : 1;
}

std::vector<IcmdRescuePlace> ConsoleHost::RescuePlaces()
{
    std::vector<IcmdRescuePlace> places;
    const std::string home = UserHome();
    if (!home.empty()) places.push_back({home, false});
    const char* temporary = std::getenv("TMPDIR");
    places.push_back({temporary != nullptr && *temporary != '\0' ? FromStartFolder(temporary) : "/tmp", true});
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') places.push_back({FromStartFolder(runtime), true});
    return places;
}

std::string ConsoleHost::UserHome()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? FromStartFolder(home) : std::string();
}

std::string ConsoleHost::FromStartFolder(const std::string& path)
{
    // The physical folder, joined as the kernel would have joined it then.
    static const std::string start = CwdirGetCurrentDirectory();
    if (path.empty() || path.front() == '/' || start.empty()) return path;
    return start + (start.back() == '/' ? "" : "/") + path;
}

// Nobody is asked at a terminal: the parameter keeps its value.
bool ConsoleHost::ChooseParamValue(AcmdParam*, const std::string&) { return false; }

// --- conversion of projects written by older versions ---------------------------------------

// A terminal runs no steps of its own: the converters do the whole
// conversion, and the packages are theirs too.
void ConsoleHost::PrepareConversion(IcmdReadWriteProject*, std::vector<IThreadCommand*>&, bool& hostHandlesPackages)
{
    hostHandlesPackages = false;
}

// Runs the work on disk of every converter, in their order, before the
// project file is read: each gets its share of the open's meter by its
// timer ratio. The first converter that fails fails the conversion.
bool ConsoleHost::ConvertProject(std::vector<IThreadCommand*>&, std::vector<Iconvert*>& converters, bool)
{
    constexpr unsigned int kMeterEnd = 100;
    int total = 0;
    for (const Iconvert* converter : converters) total += std::max(converter->GetTimerRatio(), 0);
    unsigned int position = 0;
    int done = 0;
    for (Iconvert* converter : converters) {
        done += std::max(converter->GetTimerRatio(), 0);
        const unsigned int end = total > 0 ? static_cast<unsigned int>(kMeterEnd * done / total) : kMeterEnd;
        converter->SetTimerInfo(position, end, &ImodelUpdateCOMMAND_METER);
        if (!converter->PreOpenConvert()) return false;
        position = end;
    }
    return true;
}

// Asked only in zip mode while no script runs; a terminal always runs one.
// Should it be asked, the archive of the command is checked as a dialog
// would check it.
bool ConsoleHost::AskConvertProject(IcmdOpenProject* command) { return command && command->ValidateBackupOptions(); }

namespace {

void RunQueuedWhenIdle(ClientData)
{
    ConsoleHost::GetInstance().RunQueuedCommands();
    MdbFlush();
}

}  // namespace

void ConsoleHost::QueueCommand(std::unique_ptr<IcmdAddFileToModel> command)
{
    if (!command) return;
    m_queued.push_back(std::move(command));
    if (m_queueRunPending || this != &GetInstance()) return;
    m_queueRunPending = true;
    Tcl_DoWhenIdle(RunQueuedWhenIdle, nullptr);
}

void ConsoleHost::RunQueuedCommands()
{
    m_queueRunPending = false;
    while (!m_queued.empty()) {
        // Taken off first: the command may queue others, or close the project.
        const std::unique_ptr<IcmdAddFileToModel> command = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        if (!Imodel::GetInstance().GetDesignManager()->IsProjectOpen()) continue;
        AcmdManager::GetInstance().Run(command.get(), false);
    }
}

void ConsoleHost::ProjectClosedView::UpdateView(const IeventProjectClosed&)
{
    m_host.m_profiles.Clear();
    m_host.m_openedFiles.clear();
    m_host.m_queued.clear();
}
