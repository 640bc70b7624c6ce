#include "fenwold/Zipper.h"

#include <foundation/Sys.h>
#include <foundation/SysFolderWalk.h>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace Fenwold {

namespace {

// Zeros an archive takes in all for the holes of sparse files. A hole costs
// no disk, yet zip keeps no holes: each byte of one is compressed like any
// other, so a received project with a file of a terabyte of nothing would
// make its backup run for hours. No real project comes near this.
constexpr std::int64_t kMaxHoleBytes = std::int64_t{1} << 30;
// Files held open at once, read and compressed together.
constexpr std::size_t kFilesAtOnce = 64;

// The failure of a read, for the archive to tell.
struct ReadFailure {
    std::string reason;
};

// What libzip reads of a file: the descriptor the walk opened, up to the
// size the file had then.
struct FileSource {
    std::unique_ptr<SysOpenedFile> file;
    std::string path;                // for messages
    std::int64_t holes = 0;          // its holes when it was opened
    ReadFailure* failure = nullptr;  // the archive's
    std::int64_t at = 0;
    zip_error_t error{};
    ~FileSource() { zip_error_fini(&error); }
};

zip_int64_t ReadFileSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<FileSource*>(state);
    const auto fail = [&](const std::string& why, int code) -> zip_int64_t {
        if (source->failure->reason.empty()) source->failure->reason = why;
        zip_error_set(&source->error, ZIP_ER_READ, code);
        return -1;
    };
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::int64_t got = source->file->ReadAt(source->at, static_cast<char*>(data), length);
        if (got < 0) {
            const int code = errno;
            return fail("'" + source->path + "' cannot be read: " + std::strerror(code), code);
        }
        if ((got == 0 && length > 0 && source->at < source->file->Info().size) ||
            source->file->HoleBytesGiven() > source->holes)
            return fail("'" + source->path + "' changed while it was archived", EIO);
        source->at += got;
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&source->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(source->file->Info().size);
        stat->mtime = static_cast<time_t>(source->file->Info().time / 1000000000);
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        // The archive keeps the state; the file is let go now.
        source->file.reset();
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// An archive written into memory: its source is kept past its close, to be
// read back.
struct MemoryZip {
    zip_source_t* memory = nullptr;
    zip_t* zip = nullptr;
};

bool OpenMemoryZip(MemoryZip& archive, std::string& error)
{
    zip_error_t reason;
    zip_error_init(&reason);
    archive.memory = zip_source_buffer_create(nullptr, 0, 0, &reason);
    if (archive.memory) {
        archive.zip = zip_open_from_source(archive.memory, ZIP_CREATE | ZIP_TRUNCATE, &reason);
        // Kept past the close, which would free it with the archive.
        if (archive.zip) zip_source_keep(archive.memory);
    }
    if (!archive.zip) error = zip_error_strerror(&reason);
    zip_error_fini(&reason);
    return archive.zip != nullptr;
}

// An entry waiting for its batch of files to be compressed, so that the
// archive holds its entries in the order of the walk.
struct WaitingEntry {
    SysWalkKind kind;
    std::string name;
    const std::string* text = nullptr;  // a link's
    zip_uint64_t index = 0;             // a file's, in the batch
    std::uint32_t mode = 0;             // a file's
};

}  // namespace

struct Zipper::Archive {
    // The archive is written into `main`'s memory; the system layer then
    // puts it on disk whole, under a temporary named after its writer: the
    // archive library's own temporary beside the target would be a name no
    // sweep knows, left behind by a writer killed while it wrote.
    MemoryZip main;
    zip_int64_t entries = 0;
    bool failed = false;
    // The file the walk must not archive: the archive's own, by the
    // identity of its folder and its name.
    SysFileIdentity ownFolder;
    std::string ownName;
    // The links' texts, read until the archive is written.
    std::deque<std::string> texts;
    // The files being read: compressed together into `batch`, then copied
    // into the archive as they are, compressed.
    MemoryZip batch;
    // What libzip reads the batch's files through, until it is written.
    std::vector<std::unique_ptr<FileSource>> reading;
    std::vector<WaitingEntry> waiting;
    // The batches compressed, opened for reading until the archive is written.
    std::vector<zip_t*> done;
    std::int64_t holes = 0;
    ReadFailure failure;

