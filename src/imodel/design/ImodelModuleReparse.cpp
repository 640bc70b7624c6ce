// The members of a design unit that parsing files again relies on: pointing
// the unit at another defining file, and taking a sub-block out of the links.
#include "imodel/design/ImodelModule.h"

#include "ifile/IfileManager.h"
#include "src/imodel/design/ImodelModuleNotify.h"

#include <zorpa/ZorpaString.h>

namespace {

// The text after the last "." of a name; the whole name without a dot.
std::string ExtensionOfFile(const ImodelFileName& name)
{
    const std::string& text = name.GetString();
    // When the name has no dot, rfind gives npos and npos + 1 wraps to 0, so the whole name is
    // returned; for "a.b.vhd" it gives "vhd".
    return text.substr(text.rfind('.') + 1);
}

boost::shared_ptr<IfileObjectEx> ProjectFileNamed(const std::string& fileName)
{
    Imodel* model = ImodelAliveModel();
    IfileManager* files = model ? model->GetFileManager() : nullptr;
    if (files == nullptr) return nullptr;
    // Looks the name up among the project's files; null once the model or its file manager is
    // gone.
    return files->GetFileFor(IfileObject::IsSameFileName(fileName.c_str(), ImodelFMFull), 0);
}

}  // namespace

bool ImodelModule::SetModuleFileName(const std::string& fileName, ImodelModule* other, bool restore)
{
    boost::shared_ptr<IfileObjectEx> file;
    // An empty name leaves `file` null, so the unit is pointed at no file below.
    if (!fileName.empty()) {
        const boost::shared_ptr<IfileObjectEx> otherFile = other ? other->GetModuleFile() : nullptr;
        file = otherFile && otherFile->GetFullFileName() == ImodelFileName(fileName) ? otherFile
                                                                                     : ProjectFileNamed(fileName);
    }
    bool result = true;
    const boost::shared_ptr<IfileObjectEx> current = GetModuleFile();
    // The result stays true unless `other` is given and the current and new files share a full
    // name; then it holds only when both are zorpaFT_SCH with extensions equal ignoring case.
    if (other != nullptr && current && file && current->GetFullFileName() == file->GetFullFileName()) {
        result = current->GetFileSpecificType() == zorpaFT_SCH && file->GetFileSpecificType() == zorpaFT_SCH &&
                 ZorpaCompareNoCase(ExtensionOfFile(current->GetFullFileName()),
                                    ExtensionOfFile(file->GetFullFileName())) == 0;
    }
    ChangeFile(file);
    if (restore && file) RestoreDeletedModuleInfo(this, file);
    return result;
}

int ImodelModule::ReplaceSubBlock(ImodelModule* sub, ImodelModule* replacement)
{
    if (sub == nullptr || replacement == nullptr || !m_subBlocks) return 0;
    // Nothing changes: only the count of its occurrences is returned.
    if (sub == replacement) return static_cast<int>(m_subBlocks->Count(sub));
    HierarchyChanged();
    const std::size_t occurrences = m_subBlocks->ReplaceAll(sub, replacement);
    // Runs even when nothing was replaced; AddParent below skips a parent already listed.
    sub->ForgetParent(this);
    if (occurrences > 0) replacement->AddParent(this);
    return static_cast<int>(occurrences);
}

int ImodelModule::DetachSubBlock(ImodelModule* sub)
{
    if (sub == nullptr) return 0;
    HierarchyChanged();
    // Every occurrence goes at once; unlike RemoveSubBlock, no change is notified.
    const std::size_t occurrences = m_subBlocks ? m_subBlocks->EraseAll(sub) : 0;
    sub->ForgetParent(this);
    return static_cast<int>(occurrences);
}
