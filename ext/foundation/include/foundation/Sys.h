// System layer of the foundation: files, folders, paths, processes, debug
// print and assertions. The only part of the code that touches POSIX.
//
// Paths use "/" as separator; "\" is accepted wherever a path is read.
// Functions that answer int return 0 for success unless stated otherwise.
#pragma once

#include <foundation/SysPlace.h>

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// --- debug print --------------------------------------------------------------

// printf-style debug print to stderr (or to the installed hook). Only fixed
// formats are passed by callers; values go in as arguments. SysPrintf always
// prints (its callers decide by their own option); SysDebugPrintf is an
// internal trace that reaches stderr only while the option DEBUG_MSG reads 1
// (an installed hook receives both).
void SysPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SysDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Redirects the debug print (tests). An empty function restores stderr.
void SysSetPrintHook(std::function<void(const std::string&)> hook);

// --- assertions ---------------------------------------------------------------

// Reports a failed internal assertion (never aborts): a debug line with the
// file, line and text, and a count that tests can read.
void BrnDoAssertion(const char* file, int line, const char* text);
int SysAssertionCount();
#define SysAssert(cond)                                                                                                \
    do {                                                                                                               \
        if (!(cond)) BrnDoAssertion(__FILE__, __LINE__, #cond);                                                        \
    } while (0)

// --- file status --------------------------------------------------------------

// Disk status of a path (links followed): the file-type and permission bits,
// the modification time in nanoseconds since the epoch (held at the limits
// outside the years 1678 to 2262), and the size in bytes.
struct SysStatInfo {
    std::uint32_t mode = 0;
    std::int64_t time = 0;
    std::int64_t size = 0;
};
bool operator==(const SysStatInfo& a, const SysStatInfo& b);
inline bool operator!=(const SysStatInfo& a, const SysStatInfo& b) { return !(a == b); }

int SysPathStat(const std::string& path, SysStatInfo* info);
// The status of the name itself: a symbolic link is not followed.
int SysNameStat(const std::string& path, SysStatInfo* info);
// Why the status of `path` cannot be read, in the system's words ("No such
// file or directory", "Permission denied"); empty when it can be read.
std::string SysPathStatFailure(const std::string& path);
bool SysIsDirectory(const SysStatInfo& info);
bool SysIsRegularFile(const SysStatInfo& info);
bool SysIsSymbolicLink(const SysStatInfo& info);  // of SysNameStat
// The text of the symbolic link `path`; false when it is none.
bool SysReadLink(const std::string& path, std::string& text);
// What the status describes, for a message: "a regular file", "a folder",
// "a named pipe", "a socket", "a device", "a symbolic link".
const char* SysDescribeFileKind(const SysStatInfo& info);
bool UtlDoesFileExist(const std::string& path);        // a regular file (or a link to one)
bool UtlDoesPathExist(const std::string& path);        // a folder
bool UtlDoesDiskObjectExist(const std::string& path);  // anything
// Why a name that is there cannot be looked at through its links: a
// symbolic link that loops, or one whose target may not be reached. The
// system's reason ("Too many levels of symbolic links"); empty when the
// path's status can be taken, and when nothing is there to follow (no such
// name, or a link to nothing: a missing file).
std::string SysUnreachableReason(const std::string& path);
// access(2) modes: 0 exists, 2 writable, 4 readable.
int SysAccess(const std::string& path, int mode);
bool SysHasReadOnlyAttr(const std::string& path);
// Makes the file at `place` read-only, or writable by its owner: opened
// once beneath its folder (a link there followed only while it stays
// inside), its mode changed on what was opened. -1, with errno saying why,
// otherwise.
int SysSetReadOnlyAttr(const SysPlace& place, bool readOnly);

// --- files and folders ----------------------------------------------------------

// What a copy made on the system's own account does with a source that is a
// symbolic link leading out of the folder held (or nowhere).
enum class SysSourceLink {
    Carry,   // the copy is a link with the same text (as an archive stores it)
    Refuse,  // nothing is copied: the copy fails and says so (errno EXDEV)
};
// Copies a regular file with its permission bits to `to` (through a
// temporary file renamed into place; a symbolic link at `to` as
// SysWriteFileAtomically takes it). The source is the user's own file
// (an import), opened as it stands. When it fails, `error` (when given)
// gives the file and the system's reason ("Cannot write <to>: No space left
// on device"), or nothing when there is none to give (a source that is no
// regular file).
int SysCopy(const SysUserPath& from, const SysPlace& to, std::string* error = nullptr);
// The same into the user's own folder (a template imported into the user's
// folder of templates): the target taken as it stands too.
int SysCopy(const SysUserPath& from, const SysUserPath& to, std::string* error = nullptr);
// The copy the system makes on its own account: the source is a place too,
// opened once beneath its held folder and read through what was opened. A
// link at its name that stays inside is read through; one that leads out
// (or nowhere) is carried or refused as `link` says; a link on the way that
// leads out refuses the copy; `fromOutside`, when given, tells whether
// that is why it failed.
int SysCopy(const SysPlace& from, const SysPlace& to, SysSourceLink link, std::string* error = nullptr,
            bool* fromOutside = nullptr);
// Copies made durable together. Add writes each copy to its temporary beside
// the target (a large one starts its write-back without waiting); Commit
// flushes them all with one sync of each file system they are on, renames
// them over their targets in the order they were added, then syncs each
// folder touched once. A kill at any moment leaves each target as it was or a whole
// copy, and the temporaries of a killed batch name their writer, as with the
// atomic write (foundation/SysTemporaries.h). Copies not committed go with
// the batch.
class SysCopyBatch {
public:
    SysCopyBatch();
    ~SysCopyBatch();
    SysCopyBatch(const SysCopyBatch&) = delete;
    SysCopyBatch& operator=(const SysCopyBatch&) = delete;

    // 0 when the copy waits in its temporary; -1 when it could not be
    // written (nothing of it is left behind, and it is not in the batch;
    // `error`, when given, says why, as SysCopy's does).
    // A `to` that is a symbolic link is written where it points while that
    // stays beneath the folder held, unless `replaceLink`: then the copy
    // takes the place of the link itself, and the file it pointed to stays
    // as it was.
    int Add(const SysUserPath& from, const SysPlace& to, bool replaceLink = false, std::string* error = nullptr);
    // Add for a source that is a place, taken as SysCopy takes it: a link
    // carried waits as a link, under a temporary name, until Commit.
    int Add(const SysPlace& from, const SysPlace& to, SysSourceLink link, std::string* error = nullptr);
    // The results of the copies waiting, in the order they were added (0 in
    // place, -1 failed: the target stays as it was); the batch is empty
    // afterwards. `errors`, when given, gets why each failed, in the same
    // order (empty for a copy in place).
    std::vector<int> Commit(std::vector<std::string>* errors = nullptr);
    std::size_t Size() const;
    // Whether the copies waiting hold as many descriptors as the batch may:
    // commit before adding more.
    bool IsFull() const;

private:
    struct Pending;
    struct Folders;
    std::vector<Pending> m_pending;
    std::size_t m_limit;
    // The folders the copies went into, each reached once.
    std::unique_ptr<Folders> m_folders;
};
// Whether the two paths name one file: the same device and inode when both
// exist (links followed), else the same qualified path.
bool SysIsSameFile(const std::string& a, const std::string& b);
// Deletes the user's file `path` (a file of the temporary folder), or a
// link itself: 0, or -1 with errno.
int SysDelete(const SysUserPath& path);
// Moves the place `from` to `to`, replacing what stands there; a regular
// file is also moved between file systems (copied, then its old name
// dropped). -1, errno saying why (the copy's own reason, such as ENOSPC,
// for a move between file systems), and `from` left where it was, when it
// cannot be.
int SysRename(const SysPlace& from, const SysPlace& to);
// Gives `from` the name `to` only while nothing has that name, not even a
// link (on one file system); -1, with `from` left as it is, otherwise.
int SysRenameNew(const SysPlace& from, const SysPlace& to);
// Creates one folder with the permission bits `mode` (less the umask); an
// existing folder (a link that may be followed to one) is success.
int SysMkdir(const SysPlace& place, unsigned mode = 0777);
int SysMkdir(const SysUserPath& path, unsigned mode = 0777);
// Creates a folder and every missing one above it: beneath the held folder
// for a place, each made from the handle of the one above it. False, errno
// saying why, when one cannot be made.
bool UtlValidateOrCreateFolder(const SysPlace& place);
bool UtlValidateOrCreateFolder(const SysUserPath& path);
// Removes a folder only while it is empty (a symbolic link to one is not
// one): -1, and nothing removed, otherwise.
int SysRemoveEmptyFolder(const SysPlace& place);
int SysRemoveEmptyFolder(const SysUserPath& path);
// Removes the user's folder `path` (one of the temporary folder) and
// everything below it; a folder that is not there is success. Refuses "",
// "/" and paths that are not absolute. A symbolic link is removed itself,
// never what it points to.
int SysRemoveFolderRecursively(const SysUserPath& path);
// Replaces `names` by the entries of a folder (names only, without "." and
// ".."), sorted by name. False (and `names` unchanged), errno saying why,
// when the folder cannot be read.
bool SysListFolder(const std::string& path, std::vector<std::string>& names);
// The regular files below `folder` whose names `accept` takes, at most
// `maxDepth` folders down, in path order. Each folder is entered once,
// whatever links lead to it again; a folder that cannot be read is passed.
std::vector<std::string> SysFindFilesBelow(const std::string& folder, int maxDepth,
                                           const std::function<bool(const std::string& name)>& accept);
// Which file or folder a path names, links followed: two paths name the same
// one exactly when their identities are equal. One status lookup, where a
// real path asks after every component. Zero when the path names nothing.
struct SysFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const SysFileIdentity&) const = default;
};
SysFileIdentity SysGetFileIdentity(const std::string& path);
// An entry of a folder, with the status and the identity of what it names
// (links followed, as SysPathStat does).
struct SysFolderEntry {
    std::string name;
    SysStatInfo info;
    SysFileIdentity identity;
};
// The listing of SysListFolder with each entry's status and identity, taken
// relative to the open folder: a walk over many files pays no full path
// lookup per file, nor one per folder it enters. An entry whose status
// cannot be read (a link to nothing) is left out, and so is a temporary
// whose writer is gone, removed as it is met under a SysTemporarySweep
// (foundation/SysTemporaries.h).
bool SysListFolderStatus(const std::string& path, std::vector<SysFolderEntry>& entries);
// The same listing, where `known` may answer for an entry that the folder
// lists as a regular file: given its name, it fills in the status taken of
// it a moment before and returns true, and the entry is not looked at again
// (its identity stays empty). An entry it does not answer for is looked at.
// It is asked in the order of the names.
bool SysListFolderStatus(const std::string& path, std::vector<SysFolderEntry>& entries,
                         const std::function<bool(std::string_view name, SysStatInfo& info)>& known);
