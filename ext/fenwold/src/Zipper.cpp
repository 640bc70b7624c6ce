#include "fenwold/Zipper.h"

#include <foundation/Sys.h>

#include <zip.h>

#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace Fenwold {

struct Zipper::Archive {
    // The archive is written into `memory`; the system layer then puts it
    // on disk whole, under a temporary named after its writer: the archive
    // library's own temporary beside the target would be a name no sweep
    // knows, left behind by a writer killed while it wrote.
    zip_source_t* memory = nullptr;
    zip_t* zip = nullptr;
    zip_int64_t entries = 0;
    bool failed = false;
    // The real path the walk must not archive: the archive's own.
    std::set<std::string> own;
    // The links' texts, read until the archive is written.
    std::deque<std::string> texts;
};

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The real path a file will have once it exists: its folder's real path and
// its own name.
std::string FutureRealPath(const std::string& path)
{
    const std::string folder = SysGetRealPath(FolderOf(path));
    return folder.empty() ? std::string() : folder + "/" + NameOf(path);
}

}  // namespace

Zipper::Zipper(const std::string& archive, int, int)
    : m_target(SysGetQualifiedPath(archive)), m_archive(std::make_unique<Archive>())
{
    if (m_target.empty() || m_target.back() == '/') {
        Fail("the archive needs a file name");
        return;
    }
    zip_error_t reason;
    zip_error_init(&reason);
    m_archive->memory = zip_source_buffer_create(nullptr, 0, 0, &reason);
    if (m_archive->memory) {
        m_archive->zip = zip_open_from_source(m_archive->memory, ZIP_CREATE | ZIP_TRUNCATE, &reason);
        // Kept past the close, which would free it with the archive.
        if (m_archive->zip) zip_source_keep(m_archive->memory);
    }
    if (!m_archive->zip) {
        Fail(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return;
    }
    zip_error_fini(&reason);
    if (const std::string own = FutureRealPath(m_target); !own.empty()) m_archive->own.insert(own);
}

Zipper::~Zipper()
{
    if (m_archive && m_archive->zip) zip_discard(m_archive->zip);
    if (m_archive && m_archive->memory) zip_source_free(m_archive->memory);
}

void Zipper::Fail(const std::string& why)
{
    if (m_error.empty()) m_error = why;
    m_archive->failed = true;
}

bool Zipper::AddFolderToZip(const std::string& folder, int)
{
    if (!m_archive->zip) return false;
    const std::string root = SysGetQualifiedPath(folder);
    const std::string rootName = NameOf(root);
    if (root.empty() || rootName.empty() || !UtlDoesPathExist(root)) {
        Fail("'" + folder + "' is not a folder");
        return false;
    }
    // (disk path, name in the archive), walked depth first in name order.
    // No link is followed, so each folder is met once.
    std::vector<std::pair<std::string, std::string>> pending = {{root, rootName}};
    while (!pending.empty()) {
        const auto [path, name] = std::move(pending.back());
        pending.pop_back();
        std::vector<std::string> children;
        if (!SysListFolder(path, children)) {
            Fail("the folder '" + path + "' cannot be read");
            return false;
        }
        if (zip_dir_add(m_archive->zip, (name + "/").c_str(), ZIP_FL_ENC_UTF_8) < 0) {
            Fail(zip_strerror(m_archive->zip));
            return false;
        }
        ++m_archive->entries;
        // Files in name order; sub-folders after them, the first one on top.
        std::vector<std::pair<std::string, std::string>> folders;
        for (const std::string& child : children) {
            const std::string childPath = path + "/" + child;
            const std::string childName = name + "/" + child;
            // The name itself, not what a link at it leads to.
            SysStatInfo info;
            if (SysNameStat(childPath, &info) != 0) continue;
            if (SysIsSymbolicLink(info)) {
                if (!AddLink(childPath, childName)) return false;
                continue;
            }
            if (SysIsDirectory(info)) {
                folders.emplace_back(childPath, childName);
                continue;
            }
            if (!SysIsRegularFile(info) || m_archive->own.count(FutureRealPath(childPath)) != 0) continue;
            zip_source_t* source = zip_source_file(m_archive->zip, childPath.c_str(), 0, 0);
            if (!source || zip_file_add(m_archive->zip, childName.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
                if (source) zip_source_free(source);
                Fail(zip_strerror(m_archive->zip));
                return false;
            }
            ++m_archive->entries;
        }
        pending.insert(pending.end(), folders.rbegin(), folders.rend());
    }
    return true;
}

bool Zipper::AddLink(const std::string& path, const std::string& name)
{
    std::string text;
    if (!SysReadLink(path, text)) {
        Fail("the link '" + path + "' cannot be read");
        return false;
    }
    // The link's text is the entry's content; the Unix mode in the entry's
    // outside attributes marks it as a link for whoever unpacks it.
    m_archive->texts.push_back(std::move(text));
    const std::string& kept = m_archive->texts.back();
    zip_source_t* source = zip_source_buffer(m_archive->zip, kept.data(), kept.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(m_archive->zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : zip_int64_t{-1};
    if (index < 0) {
        if (source) zip_source_free(source);
        Fail(zip_strerror(m_archive->zip));
        return false;
    }
    constexpr zip_uint32_t kLinkMode = 0120777;
    if (zip_file_set_external_attributes(m_archive->zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         kLinkMode << 16) < 0) {
        Fail(zip_strerror(m_archive->zip));
        return false;
    }
    ++m_archive->entries;
    ++m_links;
    return true;
}

bool Zipper::CloseZip(bool replace)
{
    if (!m_archive->zip) return false;
    zip_t* zip = std::exchange(m_archive->zip, nullptr);
    if (m_archive->failed || m_archive->entries == 0) {
        if (m_archive->entries == 0) Fail("nothing was added to the archive");
        zip_discard(zip);
        return false;
    }
    // The files are read now, while the archive is written.
    if (zip_close(zip) != 0) {
        Fail(zip_strerror(zip));
        zip_discard(zip);
        return false;
    }
    std::string bytes;
    if (!ReadMemory(bytes)) return false;
    std::string error;
    // The archive's name is the user's (a backup beside the project, or one
    // the user named).
    const SysUserPath target(m_target);
    const bool placed =
        replace ? SysWriteFileAtomically(target, bytes, &error) : SysWriteNewFile(target, bytes, &error);
    if (!placed) {
        Fail("the archive cannot take the name '" + m_target + "': " + error);
        return false;
    }
    return true;
}

bool Zipper::ReadMemory(std::string& bytes)
{
    zip_source_t* memory = m_archive->memory;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(memory, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(memory) != 0) {
        Fail(zip_error_strerror(zip_source_error(memory)));
        return false;
    }
    bytes.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_source_read(memory, bytes.data(), stat.size);
    zip_source_close(memory);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        Fail(read < 0 ? zip_error_strerror(zip_source_error(memory)) : "the archive was cut short in memory");
        return false;
    }
    return true;
}

}  // namespace Fenwold