    ~Archive()
    {
        if (main.zip) zip_discard(main.zip);
        if (main.memory) zip_source_free(main.memory);
        if (batch.zip) zip_discard(batch.zip);
        if (batch.memory) zip_source_free(batch.memory);
        for (zip_t* zip : done) zip_discard(zip);
    }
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

}  // namespace

Zipper::Zipper(const std::string& archive, int, int)
    : m_target(SysGetQualifiedPath(archive)), m_archive(std::make_unique<Archive>())
{
    if (m_target.empty() || m_target.back() == '/') {
        Fail("the archive needs a file name");
        return;
    }
    std::string error;
    if (!OpenMemoryZip(m_archive->main, error)) {
        Fail(error);
        return;
    }
    m_archive->ownFolder = SysGetFileIdentity(FolderOf(m_target));
    m_archive->ownName = NameOf(m_target);
}

Zipper::~Zipper() = default;

void Zipper::Fail(const std::string& why)
{
    if (m_error.empty()) m_error = why;
    m_archive->failed = true;
}

bool Zipper::AddFolderToZip(const std::string& folder, int)
{
    if (!m_archive->main.zip || m_archive->failed) return false;
    const std::string root = SysGetQualifiedPath(folder);
    const std::string rootName = NameOf(root);
    if (root.empty() || rootName.empty() || !UtlDoesPathExist(root)) {
        Fail("'" + folder + "' is not a folder");
        return false;
    }
    // Walked by handles: each file is read from what the walk opened, and
    // a name turned into a link meanwhile is archived as that link. The
    // project's folder is the one held, whatever its name leads to now.
    std::string error;
    const SysWalkVisitor visit = [&](SysWalkEntry& entry) {
        const std::string name = entry.relative.empty() ? rootName : rootName + "/" + entry.relative;
        switch (entry.kind) {
        case SysWalkKind::Folder:
            m_archive->waiting.push_back({SysWalkKind::Folder, name + "/"});
            return true;
        case SysWalkKind::Link:
            m_archive->texts.push_back(std::move(entry.link));
            m_archive->waiting.push_back({SysWalkKind::Link, name, &m_archive->texts.back()});
            return true;
        case SysWalkKind::File:
            if (entry.folder == m_archive->ownFolder && entry.Name() == m_archive->ownName) return true;
            return AddFile(std::move(entry.file), name, root + "/" + entry.relative);
        }
        return true;
    };
    const SysPlace project = SysProjectPlace(root);
    const bool walked =
        project.IsHeldFolder() ? SysWalkFolder(project, visit, error) : SysWalkFolder(SysUserPath(root), visit, error);
    if (!walked) {
        Fail(error.empty() ? m_error : error);
        return false;
    }
    return AddWaiting();
}