// The same listing for a walk that takes the identity of each folder as it
// lists it (`self`): an entry the folder lists as a directory is not looked
// at, and carries its type alone (no time, size or identity). A link to a
// directory is looked at, as any entry whose type the folder does not give.
bool SysListFolderStatus(const std::string& path, std::vector<SysFolderEntry>& entries,
                         const std::function<bool(std::string_view name, SysStatInfo& info)>& known,
                         SysFileIdentity& self);
// Writes `content` to `place` through a temporary file in the same folder,
// flushed, synced and renamed over the old file: the one atomic write of the
// system. The old file stays when anything fails (`error`, when given, says
// why), and keeps its permission bits otherwise; a file the caller may not
// write is refused, as a plain write would be. A symbolic link at the name
// that leads to a file beneath the held folder writes that file; one that
// leads out, or nowhere, gives way to the new file (a user's path follows
// its link). The temporary file is named after its writer, so that one a
// killed writer left can be told from one being written
// (foundation/SysTemporaries.h).
// The error names the target and gives the system's reason ("Cannot write
// <path>: No space left on device").
// `beforeReplace`, when given, is asked right before the rename, with the
// descriptor of the new file, whole and synced: false keeps the old file,
// and the write fails with the reason it gives.
using SysBeforeReplace = std::function<bool(int fd, std::string& reason)>;
bool SysWriteFileAtomically(const SysPlace& place, const std::string& content, std::string* error = nullptr,
                            const SysBeforeReplace& beforeReplace = {});
