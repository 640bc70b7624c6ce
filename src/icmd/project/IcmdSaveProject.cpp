// save_project: the whole project file written under the progress meter.
#include "icmd/project/IcmdSaveProject.h"

#include "icmd/IcmdDoCommand.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/views/ImodelToolStatesManager.h"
#include "src/icmd/project/IcmdProjectFileGuard.h"
#include "src/icmd/project/IcmdProjectMeter.h"
#include "src/icmd/project/IcmdReadWriteProjectImpl.h"

#include <vector>

AcmdEnum::Result IcmdSaveProject::execDo()
{
    ImodelDesignManager& design = *Imodel::GetInstance().GetDesignManager();
    // Results of files left out at the open that did not come back are not
    // written for files the project no longer holds.
    ImodelContextToolStatesManager::ForgetFilesNotBack();
    // The writer writes into the design manager's project-file stream, so the stream is reset
    // before the writer is built.
    design.ResetProjectFileStream(true);
    const IcmdProjectMeter meter("Saving project");
    // Writing uses no converters.
    static const std::vector<Iconvert*> kNoConverters;
    IcmdReadWriteProjectImpl writer(ideProjectFileWrite, design.GetProjectFileStream(), kNoConverters,
                                    meter.GetCallback(), false);
    writer.SetOpenedFiles(m_openedFiles);
    const AcmdEnum::Result result = writer.Do(0, 100);
    if (result == AcmdEnum::Success) {
        // Only a successful write clears the need-save flag; after a failure the project stays
        // marked as changed.
        design.SetNeedSave(false);
        if (Imodel::GetInstance().IsDebugMsg()) ImodelDisplayPROJECT_SAVED_MSG(design.GetProjectName().c_str());
    } else if (!writer.FoundChangedElsewhere() && !writer.FoundLockHeld()) {
        ImodelSayNotSaved(design.GetProjectName(), writer.GetWriteError());
    }
    return result;
}

// Runs the writer as save_project does, but with KeepTextOnly and no meter, and hands back
// writer.Text(). The need-save flag is left alone, and text is set only on success.
bool IcmdProjectFileTextNow(std::string& text, std::vector<std::string>* openedFiles)
{
    ImodelDesignManager& design = *Imodel::GetInstance().GetDesignManager();
    ImodelContextToolStatesManager::ForgetFilesNotBack();
    design.ResetProjectFileStream(true);
    static const std::vector<Iconvert*> kNoConverters;
    IcmdReadWriteProjectImpl writer(ideProjectFileWrite, design.GetProjectFileStream(), kNoConverters, nullptr, false);
    writer.SetOpenedFiles(openedFiles);
    writer.KeepTextOnly();
    // Unlike execDo, every failure is reported here, including changed-elsewhere and lock
    // failures.
    if (writer.Do(0, 100) != AcmdEnum::Success) {
        ImodelSayNotSaved(design.GetProjectName(), writer.GetWriteError());
        return false;
    }
    text = writer.Text();
    return true;
}

bool IcmdDoSaveProject(bool keep, std::vector<std::string>* openedFiles)
{
    auto command = std::make_unique<IcmdSaveProject>();
    // A null list leaves the command's own opened-files setting in place.
    if (openedFiles) command->SetOpenedFiles(openedFiles);
    return IcmdDoCommand(std::move(command), keep);
}
