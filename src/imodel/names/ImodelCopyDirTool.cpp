// The folder-copy description that the host's folder copy consults.
#include "imodel/names/ImodelCopyDirTool.h"

#include "imodel/names/imodelUtl.h"

#include <algorithm>

namespace {

// The last name component of a path; trailing separators are not part of it.
std::string LastName(std::string path)
{
    // LastName searches only for '/', so the separators must be in that form first; with no slash
    // the whole text is the name, e.g. "a/b/c.txt" gives "c.txt".
    ImodelSetValidSeparator(path, true);
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text after the last "." of a file's name; empty without one, or when
// the only dot starts the name.
std::string ExtensionOfTitle(const std::string& title)
{
    const std::size_t dot = title.find_last_of('.');
    // For example, "a.tar.gz" gives "gz", ".cshrc" gives "" because its only dot is at position 0,
    // and "Makefile" gives "".
    return dot == std::string::npos || dot == 0 ? std::string() : title.substr(dot + 1);
}

// Exempt extensions may be given as ".txt" or "txt"; only one leading dot is removed, so both
// compare equal to the bare "txt" from ExtensionOfTitle.
std::string WithoutLeadingDot(const std::string& extension)
{
    return !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
}

ImodelFileName FileNameInFolder(const ImodelFileName& folder, const std::string& name)
{
    std::string path = folder.GetString();
    ImodelSetValidSeparator(path, true);
    // A slash is appended only when missing, so "out" and "out/" both give "out/name"; an empty
    // folder gives the bare name.
    if (!path.empty() && path.back() != '/') path += '/';
    return ImodelFileName(path + name);
}

}  // namespace

ImodelCopyDirTool::ImodelCopyDirTool(const ImodelFileName& sourceFolder, const ImodelFileName& targetFolder,
                                     const std::string& filter)
    : m_sourceFolder(sourceFolder), m_targetFolder(targetFolder), m_filter(filter)
{
}

// Only the folders change: the filter, the read-only flag and the exempt list stay, so a subfolder
// is copied under the same rules.
void ImodelCopyDirTool::ChangeFoldersForRecurseCall(const ImodelFileName& sourceFolder,
                                                    const ImodelFileName& targetFolder)
{
    m_sourceFolder = sourceFolder;
    m_targetFolder = targetFolder;
}

const std::string& ImodelCopyDirTool::GetFilter() const { return m_filter; }

const ImodelFileName& ImodelCopyDirTool::GetSourceFolder() const { return m_sourceFolder; }

const ImodelFileName& ImodelCopyDirTool::GetTargetFolder() const { return m_targetFolder; }

bool ImodelCopyDirTool::NeedToCopyFolder(const ImodelFileName& folder, ImodelFileName& target)
{
    // The copy of a folder is named after its last component inside the current target folder; the
    // answer is always true, so no folder is skipped.
    target = FileNameInFolder(m_targetFolder, LastName(folder.GetString()));
    return true;
}

bool ImodelCopyDirTool::NeedToCopyFile(const ImodelFileName& file, ImodelFileName& target, bool& makeReadOnly)
{
    const std::string title = LastName(file.GetString());
    target = FileNameInFolder(m_targetFolder, title);
    const std::string extension = ExtensionOfTitle(title);
    // A file without an extension is always made read-only when m_readOnly is set; for example,
    // with ".TXT" exempt, "notes.txt" stays writable and "notes" does not.
    makeReadOnly = m_readOnly && (extension.empty() || !IsExempt(extension));
    return true;
}

void ImodelCopyDirTool::MakeCopiedFilesReadOnly(bool readOnly, std::vector<ImodelFileName>* exemptExtensions)
{
    m_readOnly = readOnly;
    // A null list keeps the previous exempt extensions; a non-null one replaces them all, and an
    // empty one clears them.
    if (exemptExtensions) m_exemptExtensions = *exemptExtensions;
}

bool ImodelCopyDirTool::IsExempt(const std::string& extension) const
{
    return std::any_of(m_exemptExtensions.begin(), m_exemptExtensions.end(), [&](const ImodelFileName& exempt) {
        // The comparison ignores case, so an exempt "Bit" also matches "bit".
        return ImodelIsSameStrNoCase(WithoutLeadingDot(exempt.GetString()), extension);
    });
}