bool SysWriteFileAtomically(const SysUserPath& path, const std::string& content, std::string* error = nullptr,
                            const SysBeforeReplace& beforeReplace = {});
// Creates `path` holding `content`, flushed and synced, only where nothing
// is: never over a file, a folder or a symbolic link of that name, not even
// one made while the file is written. False, with `error` saying why, when
// the name is taken or the file cannot be written; nothing is left behind.
bool SysWriteNewFile(const SysPlace& place, const std::string& content, std::string* error = nullptr);
bool SysWriteNewFile(const SysUserPath& path, const std::string& content, std::string* error = nullptr);
// Whether `path` is a regular file holding exactly `content`: a writer that
// finds it so leaves the file as it is. The file is read a slice at a time
// into a buffer no larger than it, and not at all when its size differs: a
// large file is not held twice to be compared.
bool SysFileHolds(const std::string& path, std::string_view content);
// The same for the file at `place`, reached beneath its held folder: a link
// at its name that leads out holds nothing of the project's.
bool SysFileHolds(const SysPlace& place, std::string_view content);
// The most of each kind of file the system reads whole: far above any real
// file of its kind, far below what would exhaust a machine's memory (an
// archive of a few kilobytes can unpack a sparse file of gigabytes).
inline constexpr std::int64_t kSysMaxSourceBytes = std::int64_t{64} << 20;        // an HDL source, a schematic
inline constexpr std::int64_t kSysMaxProjectFileBytes = std::int64_t{256} << 20;  // a project file
inline constexpr std::int64_t kSysMaxReadBytes = std::int64_t{256} << 20;         // any other file
// The whole text of a regular file of at most `maxBytes` bytes; false for
// anything else (a folder, a device, a named pipe, a larger file), which is
// not read.
bool SysReadFile(const std::string& path, std::string& content, std::int64_t maxBytes = kSysMaxReadBytes);
// The same for the file at `place`, reached beneath its held folder: a link
// at its name that leads out gives nothing.
bool SysReadFile(const SysPlace& place, std::string& content, std::int64_t maxBytes = kSysMaxReadBytes);
// Whether `path` is a regular file of more than `maxBytes` bytes (links
// followed); its size goes to `size` then.
bool SysIsTooLargeToRead(const std::string& path, std::int64_t maxBytes, std::int64_t* size = nullptr);
// The status of a path and, when it is a regular file of at most `maxBytes`
// bytes and `content` is given, its text, from one opening: the status is
// taken from the open file before the text is read, so it is never newer
// than the text. 1 when the text was read, 0 when the path exists and its
// text was not read, -1 when the path does not exist (or cannot be looked at).
// The text goes into the storage `content` holds; when a read is tried and
// fails, `content` is left empty, otherwise as it was. When the file could
// not be opened, or its read failed, errno says why.
int SysStatAndReadFile(const std::string& path, SysStatInfo* info, std::string* content, std::size_t maxBytes);

