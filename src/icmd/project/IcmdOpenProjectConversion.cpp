// open_project on a project written by another version: the version tests
// and questions, the backup (a copy of the project file, or a zip archive of
// the whole project folder), the converters the version calls for and the
// conversion that the host and the core tools run before the file is read,
// with the record of its moves that makes it one step (IconvertJournal).
#include "icmd/project/IcmdOpenProject.h"

#include "icmd/project/IcmdReadWriteProject.h"
#include "iconvert/Iconvert.h"
#include "iconvert/IconvertAddOldCoresToWS.h"
#include "iconvert/IconvertJournal.h"
#include "iconvert/IconvertOmbrix.h"
#include "iconvert/IconvertPackages.h"
#include "iconvert/IconvertPowerFiles.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "itool/QuorlaneCoreToolManager.h"
#include "src/icmd/icmdManagers.h"
#include "src/icmd/project/IcmdReadWriteProjectImpl.h"
#include "src/icmd/project/ImodelCopyProjectDirTool.h"

#include <fenwold/Zipper.h>
#include <foundation/AcmdManager.h>
#include <foundation/Arev.h>
#include <foundation/Sys.h>

namespace {

void* HostParentWindow()
{
    ImodelHost* host = Imodel::GetInstance().GetHost();
    return host ? host->GetParentWindow() : nullptr;
}

// The archive name as given, made absolute against the command folder.
std::string ArchivePath(const AcmdFileNameParam& parameter)
{
    const std::string given = parameter.GetObject();
    return given.empty() ? given : AcmdGetFullPath(given, AcmdManager::GetInstance().GetCurrentFolder());
}

// The first name of "alu.zip", "alu_1.zip", "alu_2.zip"... that nothing holds.
std::string FreeArchiveName(const std::string& archive)
{
    if (!UtlDoesDiskObjectExist(archive)) return archive;
    const std::string stem = archive.ends_with(".zip") ? archive.substr(0, archive.size() - 4) : archive;
    for (int number = 1;; ++number) {
        const std::string candidate = stem + "_" + std::to_string(number) + ".zip";
        if (!UtlDoesDiskObjectExist(candidate)) return candidate;
    }
}

}  // namespace

std::string IcmdOpenProject::GetBrowseFilter() const { return backup_file ? backup_file->GetFilterString() : ""; }

void IcmdOpenProject::SetDefaultZipPath()
{
    if (!backup_file || !backup_file->GetObject().empty()) return;
    std::string project = UtlGetQualifiedPath(file.GetObject());
    UtlSetValidSeparator(project);
    const std::size_t slash = project.rfind(SysGetDirChar());
    if (slash == std::string::npos) return;
    backup_file->SetObject(project.substr(0, slash) + ".zip");
    m_defaultArchive = true;
}

bool IcmdOpenProject::ValidateBackupOptions()
{
    if (!do_backup_on_convert || !backup_file || !do_backup_on_convert->GetObject() || m_defaultArchive) return true;
    const std::string archive = ArchivePath(*backup_file);
    if (!UtlDoesDiskObjectExist(archive)) return true;
    return ImodelDisplayFILE_ALREADY_EXISTS_SINGLE_QRY(GetEnvironment(), MdbYES, archive.c_str()) == MdbYES;
}

void IcmdOpenProject::AddConverter(std::unique_ptr<Iconvert> converter)
{
    m_converterList.push_back(converter.get());
    m_converters.push_back(std::move(converter));
}

void IcmdOpenProject::DestroyConverters()
{
    m_converterList.clear();
    m_converters.clear();
}

