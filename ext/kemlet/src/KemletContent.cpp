/*
 * Keeps the content of a database's file list: file names with parallel kind and format
 * attributes, local copies of linked files keyed by exact name, optional files with flags, and the
 * device. File names are compared with UtlIsSameFileName rather than as plain strings, except
 * where the local-copy map is looked up. Files are added one by one with AddFile or AddLink,
 * replaced as a whole with SetRecords, and read back as records. RenameFile and UpdateFileToLocal
 * rewrite names in place and keep the local-copy map in step. Instances are handed out and freed
 * through KemletGetNewFileContent and KemletDeleteFileContent.
 */
#include "kemlet/KemletContentIf.h"

#include <foundation/Sys.h>
#include <foundation/UtlAscii.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

bool KemletIsOptionalSameFileName(const std::string& a, const std::string& b) { return UtlIsSameFileName(a, b); }

// Reports whether an outcome was stated: it copies the outcome into flag and returns true, or
// returns false and leaves flag as it was.
bool KemletContentIf::Answer(const std::optional<bool>& stated, bool& flag)
{
    if (!stated) return false;
    flag = *stated;
    return true;
}

bool KemletContentIf::IsFileInList(const std::string& fullName) const
{
    return std::any_of(m_files.begin(), m_files.end(),
                       [&](const std::string& name) { return UtlIsSameFileName(name, fullName); });
}

bool KemletContentIf::IsSameFileList(const std::vector<std::string>& names) const
{
    // std::equal over both ranges also checks length, so lists of different sizes, or the same
    // names in another order, are not the same.
    return std::equal(m_files.begin(), m_files.end(), names.begin(), names.end(), UtlIsSameFileName);
}

std::vector<KemletFileRecord> KemletContentIf::GetRecords() const
{
    std::vector<KemletFileRecord> records;
    records.reserve(m_files.size());
    // m_files and m_attributes run in parallel: AddFile pushes to both and SetRecords clears both,
    // so index i describes the same file in each.
    for (std::size_t i = 0; i < m_files.size(); ++i)
        records.push_back({m_files[i], m_attributes[i].kind, m_attributes[i].format});
    return records;
}

bool KemletContentIf::IsSameRecords(const std::vector<KemletFileRecord>& records) const
{
    if (records.size() != m_files.size()) return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Names compare as file names, but kind and format must match exactly.
        if (!UtlIsSameFileName(records[i].name, m_files[i]) || records[i].kind != m_attributes[i].kind ||
            records[i].format != m_attributes[i].format)
            return false;
    }
    return true;
}

bool KemletContentIf::IsContentOf(const std::string& database) const
{
    // A content that names no database matches every database. Otherwise only the title after the
    // last slash or backslash is compared, e.g. "/w/top.ndb" gives "top.ndb".
    if (m_describedDatabase.empty()) return true;
    const std::size_t separator = database.find_last_of("/\\");
    const std::string title = separator == std::string::npos ? database : database.substr(separator + 1);
    return UtlIsSameFileName(title, m_describedDatabase);
}

const KemletOptionalFile* KemletContentIf::FindOptionalFile(const std::string& name) const
{
    const auto found =
        std::find_if(m_optionalFiles.begin(), m_optionalFiles.end(),
                     [&](const KemletOptionalFile& file) { return KemletIsOptionalSameFileName(file.name, name); });
    // The pointer points into m_optionalFiles and is valid only until that vector next changes.
    return found == m_optionalFiles.end() ? nullptr : &*found;
}

void KemletContentIf::SetOptionalFile(const std::string& name, int flag)
{
    const auto found =
        std::find_if(m_optionalFiles.begin(), m_optionalFiles.end(),
                     [&](const KemletOptionalFile& file) { return KemletIsOptionalSameFileName(file.name, name); });
    // An existing entry keeps its spelling of the name and takes only the new flag; an unknown
    // name is appended.
    if (found != m_optionalFiles.end())
        found->flag = flag;
    else
        m_optionalFiles.push_back({name, flag});
}

void KemletContentIf::SetOptionalFiles(const std::vector<KemletOptionalFile>& files)
{
    // One entry per file, found by a key that compares as file names do.
    std::unordered_map<std::string, std::size_t> index;
    m_optionalFiles.clear();
    for (const KemletOptionalFile& file : files) {
        std::string key = file.name;
        // For example, "Src\A.v" and "src/a.v" share one key: the first spelling and position are
        // kept, and the later duplicate only replaces the flag.
        for (char& c : key) c = c == '\\' ? '/' : UtlToLower(c);
        const auto [found, added] = index.emplace(std::move(key), m_optionalFiles.size());
        if (added)
            m_optionalFiles.push_back(file);
        else
            m_optionalFiles[found->second].flag = file.flag;
    }
}