// Creates a new file in the temporary folder, named `prefix`, six random
// characters and `suffix`, readable and writable by the user alone (never
// an existing file: the name is taken exclusively), and writes `content`
// to it, flushed and synced. False, with no file left behind and `error`
// (when given) saying why, when it cannot be made or written; `path` gets
// the file's full name otherwise.
bool SysWriteTemporaryFile(const std::string& prefix, const std::string& suffix, const std::string& content,
                           std::string& path, std::string* error = nullptr);
// A folder of the process's own, made new in the temporary folder (named
// `prefix` and six random characters, open to the user alone), for an
// outside tool to work in; removed with everything in it when the object
// goes. Path() is empty, and Error() says why, when none could be made.
class SysPrivateFolder {
public:
    explicit SysPrivateFolder(const std::string& prefix);
    ~SysPrivateFolder();
    SysPrivateFolder(const SysPrivateFolder&) = delete;
    SysPrivateFolder& operator=(const SysPrivateFolder&) = delete;
    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }
    // Leaves the folder to a tool still working in it: the caller removes
    // it later. Its path.
    std::string Release() { return std::exchange(m_path, std::string()); }

private:
    std::string m_path;
    std::string m_error;
};
std::string SysGetTemporaryDirectoryName();  // $TMPDIR or /tmp
std::string UtlGetTempDir();                 // same, with a trailing "/"
std::string CwdirGetCurrentDirectory();      // the process's folder; empty on failure

// --- the project's folder: the door ----------------------------------------------