bool IcmdOpenProject::PrepareConvertProject(IcmdReadWriteProject* header)
{
    if (!header) return false;
    ImodelSetAndRestoreModelFlagObject converting(Imodel::GetIsConvertingProject(), true);
    void* parent = HostParentWindow();
    m_needsConversion = false;
    header->GetProjVer(m_projectMajor, m_projectMinor);
    int ideMinor = 0;
    int ideMajor = 0;
    ImodelGetIdeMinorMajor(ideMinor, ideMajor);
    if (m_projectMajor > ideMajor || (m_projectMajor == ideMajor && m_projectMinor > ideMinor)) {
        ImodelDisplayCONVERT_FUTURE_PROJECT_QRY(parent, MdbOK);
        return false;
    }
    if (m_projectMajor == 6 && m_projectMinor == 5) {
        ImodelDisplayCONVERT_INCOMPATIBLE_PROJECT_QRY(parent, MdbOK, m_projectMajor, m_projectMinor);
        return false;
    }
    if (m_projectMajor == ideMajor && m_projectMinor == ideMinor) return true;
    // A conversion moves files before the project file is read whole:
    // damage found then would leave them moved, and the next open would
    // drop them. The file is parsed whole first; conversions are rare.
    IcmdReadWriteProjectImpl whole(ideProjectFileHeader, icmdDesign().GetProjectFileStream(), m_converterList, nullptr,
                                   false);
    whole.ParseWholeFile();
    if (whole.Do(0, 100) != AcmdEnum::Success) return false;
    // A conversion moves files and then saves the project file: a file or
    // folder that cannot be written (a checkout left read-only) would keep
    // the old version with the files already moved, and the next open would
    // convert again and lose them.
    const std::string projectFile = icmdDesign().GetProjectFileName().GetString();
    if (SysAccess(projectFile, 2) != 0 || SysAccess(icmdDesign().GetProjectFolder().GetString(), 2) != 0) {
        ImodelDisplayPROJECT_NOT_CONVERTIBLE_MSG(projectFile.c_str());
        return false;
    }
    m_needsConversion = true;
    ImodelHost* host = Imodel::GetInstance().GetHost();
    bool proceed = true;
    if (m_zipMode && !Imodel::IsRunningScript()) {
        // The host asks its own question, and may choose the archive.
        if (host) proceed = host->AskConvertProject(this);
    } else {
        proceed = ImodelDisplayCONVERT_NEED_CONVERT_QRY(parent, MdbYES, icmdDesign().GetProjectName().c_str(),
                                                        ArevGetReleaseVerinfoString().c_str()) == MdbYES;
    }
    if (!proceed) return false;

    // Without an archive, the project file as it was stays beside it. Nothing
    // is converted without that copy: a conversion cannot be undone.
    if (!m_zipMode || (do_backup_on_convert && !do_backup_on_convert->GetObject())) {
        const std::string copy =
            projectFile + ".convert." + std::to_string(m_projectMajor) + "." + std::to_string(m_projectMinor) + ".bak";
        if (std::string reason;
            SysCopy(SysProjectPlace(projectFile), SysProjectPlace(copy), SysSourceLink::Refuse, &reason) != 0) {
            ImodelSayNotCopied(projectFile, copy, reason);
            return false;
        }
    }
    bool hostHandlesPackages = false;
    if (host) host->PrepareConversion(header, m_threadCommands, hostHandlesPackages);
    const int major = m_projectMajor;
    const int minor = m_projectMinor;
    if (IsPre_Kiltora(major, minor)) AddConverter(std::make_unique<IconvertOmbrix>());
    if (IsPre_PackageFilesParsing(major, minor) && !ImodelVHDLPackagesInPackageFolder())
        AddConverter(std::make_unique<IconvertPackages>());
    if (IsPre_QVP_And_Block_FilesInWS(major, minor)) AddConverter(std::make_unique<IconvertAddOldCoresToWS>());
    if (IsPre_PowerFilesInSimulationFolder(major, minor)) AddConverter(std::make_unique<IconvertPowerFiles>());
    m_convertPackages = !hostHandlesPackages && IsPre_PackageFilesParsing(major, minor);
    return true;
}

