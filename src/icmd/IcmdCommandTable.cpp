/*
 * Holds the shell's table of project commands and registers them. Each row pairs a Tcl command
 * name with a flag for commands that need linking and a factory that builds the command for a
 * given model. IcmdGetCommandTable builds the rows once. IcmdRegisterCommandRows walks them in
 * table order: it skips a row with no factory, and it reports a linking-only row as turned off
 * while linking is disabled. It then checks each built prototype's name against its row before
 * handing the prototype to the registry. The services object's RegisterCommands passes this whole
 * table in, together with the model and the linking setting.
 */
#include "src/icmd/IcmdCommandTable.h"

#include "icmd/cores/IcmdConfigureCore.h"
#include "icmd/cores/IcmdCreateCore.h"
#include "icmd/cores/IcmdCreateDesign.h"
#include "icmd/cores/IcmdOpenVeyrun.h"
#include "icmd/design/IcmdDumpAllModules.h"
#include "icmd/design/IcmdDumpCatalog.h"
#include "icmd/design/IcmdDumpComponents.h"
#include "icmd/design/IcmdGetToolVersion.h"
#include "icmd/design/IcmdIsFileReadOnly.h"
#include "icmd/design/IcmdNewFile.h"
#include "icmd/design/IcmdOpenConstraintsEditor.h"
#include "icmd/design/IcmdSetRoot.h"
#include "icmd/files/IcmdAddFileToLibrary.h"
#include "icmd/files/IcmdAddLibrary.h"
#include "icmd/files/IcmdCopyLocally.h"
#include "icmd/files/IcmdCreateLink.h"
#include "icmd/files/IcmdImportFiles.h"
#include "icmd/files/IcmdPublishFile.h"
#include "icmd/files/IcmdRefresh.h"
#include "icmd/files/IcmdRemoveFilesFromProject.h"
#include "icmd/files/IcmdRemoveLibrary.h"
#include "icmd/files/IcmdRenameLibrary.h"
#include "icmd/files/IcmdRetargetLink.h"
#include "icmd/files/IcmdUseFile.h"
#include "icmd/files/IcmdUseSourceFile.h"
#include "icmd/organize/IcmdOrganizeCDBs.h"
#include "icmd/organize/IcmdOrganizeConstraints.h"
#include "icmd/organize/IcmdOrganizeSources.h"
#include "icmd/organize/IcmdOrganizeStimulus.h"
#include "icmd/organize/IcmdTestOrganizedFiles.h"
#include "icmd/project/IcmdCloseProject.h"
#include "icmd/project/IcmdNewProject.h"
#include "icmd/project/IcmdOpenProject.h"
#include "icmd/project/IcmdSaveProject.h"
#include "icmd/project/IcmdSaveProjectAs.h"
#include "icmd/settings/IcmdChangeProjectSettings.h"
#include "icmd/settings/IcmdModelSimOptions.h"
#include "icmd/settings/IcmdSimulationOptions.h"
#include "icmd/settings/IcmdUserLibraryOptions.h"
#include "imodel/model/Imodel.h"

#include <foundation/AcmdManager.h>
#include <foundation/Sys.h>

#include <string>