// A project may come from a stranger: nothing the system writes, copies
// into, makes, moves or deletes on its own account leaves the folder it
// holds. Such a step takes a place (foundation/SysPlace.h): the held
// folder's handle and names beneath it, which the kernel reaches beneath
// the folder once (openat2 with RESOLVE_BENEATH and RESOLVE_NO_MAGICLINKS,
// or, on a kernel without it, a walk that opens one name at a time and
// reads each link's text, taking it only while it stays beneath the
// folder); the step then acts on what was reached: the file's descriptor,
// or its folder's handle and its name.
// - a symbolic link on the way that stays inside the folder is followed;
//   one that leads out (or nowhere) is not: the step is refused, errno is
//   EXDEV, the error names the link and where it leads, and the hook below
//   hears of it;
// - a link at the name of a write (SysWriteFileAtomically, SysCopy,
//   SysCopyBatch) that leads to a file inside is written through; one that
//   leads out, or nowhere, is replaced by the new file, and the hook after
//   it hears of it; the file it led to is not touched;
// - a delete, a folder removal or a move removes the name in the folder
//   reached so, by that folder's handle: a link goes itself, never what it
//   points to.
// A held folder is known by its handle and its identity, never by a path
// text: a folder that cannot be held refuses every step beneath it, with
// the reason. The model names the open project's folder here when a project
// opens, and "" when it closes; a folder named before it is made (a new
// project) is held from the first use after it is there.
void SysSetProjectFolder(const std::string& folder);
// Hears of each link at the name of a write that the write replaced: its
// name, and where it led (its text when it led nowhere). One hook for the
// process; null: none.
using SysLinkReplacedHook = void (*)(const std::string& link, const std::string& target);
void SysSetLinkReplacedHook(SysLinkReplacedHook hook);
// Hears of each link on the way to a place that leads out of the held
// folder, for which a step was refused: the link, and where it leads. Told
// once per link while the folder stays held. One hook for the process;
// null: none.
using SysLinkLeadsOutHook = void (*)(const std::string& link, const std::string& target);
void SysSetLinkLeadsOutHook(SysLinkLeadsOutHook hook);
// What became of a place asked to go.
enum class SysRemoval {
    Removed,  // it went
    Missing,  // there was nothing of that name
    Outside,  // the place was refused (it lies in no folder held), or a link on the way leads out: kept
    Failed    // it could not be removed (errno says why)
};
// Deletes the file, or the symbolic link itself (never what it points to),
// at `place`. A folder is not deleted (Failed).
SysRemoval SysDelete(const SysPlace& place);
// Removes the folder at `place` with everything below it; links below it,
// or at its name, are removed themselves. Never the held folder itself.
SysRemoval SysRemoveFolder(const SysPlace& place);

// An entry of a folder as the door lists it: its name, as the folder gives
// it (one name, whose "\" is a character), and its own status (a symbolic
// link is not followed).
struct SysPlaceEntry {
    std::string name;
    SysStatInfo own;
};
// The entries of the folder at `place`, reached beneath its held folder (a
// link at its name followed only while it stays inside), sorted by name;
// false when it cannot be read.
bool SysListPlace(const SysPlace& place, std::vector<SysPlaceEntry>& entries);
// Whether the door reaches what `place` names: a file or folder beneath
// its held folder, a link at its name followed only while it stays inside.
// `info` and `identity`, when given, get the status and the identity of
// what it reaches.
bool SysReaches(const SysPlace& place, SysStatInfo* info = nullptr, SysFileIdentity* identity = nullptr);
// How the folder `inner` lies to the folder `outer`, both reached beneath
// their held folder: the same folder, below it, or apart (also when either
// cannot be reached). Told from the handles: the folders above `inner` are
// walked up from it, never by a name's text.
enum class SysNesting {
    Apart,
    Same,
    Below
};
SysNesting SysNestingOf(const SysPlace& inner, const SysPlace& outer);

// How a folder is held.
enum class SysHold {
    Fill,  // the system fills it on its own account (a copy's target): SysPlaceOf finds it
    Step,  // held for one step (a tool's folder read, a folder swept): found by no other step
};
// Holds a folder while the object lives: every place below it is reached
// from its handle, beneath it, as the project's are. A folder held to be
// filled must be there and be no symbolic link; Held() is false otherwise,
// and Error() says why.
class SysHeldFolder {
public:
    explicit SysHeldFolder(const SysUserPath& folder, SysHold how = SysHold::Fill);
    ~SysHeldFolder();
    SysHeldFolder(const SysHeldFolder&) = delete;
    SysHeldFolder& operator=(const SysHeldFolder&) = delete;
    bool Held() const { return m_root != nullptr; }
    const std::string& Error() const { return m_error; }
    // The folder itself, as a place.
    SysPlace Folder() const;
    // The place of the stored name `path` beneath it (SysPlaceOf).
    SysPlace Place(const std::string& path) const;

private:
    std::shared_ptr<SysHeldRoot> m_root;
    std::string m_error;
    bool m_registered = false;
};