bool Zipper::AddFile(std::unique_ptr<SysOpenedFile> file, const std::string& name, const std::string& path)
{
    // A sparse file is read without reading its holes, but each zero of
    // them is still compressed: the holes an archive takes are bounded.
    const std::int64_t left = kMaxHoleBytes - m_archive->holes;
    const std::int64_t holes = file->HoleBytes(left);
    if (holes < 0) {
        Fail("'" + path + "' cannot be read: " + std::strerror(errno));
        return false;
    }
    if (holes > left) {
        Fail("'" + path + "' is a sparse file of " + std::to_string(file->Info().size) +
             " bytes, most of them holes: an archive takes no more than " + std::to_string(kMaxHoleBytes) +
             " bytes of holes in all");
        return false;
    }
    m_archive->holes += holes;
    std::string error;
    if (!m_archive->batch.zip && !OpenMemoryZip(m_archive->batch, error)) {
        Fail(error);
        return false;
    }
    const std::uint32_t mode = file->Info().mode;
    FileSource& state = *m_archive->reading.emplace_back(std::make_unique<FileSource>());
    state.file = std::move(file);
    state.path = path;
    state.holes = holes;
    state.failure = &m_archive->failure;
    zip_error_init(&state.error);
    zip_source_t* reader = zip_source_function(m_archive->batch.zip, ReadFileSource, &state);
    if (!reader) {
        Fail(zip_strerror(m_archive->batch.zip));
        return false;
    }
    const zip_int64_t index =
        zip_file_add(m_archive->batch.zip, std::to_string(m_archive->waiting.size()).c_str(), reader, 0);
    if (index < 0) {
        zip_source_free(reader);
        Fail(zip_strerror(m_archive->batch.zip));
        return false;
    }
    m_archive->waiting.push_back({SysWalkKind::File, name, nullptr, static_cast<zip_uint64_t>(index), mode});
    // The files are held open only a batch at a time.
    return zip_get_num_entries(m_archive->batch.zip, 0) < static_cast<zip_int64_t>(kFilesAtOnce) || AddWaiting();
}

bool Zipper::AddWaiting()
{
    Archive& archive = *m_archive;
    zip_t* batch = nullptr;
    if (archive.batch.zip) {
        // The batch's files are read and compressed now, then let go.
        zip_t* written = std::exchange(archive.batch.zip, nullptr);
        if (zip_close(written) != 0) {
            Fail(archive.failure.reason.empty() ? std::string(zip_strerror(written)) : archive.failure.reason);
            zip_discard(written);
            archive.reading.clear();
            return false;
        }
        archive.reading.clear();
        zip_error_t reason;
        zip_error_init(&reason);
        batch = zip_open_from_source(archive.batch.memory, ZIP_RDONLY, &reason);
        if (!batch) {
            Fail(zip_error_strerror(&reason));
            zip_error_fini(&reason);
            return false;
        }
        zip_error_fini(&reason);
        // The batch now owns its memory.
        archive.batch.memory = nullptr;
        archive.done.push_back(batch);
    }
    zip_t* zip = archive.main.zip;
    for (const WaitingEntry& entry : archive.waiting) {
        zip_int64_t index = -1;
        if (entry.kind == SysWalkKind::Folder) {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_GUESS);
        } else {
            // A link's text is its content (its mode marks it as a link for
            // whoever unpacks it); a file's compressed bytes are copied as
            // they are.
            zip_source_t* source = entry.kind == SysWalkKind::Link
                                       ? zip_source_buffer(zip, entry.text->data(), entry.text->size(), 0)
                                       : zip_source_zip(zip, batch, entry.index, 0, 0, -1);
            index = source ? zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_GUESS) : zip_int64_t{-1};
            if (index < 0 && source) zip_source_free(source);
            constexpr zip_uint32_t kLinkMode = 0120777;
            const zip_uint32_t mode = entry.kind == SysWalkKind::Link ? kLinkMode : entry.mode;
            if (index >= 0 && zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                               mode << 16) < 0)
                index = -1;
            if (index >= 0 && entry.kind == SysWalkKind::Link) ++m_links;
        }
        if (index < 0) {
            Fail(zip_strerror(zip));
            return false;
        }
        ++archive.entries;
    }
    archive.waiting.clear();
    return true;
}

bool Zipper::CloseZip(bool replace)
{
    if (!m_archive->main.zip) return false;
    if (!m_archive->failed && !AddWaiting()) {
        zip_discard(std::exchange(m_archive->main.zip, nullptr));
        return false;
    }
    zip_t* zip = std::exchange(m_archive->main.zip, nullptr);
    if (m_archive->failed || m_archive->entries == 0) {
        if (m_archive->entries == 0) Fail("nothing was added to the archive");
        zip_discard(zip);
        return false;
    }
    // The batches' compressed bytes are copied in now.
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
    // The batches are no longer needed.
    for (zip_t* batch : m_archive->done) zip_discard(batch);
    m_archive->done.clear();
    zip_source_t* memory = m_archive->main.memory;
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
