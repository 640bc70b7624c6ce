/*
 * Finds the database files that sit beside a project's description files and reads them ahead, on
 * a thread of its own when one can be started. ListDatabases walks the "impl*" folders under the
 * project's "pallador" folder for "*.ide_pld" files and maps each to its ".adb" sibling.
 * ReadDatabases opens each database through a file manager and passes what it read to a callback.
 * Run stores the results under m_lock, and Take hands over what has been read so far. Cancel sets
 * the stop flag and joins the thread, and the destructor cancels.
 */
#include "src/ifile/ifileDescriptionPreRead.h"

#include <foundation/Sys.h>
#include <kemlet/KemletIde_pldFileManagerIf.h>

#include <memory>
#include <system_error>
#include <utility>

namespace {

// The entries of a folder that match the pattern, in name order; files or
// folders as asked.
std::vector<std::string> MatchingEntries(const std::string& folder, const char* pattern, bool folders)
{
    std::vector<std::string> names;
    std::vector<std::string> matching;
    if (!SysListFolder(folder, names)) return matching;
    for (const std::string& name : names) {
        if (!WcmMatch(pattern, name.c_str())) continue;
        SysStatInfo info;
        const std::string path = folder + SysGetDirChar() + name;
        // An entry that cannot be stat'ed is dropped, as is one of the other kind.
        if (SysPathStat(path, &info) != 0 || SysIsDirectory(info) != folders) continue;
        matching.push_back(path);
    }
    return matching;
}

// The database beside a description: same folder and title, extension "adb".
std::string DatabaseOf(const std::string& description)
{
    const std::size_t dot = description.rfind('.');
    // "x/y.ide_pld" becomes "x/y.adb". With no dot, rfind gives npos and substr keeps the whole
    // name.
    return description.substr(0, dot) + ".adb";
}

}  // namespace

std::vector<std::string> ifileDescriptionPreRead::ListDatabases(const std::string& projectFolder)
{
    std::vector<std::string> databases;
    if (projectFolder.empty()) return databases;
    const std::string base = projectFolder + SysGetDirChar() + "pallador";
    for (const std::string& view : MatchingEntries(base, "impl*", true))
        for (const std::string& description : MatchingEntries(view, "*.ide_pld", false))
            databases.push_back(DatabaseOf(description));
    return databases;
}

void ifileDescriptionPreRead::ReadDatabases(const std::vector<std::string>& databases, const std::atomic<bool>& stop,
                                            const std::function<void(Description&&)>& read)
{
    for (const std::string& database : databases) {
        // The flag is checked only between databases, so a cancel still waits for the one being
        // read.
        if (stop.load()) return;
        KemletIde_pldFileManagerIf* reader =
            KemletGetNewFileManager(database.c_str(), KemletWriterProjectManager, nullptr);
        if (!reader) continue;
        Description description{database, KemletContentIf()};
        const bool ok = reader->IsReady() && reader->Read(&description.content);
        // The file manager is deleted whether or not the read worked, before the result is handed
        // on.
        KemletDeleteFileManager(reader);
        if (ok) read(std::move(description));
    }
}

ifileDescriptionPreRead::ifileDescriptionPreRead(std::string projectFolder) : m_projectFolder(std::move(projectFolder))
{
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the reading is done here and now.
        Run();
    }
}

ifileDescriptionPreRead::~ifileDescriptionPreRead() { Cancel(); }

void ifileDescriptionPreRead::Run()
{
    try {
        ReadDatabases(ListDatabases(m_projectFolder), m_stop, [this](Description&& description) {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_read.push_back(std::move(description));
        });
    } catch (const std::bad_alloc&) {
        // What the pre-read could not read is read when it is asked for.
    }
    m_finished.store(true);
}

void ifileDescriptionPreRead::Cancel()
{
    m_stop.store(true);
    Wait();
}

void ifileDescriptionPreRead::Wait()
{
    if (m_thread.joinable()) m_thread.join();
}

std::vector<ifileDescriptionPreRead::Description> ifileDescriptionPreRead::Take()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // m_read is left empty, so each description is handed out once; later ones wait for the next
    // call.
    return std::exchange(m_read, {});
}