bool IcmdOpenProject::WriteBackupArchive()
{
    std::string archive = ArchivePath(*backup_file);
    // A name the open chose replaces nothing that is there (the user's own
    // download of the project, say): the archive takes a free name.
    if (m_defaultArchive && !archive.empty() && UtlDoesDiskObjectExist(archive)) {
        const std::string taken = archive;
        archive = FreeArchiveName(archive);
        ImodelDisplayBACKUP_NAME_TAKEN_MSG(taken.c_str(), archive.c_str());
    }
    // The archive replaces a file of its name only once it is complete: an
    // older archive stays as it was when the new one cannot be written.
    if (archive.empty() || (UtlDoesDiskObjectExist(archive) && !UtlDoesFileExist(archive))) {
        ImodelDisplayFAILED_OVERWRITE_FILE_QRY(GetEnvironment(), MdbOK, archive.c_str());
        return false;
    }
    // The archiver leaves its own file out: named as the project file or a
    // source of the project, the archive would replace it and hold no copy
    // of it. An older archive in the project folder may be replaced.
    const std::string folder = icmdDesign().GetProjectFolder().GetString();
    if (UtlDoesFileExist(archive) && !archive.ends_with(".zip") &&
        ImodelCopyProjectDirTool::IsReallyInFolder(archive, folder)) {
        ImodelDisplayBACKUP_IN_PROJECT_MSG(archive.c_str());
        return false;
    }
    // An archive in a folder of its own: the folder is made.
    const std::string archiveFolder = archive.substr(0, archive.rfind(SysGetDirChar()));
    if (!archiveFolder.empty() && !UtlValidateOrCreateFolder(SysUserPath(archiveFolder)))
        SysDebugPrintf("Archive %s: the folder cannot be made\n", archive.c_str());
    Fenwold::Zipper zipper(archive, 0, 0);
    const bool added = zipper.AddFolderToZip(icmdDesign().GetProjectFolder().GetString(), 0);
    // Its own name taken meanwhile is not replaced either.
    if (!zipper.CloseZip(!m_defaultArchive) || !added) {
        if (!zipper.GetError().empty())
            ImodelDisplayBACKUP_NOT_WRITTEN_MSG(archive.c_str(), zipper.GetError().c_str());
        ImodelDisplayFAILED_CREATE_BACKUP_QRY(GetEnvironment(), MdbOK, archive.c_str());
        return false;
    }
    ImodelDisplayCREATED_BACKUP_MSG(archive.c_str());
    if (zipper.GetLinkCount() > 0) ImodelDisplayBACKUP_HOLDS_LINKS_MSG(archive.c_str(), zipper.GetLinkCount());
    return true;
}

bool IcmdOpenProject::RecoverConversion()
{
    // The version is read anew under the record's lock: a shell that
    // converted the project meanwhile has saved it by the time it let go.
    const auto readVersion = [this](int& major, int& minor) {
        IcmdReadWriteProjectImpl header(ideProjectFileHeader, icmdDesign().GetProjectFileStream(), m_converterList,
                                        nullptr, false);
        if (header.Do(0, 100) != AcmdEnum::Success) return false;
        header.GetProjVer(major, minor);
        return true;
    };
    const IconvertJournal::Found found =
        IconvertJournal::Recover(icmdDesign().GetProjectFileName().GetString(), readVersion);
    return found == IconvertJournal::Found::None || found == IconvertJournal::Found::Undone ||
           found == IconvertJournal::Found::Finished;
}

void IcmdOpenProject::UndoConversion()
{
    if (!m_journal) return;
    m_journal->Undo();
    m_journal.reset();
}

bool IcmdOpenProject::DoConvertProject()
{
    if (!m_needsConversion) return true;
    if (m_zipMode && do_backup_on_convert && backup_file && do_backup_on_convert->GetObject() && !WriteBackupArchive())
        return false;
    // Every move is recorded before it is made, until the converted project
    // file is saved: a shell killed meanwhile leaves the record to the next
    // open, which undoes the moves; an open that fails undoes them itself.
    const std::string projectFile = icmdDesign().GetProjectFileName().GetString();
    m_journal = std::make_unique<IconvertJournal>(projectFile);
    std::string reason;
    if (!m_journal->Begin(m_projectMajor, m_projectMinor, reason)) {
        m_journal.reset();
        ImodelDisplayCONVERSION_NOT_RECORDED_MSG(projectFile.c_str(), reason.c_str());
        return false;
    }
    for (Iconvert* converter : m_converterList) converter->SetJournal(m_journal.get());
    Imodel& model = Imodel::GetInstance();
    if (ImodelHost* host = model.GetHost();
        host && !host->ConvertProject(m_threadCommands, m_converterList, m_convertPackages))
        return false;
    const Imodel::CoreToolManagerRange managers = model.GetCoreToolManagers();
    for (auto manager = managers.first; manager != managers.second; ++manager)
        (*manager)->ConvertDataBase(m_projectMajor, m_projectMinor);
    return true;
}