void KemletContentIf::SetDevice(const std::string& family, const std::string& die, const std::string& package)
{
    m_family = family;
    m_die = die;
    m_package = package;
}

void KemletContentIf::AddFile(const std::string& name, int kind, const std::string& format)
{
    m_files.push_back(name);
    m_attributes.push_back({kind, format});
}

void KemletContentIf::AddLink(const std::string& name, const std::string& localCopy)
{
    // Kind and format are not taken here; SetLastFileAttributes sets them for this file right
    // afterwards.
    AddFile(name);
    // The copy is keyed by the exact name string, not by file-name comparison, so every lookup
    // must use the same spelling.
    m_localCopies[name] = localCopy;
}

bool KemletContentIf::SetLastFileAttributes(int kind, const std::string& format)
{
    // False when no file has been added, so there is nothing to update.
    if (m_attributes.empty()) return false;
    m_attributes.back() = {kind, format};
    return true;
}

void KemletContentIf::SetRecords(const std::vector<KemletFileRecord>& records)
{
    std::map<std::string, std::string> links;
    m_files.clear();
    m_attributes.clear();
    for (const KemletFileRecord& record : records) {
        // Only local copies whose exact names appear among the new records survive; copies of
        // files no longer listed are dropped.
        const auto link = m_localCopies.find(record.name);
        if (link != m_localCopies.end()) links.insert(*link);
        AddFile(record.name, record.kind, record.format);
    }
    m_localCopies = std::move(links);
}

bool KemletContentIf::RenameFile(const std::string& from, const std::string& to)
{
    bool changed = false;
    const auto giveNewName = [&](std::string& name) {
        // Skips names that are not the file `from`, and names already spelled exactly as `to`, so
        // a rename that changes nothing returns false.
        if (!UtlIsSameFileName(name, from) || name == to) return;
        name = to;
        changed = true;
    };
    for (std::string& name : m_files) {
        // The local copy is looked up under the old name before renaming. It is then moved to the
        // new key, replacing any copy already stored there.
        const auto link = m_localCopies.find(name);
        const std::string oldName = name;
        giveNewName(name);
        if (link != m_localCopies.end() && name != oldName) {
            std::string copy = link->second;
            m_localCopies.erase(link);
            m_localCopies[name] = copy;
        }
    }
    // Used input files and optional files are renamed as well, but they hold no local copies.
    for (std::string& name : m_usedInputFiles) giveNewName(name);
    for (KemletOptionalFile& file : m_optionalFiles) giveNewName(file.name);
    return changed;
}

std::string KemletContentIf::GetLocalCopy(const std::string& link) const
{
    const auto found = m_localCopies.find(link);
    // Empty when the name is not a link.
    return found == m_localCopies.end() ? std::string() : found->second;
}

bool KemletContentIf::UpdateFileToLocal(const std::string& databaseName)
{
    // Applies only when a database name is set and it is the same file as databaseName.
    if (m_database.empty() || !UtlIsSameFileName(m_database, databaseName)) return false;
    for (std::string& name : m_files) {
        const auto link = m_localCopies.find(name);
        // Links with an empty copy stay links and keep their entry, which makes the result false.
        if (link == m_localCopies.end() || link->second.empty()) continue;
        const std::string copy = link->second;
        m_localCopies.erase(link);
        // The kind and format at this index stay with the file under its new name.
        name = copy;
    }
    // True only when no link entry remains, so entries for names not in m_files also make it
    // false.
    return m_localCopies.empty();
}

KemletContentIf* KemletGetNewFileContent(const KemletContentIf* source)
{
    // The caller owns the content until KemletDeleteFileContent.
    return (source ? std::make_unique<KemletContentIf>(*source) : std::make_unique<KemletContentIf>()).release();
}

void KemletDeleteFileContent(KemletContentIf*& content)
{
    // The unique_ptr deletes the content on return, and the caller's pointer is cleared, so a
    // second call with it deletes nothing.
    std::unique_ptr<KemletContentIf> owned(content);
    content = nullptr;
}