// The table is a function-local static, built on the first call and then shared by every caller.
// The second field of a row marks a command that only linking allows: create_links,
// change_link_source, export_as_link and unlink. Keep the name in each row equal to the name its
// command answers, or registration drops the row.
const std::vector<IcmdCommandRow>& IcmdGetCommandTable()
{
    // Each command's own work adds its factory to its row.
    static const std::vector<IcmdCommandRow> table = {
        {"import_files", false, IcmdFactoryForModel<IcmdImportFiles>(false)},
        {"delete_files", false, IcmdFactoryForModel<IcmdRemoveFilesFromProject>()},
        {"new_project", false, IcmdFactoryOf<IcmdNewProject>()},
        {"close_project", false, IcmdFactoryOf<IcmdCloseProject>()},
        {"save_project", false, IcmdFactoryOf<IcmdSaveProject>()},
        {"open_project", false, IcmdFactoryOf<IcmdOpenProject>()},
        {"save_project_as", false, IcmdFactoryOf<IcmdSaveProjectAs>()},
        {"set_root", false, IcmdFactoryOf<IcmdSetRoot>()},
        {"use_source_file", false, IcmdFactoryOf<IcmdUseSourceFile>()},
        {"use_file", false, IcmdFactoryOf<IcmdUseFile>()},
        {"add_library", false, IcmdFactoryOf<IcmdAddLibrary>()},
        {"add_file_to_library", false, IcmdFactoryOf<IcmdAddFileToLibrary>()},
        {"remove_library", false, IcmdFactoryOf<IcmdRemoveLibrary>()},
        {"rename_library", false, IcmdFactoryOf<IcmdRenameLibrary>()},
        {"refresh", false, IcmdFactoryOf<IcmdRefresh>()},
        {"open_veyrun", false, IcmdFactoryOf<IcmdOpenVeyrun>()},
        {"organize_cdbs", false, IcmdFactoryOf<IcmdOrganizeCDBs>()},
        {"associate_stimulus", false, IcmdFactoryOf<IcmdOrganizeStimulus>(false)},
        {"test_associate_stimulus", false, IcmdFactoryOf<IcmdTestOrganizedFiles<IcmdOrganizeStimulus>>()},
        {"organize_constraints", false, IcmdFactoryOf<IcmdOrganizeConstraints>(false)},
        {"test_organize_constraints", false, IcmdFactoryOf<IcmdTestOrganizedFiles<IcmdOrganizeConstraints>>()},
        {"organize_sources", false, IcmdFactoryOf<IcmdOrganizeSources>(false)},
        {"test_organize_sources", false, IcmdFactoryOf<IcmdTestOrganizedFiles<IcmdOrganizeSources>>()},
        {"project_settings", false, IcmdFactoryOf<IcmdChangeProjectSettings>()},
        {"create_links", true, IcmdFactoryForModel<IcmdCreateLink>()},
        {"change_link_source", true, IcmdFactoryOf<IcmdRetargetLink>()},
        {"export_as_link", true, IcmdFactoryOf<IcmdPublishFile>()},
        {"unlink", true, IcmdFactoryOf<IcmdCopyLocally>()},
        {"set_modelsim_options", false, IcmdFactoryOf<IcmdSimulationOptions>()},
        {"set_brennic_lib_options", false, IcmdFactoryOf<IcmdModelSimOptions>()},
        {"set_user_lib_options", false, IcmdFactoryOf<IcmdUserLibraryOptions>()},
        {"create_design", false, IcmdFactoryOf<IcmdCreateDesign>()},
        {"create_core", false, IcmdFactoryOf<IcmdCreateCore>()},
        {"configure_user_core", false, IcmdFactoryOf<IcmdConfigureCore>()},
        {"dump_all_modules", false, IcmdFactoryOf<IcmdDumpAllModules>()},
        {"dump_components", false, IcmdFactoryOf<IcmdDumpComponents>()},
        {"dump_catalog", false, IcmdFactoryOf<IcmdDumpCatalog>()},
        {"new_file", false, IcmdFactoryOf<IcmdNewFile>()},
        {"edit_constraints", false, IcmdFactoryOf<IcmdOpenConstraintsEditor>()},
        {"is_file_readonly", false, IcmdFactoryOf<IcmdIsFileReadOnly>()},
        {"get_current_tool_version", false, IcmdFactoryOf<IcmdGetActiveToolVersion>()},
    };
    // A reference to the static: it stays valid for the rest of the program, so callers may keep
    // it.
    return table;
}

// Returns how many prototypes the registry accepted, not how many rows there were. For example,
// with linking off, the four linking-only rows are reported as turned off and are not counted.
int IcmdRegisterCommandRows(const std::vector<IcmdCommandRow>& rows, AcmdCommandRegistry& registry, Imodel& model,
                            bool linkingEnabled)
{
    int registered = 0;
    for (const IcmdCommandRow& row : rows) {
        // A row without a factory is skipped without a word and is not counted.
        if (!row.factory) continue;
        // A call of a command that linking off withholds names the setting.
        if (row.linkingOnly && !linkingEnabled) {
            // The command is neither built nor counted, but the registry is told its name and the
            // option that withholds it.
            registry.TurnedOffCommand(row.name, ImodelLinkingEnabledOption);
            continue;
        }
        // A fresh prototype is built for this registration, bound to the model passed in.
        std::unique_ptr<AcmdBase> prototype = row.factory(model);
        // A row whose command answers another name is a wrong table.
        SysAssert(prototype == nullptr || prototype->GetName() == row.name);
        if (prototype == nullptr || prototype->GetName() != row.name) continue;
        // The count grows only when the registry accepts the prototype; either way, ownership has
        // moved into the call.
        if (registry.RegisterCommand(std::move(prototype))) ++registered;
    }
    return registered;
}
