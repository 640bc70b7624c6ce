// The command base: commands registered from the table rows, and the
// delivery of change events.
#include "IcmdTestSupport.h"
#include "RecordingHost.h"
#include "RecordingView.h"

#include "icmd/cores/IcmdGenerateCore.h"
#include "icmd/design/IcmdDumpLibrary.h"
#include "icmd/design/IcmdGetToolVersion.h"
#include "icmd/files/IcmdAddFileToModel.h"
#include "icmd/files/IcmdDeleteFilesFromModel.h"
#include "icmd/files/IcmdImportFiles.h"
#include "icmd/scan/IcmdParseFile.h"
#include "ievent/IeventClasses.h"
#include "imodel/model/QuorlaneCallBack.h"
#include "src/icmd/IcmdCommandTable.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

namespace {

using IcmdBaseTest = IcmdTest;

// An interactive host whose environment object has a window.
class WindowHost : public RecordingHost {
public:
    void* GetParentWindow() override { return &window; }
    IIDEObject* GetIIDEObject() override { return &environment; }

    int window = 0;
    QuorlaneCallBack::QuorlaneIIDEObject environment;
};

}  // namespace

TEST_F(IcmdBaseTest, TableRowsGivenAFactoryRegisterTheirCommand)
{
    // save_project and close_project given the echo command under their
    // names, as each command's own work will give its class.
    std::vector<IcmdCommandRow> rows = IcmdGetCommandTable();
    for (IcmdCommandRow& row : rows) {
        const std::string name = row.name;
        row.factory = name == "save_project" || name == "close_project"
                          ? IcmdFactoryOf<EchoCommand>(EchoSetup{name, true, false})
                          : IcmdCommandFactory();
    }
    Manager().Reset();
    ASSERT_EQ(IcmdRegisterCommandRows(rows, Manager(), Imodel::GetInstance(), true), 2);
    for (const std::string name : {"save_project", "close_project"}) {
        EXPECT_EQ(Eval(name), TCL_ERROR);
        EXPECT_EQ(result, "You must load a project to execute '" + name + "'.");
        Design().SetProjectOpen(true);
        EXPECT_EQ(Eval(name + " -string done"), TCL_OK) << result;
        Design().SetProjectOpen(false);
    }
}

TEST_F(IcmdBaseTest, PendingEventsGoOutAsOneBatchOnceAndDieWithTheirCommand)
{
    RecordingView view;
    boost::weak_ptr<Ievent> dropped;
    {
        EchoCommand command;
        command.AddEvent(boost::make_shared<IeventProjectClosed>());
        command.AddEvent(boost::make_shared<IeventStatusBarContentChanged>());
        // A single event goes out at once, ahead of the pending batch.
        IcmdBase::NotifyEvent(boost::make_shared<IeventNeedSaveFlagChanged>());
        command.NotifyAllViews();
        command.NotifyAllViews();  // nothing is delivered twice
        EXPECT_EQ(view.Names(),
                  (Texts{"IeventNeedSaveFlagChanged", "IeventProjectClosed", "IeventStatusBarContentChanged"}));
        ASSERT_EQ(view.Batches().size(), 3u);
        EXPECT_EQ(view.Batches()[1].size(), 2u);
        EXPECT_TRUE(view.Batches()[2].empty());

        const auto kept = boost::make_shared<IeventProjectClosed>();
        dropped = kept;
        command.AddEvent(kept);
    }
    // The command went without sending: its event reached no view and is gone.
    EXPECT_EQ(view.Batches().size(), 3u);
    EXPECT_TRUE(dropped.expired());
}

TEST_F(IcmdBaseTest, OnlyOpenProjectAndTheImportCommandsAreBoundToTheEnvironment)
{
    WindowHost host;
    Imodel::SetIsInteractiveMode(true);
    Imodel& model = Imodel::GetInstance();
    // create_links is import_files in its link mode.
    const Texts bound = {"import_files", "open_project", "create_links"};
    Texts seen;
    for (const IcmdCommandRow& row : IcmdGetCommandTable()) {
        if (!row.factory) continue;
        const std::unique_ptr<AcmdBase> command = row.factory(model);
        const bool isBound = std::find(bound.begin(), bound.end(), row.name) != bound.end();
        EXPECT_EQ(command->GetEnvironment(), isBound ? &host.window : nullptr) << row.name;
        EXPECT_EQ(command->Clone()->GetEnvironment(), command->GetEnvironment()) << row.name;
        seen.push_back(row.name);
    }
    for (const char* name : {"import_files", "open_project", "change_link_source", "export_as_link", "unlink"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
    // The commands run only in process.
    EXPECT_EQ(IcmdAddFileToModel().GetEnvironment(), nullptr);
    EXPECT_EQ(IcmdDeleteFilesFromModel().GetEnvironment(), nullptr);
    EXPECT_EQ(IcmdParseFile().GetEnvironment(), nullptr);
    EXPECT_EQ(IcmdGenerateCore().GetEnvironment(), nullptr);
    EXPECT_EQ(IcmdDumpLibrary().GetEnvironment(), nullptr);
    EXPECT_EQ(IcmdGetToolVersion().GetEnvironment(), nullptr);
    // The new-project wizard's import is not bound, nor is anything in batch use.
    std::unique_ptr<Imodel> wizard = Imodel::CreateNewProjectWizardInstance();
    EXPECT_EQ(IcmdImportFiles(wizard.get(), false).GetEnvironment(), nullptr);
    Imodel::DestroyNewProjectWizardInstance(wizard);
    Imodel::SetIsInteractiveMode(false);
    EXPECT_EQ(IcmdImportFiles(&model, false).GetEnvironment(), nullptr);
}