// --- paths ----------------------------------------------------------------------

char SysGetDirChar();  // '/'
// Absolute, with "." and ".." resolved lexically and "\" made "/"; relative
// paths are taken against the process's folder. Links are not followed.
std::string SysGetQualifiedPath(const std::string& path);
std::string UtlGetQualifiedPath(const std::string& path);
// The absolute path with every symbolic link resolved: two paths name the
// same file or folder exactly when their real paths are equal. Empty when
// the path does not exist.
std::string SysGetRealPath(const std::string& path);
// Joins a relative text to a folder and qualifies the result; an absolute
// text is only qualified.
std::string AcmdGetFullPath(const std::string& text, const std::string& folder);
// `name` qualified against `folder` (against the process's folder when
// `folder` is empty); `mustExist` makes a missing file give "".
std::string AcmdGetQualifiedName(const std::string& name, bool mustExist, const std::string& folder);
// "." and ".." resolved lexically and runs of separators made one "/":
// "a/./b/../c" gives "a/c". A root stays ("/", "//" of a network path, "C:/"),
// and ".." at the root stays there; a relative path keeps in front the ".."
// it cannot resolve ("a/../../x" gives "../x"), and one that resolves to
// nothing gives "". Links are not followed; the disk is not looked at.
std::string UtlResolveDots(std::string_view path);
// Every "\" becomes "/" (in place and returned).
std::string& UtlSetValidSeparator(std::string& path);
std::string& UtlSetUniversalValidSeparator(std::string& path);
// Same name after separator normalisation, case ignored.
bool UtlIsSameFileName(const std::string& a, const std::string& b);

// --- strings --------------------------------------------------------------------

// The one set of string helpers: every trim, left or right part and
// replacement in the system goes through these. Case: foundation/UtlAscii.h.

// The first `count` characters; a count past the end (or npos) gives all.
std::string UtlGetLeftString(const std::string& text, std::size_t count);
// The characters from `pos` on; a position past the end (or npos) gives "".
std::string UtlGetRightString(const std::string& text, std::size_t pos);
// The text without the leading, trailing, or both, characters of `chars`.
std::string_view UtlTrimLeft(std::string_view text, std::string_view chars = " \t\r\n");
std::string_view UtlTrimRight(std::string_view text, std::string_view chars = " \t\r\n");
std::string_view UtlTrim(std::string_view text, std::string_view chars = " \t\r\n");
std::string UtlTrimLeftString(const std::string& text, const char* chars = " \t\r\n");
std::string UtlTrimRightString(const std::string& text, const char* chars = " \t\r\n");
// Replaces every occurrence of `from` (non-empty) by `to`; returns the count.
int UtlReplaceAll(std::string& text, const std::string& from, const std::string& to);
// Whether the text fits on one line of a line-oriented file: no line feed,
// no carriage return and no other control character but the tab.
bool UtlIsOneLine(std::string_view text);
// A control character that such a line may not hold: every one but the tab.
inline bool UtlIsLineControl(char c) { return static_cast<unsigned char>(c) < ' ' && c != '\t'; }
// Whole-text decimal conversions (optional sign, surrounding blanks allowed).
bool UtlIsInteger(const std::string& text);
bool UtlIsLong(const std::string& text);
bool UtlConvertToInteger(const std::string& text, int& value);
bool UtlConvertToLong(const std::string& text, long long& value);
// Reads a text option (whole, whatever its length); true when it was read.
bool UtlDefGetStr(const char* name, std::string& value);

// --- wildcards ------------------------------------------------------------------

// "*" matches any run, "?" one character. Answers 1 on a match, else 0 (also
// for a null pattern or text).
// WcmMatch ignores case (ASCII), WcmMatchCase does not. Runs without
// backtracking blow-up (at most pattern length x text length steps).
int WcmMatch(const char* pattern, const char* text);
int WcmMatchCase(const char* pattern, const char* text);

// --- command-line words ---------------------------------------------------------

// Splits a command line into words: blanks separate; a double-quoted part
// (quotes removed, \" inside for a quote) joins blanks into a word, and ""
// is an empty word; an unterminated quote runs to the end of the line. Other
// backslashes stay as they are (Windows paths). Returns the number of words
// appended to `words`; `unterminated`, when given, tells whether a quote was
// left open.
int ArgsParse(const std::string& line, std::vector<std::string>& words, bool* unterminated = nullptr);
// The word as it stands in a command line that ArgsParse reads back as that
// one word: quoted when it is empty or holds a blank or a double quote, or
// when `alwaysQuoted`; trailing backslashes then stay outside the quotes,
// where they cannot escape the closing one.
std::string ArgsQuote(const std::string& word, bool alwaysQuoted = false);

// --- the machine ----------------------------------------------------------------

// The processors the calling thread may run on (a shell started under
// `taskset`, or in a container given a few of a machine's cores, has fewer
// than the machine); at least one.
unsigned SysUsableProcessors();
// A block of `bytes` bytes starting on a multiple of `alignment` (a power
// of two), given back with SysAlignedFree; null when it cannot be had or
// the alignment is not a power of two.
void* SysAlignedAlloc(std::size_t alignment, std::size_t bytes);
void SysAlignedFree(void* memory);  // null: nothing

// What tells the machine a process runs on from every other, and the
// processes it can see from those it cannot: its machine id
// ("/etc/machine-id", 32 hexadecimal digits; empty when it has none, as in
// a container made without one), the id of its current boot, its host name
// and its process id namespace (the inode of "/proc/self/ns/pid"; 0 when
// not told). A host name alone is no name: two hosts may share one (a
// default such as "localhost"), and the namespace's number is the same on
// every host.
struct SysMachineNames {
    std::string machineId;
    std::string bootId;
    std::string host;
    std::uint64_t pidNamespace = 0;
};
SysMachineNames SysThisMachineNames();
// The digests (never 0) a writer's temporaries and locks record of them
// (foundation/SysTemporaries.h). The machine's: its machine id with its host
// name and process id namespace, so that two hosts, or two containers of
// one host with a process id namespace each, never share one (a host name
// that changes makes another machine: what the old one left is kept, never
// taken for gone). Without a machine id the boot id stands in for it: a
// writer of an earlier boot then counts as one of another machine. 0 when
// the machine can be told by neither id: no writer is then of this machine.
// The boot's: its boot id; 0 when not told.
std::uint32_t SysMachineDigest(const SysMachineNames& names);
std::uint32_t SysBootDigest(const SysMachineNames& names);

// --- processes ------------------------------------------------------------------

enum SpnMode {
    SpnWAIT = 0,
    SpnNOWAIT = 1
};
// Starts `argv[0]` with the arguments `argv` in the folder `workDir` (empty:
// the process's folder; the process's own folder never changes). A program
// without "/" is looked up in PATH. With SpnWAIT, waits and stores the exit
// status (-1 when the child did not exit normally); with SpnNOWAIT the child
// runs on (reaped in the background) and `exitStatus` is left as it was.
// A relative program path is taken in the child's folder. Returns 1 when
// the child started, 0 when it could not (program missing or not runnable,
// working folder missing).
int SpnSpawn(const std::vector<std::string>& argv, int* exitStatus, SpnMode mode,
             const std::string& workDir = std::string());

// What a run that collects the child's output found.
struct SpnCaptureResult {
    bool started = false;   // the child started
    bool timedOut = false;  // it had not ended in time and was killed
    int exitStatus = -1;    // its exit status; -1 when it did not exit normally
    std::string output;     // what it wrote on its standard output and error
};
// Starts `argv` as SpnSpawn does, with its standard input empty and its
// standard output and error collected (at most `maxOutput` bytes are kept;
// the rest is read and dropped), and waits at most `timeoutMs` milliseconds
// (a negative limit: no limit). The child leads a process group of its
// own: when it has not ended in time, the whole group is killed, so that a
// program it started cannot keep the run waiting either.
SpnCaptureResult SpnRunCapture(const std::vector<std::string>& argv, int timeoutMs,
                               const std::string& workDir = std::string(), std::size_t maxOutput = 1 << 20);
