// Design units and the block-design components of the core workspace: a
// package that goes tells the workspace which package declares each of its
// components now, and a unit that takes the data of another takes none of
// the files a component owns.
#include "CoreServicesTestSupport.h"

#include "imodel/design/ImodelLinkList.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelRemoveModules.h"

#include <ktwkspace/Workspace.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using VyIfaces::ComponentID;

class UnitComponentsTest : public CoreServicesFixture {
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        model.OpenWorkspace();
        ASSERT_NE(model.GetWorkspace(), nullptr);
    }

    Ktwkspace::Workspace& Workspace() { return *model.GetWorkspace(); }
    IfileManager& Files() { return *model.GetFileManager(); }

    // A component of the workspace, of the package given.
    VyIfaces::IComponent* AddComponent(const std::string& name, const std::string& package,
                                       const std::string& definition = "")
    {
        Ktwkspace::WorkspaceComponentRecord record;
        record.id = ComponentID(name, "work", package);
        record.type = VyIfaces::IComponent::UserIP;
        record.definitionFile = definition;
        return Workspace().AddComponent(record);
    }
    // A file of the project, written to disk first; with a parent when given.
    boost::shared_ptr<IfileObjectEx> AddFile(const std::string& name, zorpaFileManagerTypes type,
                                             const boost::shared_ptr<IfileObjectEx>& parent = nullptr)
    {
        const std::string path = project.Write(name, "-- " + name + "\n");
        IfileObjectEx file(IfileObject(ImodelFileName(path), type, ImodelFMFull, false, true), true);
        if (parent) file.AddParentFile(*parent);
        return Files().AddOrUpdateFile(file, true);
    }
    std::unique_ptr<ImodelModule> MakeUnit(const std::string& name, const boost::shared_ptr<IfileObjectEx>& file,
                                           bool isPackage)
    {
        return std::make_unique<ImodelModule>(name, file, zorpaMODULE_VHDL, isPackage, "work", "", false);
    }
    // The files' names, relative to the project folder.
    std::vector<std::string> Names(const ImodelModule::FileList& files)
    {
        std::vector<std::string> names;
        for (const IfileObject& file : files)
            names.push_back(file.GetFullFileName().GetString().substr(project.Path().size() + 1));
        return names;
    }
    // The package the workspace holds for its component of that name.
    std::string PackageOf(const std::string& name)
    {
        for (const auto& [id, component] : Workspace().GetComponentCollection())
            if (id.name == name) return id.package;
        return "<none>";
    }
};

}  // namespace

TEST_F(UnitComponentsTest, APackageThatGoesMovesItsComponentsToAnotherDeclaringPackageOrToNone)
{
    const auto first = AddFile("hdl/p1.vhd", zorpaFT_HDL);
    const auto second = AddFile("hdl/p2.vhd", zorpaFT_HDL);
    auto p1 = MakeUnit("p1", first, true);
    const auto p2 = MakeUnit("p2", second, true);
    const auto ram = MakeUnit("ram", nullptr, false);
    const auto fifo = MakeUnit("fifo", nullptr, false);
    // Both packages declare ram; only p1 declares fifo, whose component
    // stands in no package.
    p1->AddSubBlock(ram.get(), false);
    p1->AddSubBlock(fifo.get(), false);
    p2->AddSubBlock(ram.get(), false);
    ram->SetComponent(AddComponent("ram", "p1"));
    fifo->SetComponent(AddComponent("fifo", ""));

    // A caller that updates the units itself is handed them; the workspace
    // hears nothing.
    std::deque<ImodelModule*> users;
    ImodelNotifyWorkspaceWhenModulesAreRemoved(p1.get(), false, nullptr, &users);
    EXPECT_EQ(users, std::deque<ImodelModule*>{ram.get()});
    EXPECT_EQ(PackageOf("ram"), "p1");

    // Told at once, the workspace takes the other package that declares it.
    users.clear();
    ImodelNotifyWorkspaceWhenModulesAreRemoved(p1.get(), true, nullptr, &users);
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(PackageOf("ram"), "p2");
    EXPECT_EQ(PackageOf("fifo"), "");
    // p1 is gone; p2 goes too, without a list of users: ram stands in no
    // package now, and the workspace file says so.
    p1.reset();
    ImodelNotifyWorkspaceWhenModulesAreRemoved(p2.get(), false, nullptr, nullptr);
    EXPECT_EQ(PackageOf("ram"), "");
    const std::string written = project.Read("kiltora/kiltora.aws");
    EXPECT_EQ(written.find("package=\"p1\""), std::string::npos) << written;
    EXPECT_EQ(written.find("package=\"p2\""), std::string::npos) << written;

    // A unit that is no package hands its component to the caller and lets
    // it go.
    std::vector<VyIfaces::IComponent*> components;
    VyIfaces::IComponent* ramComponent = ram->GetComponent();
    ImodelNotifyWorkspaceWhenModulesAreRemoved(ram.get(), true, &components, nullptr);
    EXPECT_EQ(components, std::vector<VyIfaces::IComponent*>{ramComponent});
}

TEST_F(UnitComponentsTest, AUnitMergesTheAssociatedFilesOfAnotherButThoseOfAComponent)
{
    const auto core = AddFile("component/ram/ram.cxf", zorpaFT_OMBRIX_CXF);
    ASSERT_NE(AddComponent("ram", "", core->GetFullFileName().GetString()), nullptr);
    const auto coreConstraints = AddFile("component/ram/ram.pdc", zorpaFT_PDC, core);
    const auto own = AddFile("constraint/top.pdc", zorpaFT_PDC);
    ASSERT_NE(coreConstraints->GetTopParentComponent(), nullptr);
    const auto source = MakeUnit("top", AddFile("hdl/top.vhd", zorpaFT_HDL), false);
    const auto target = MakeUnit("top", AddFile("hdl/top2.vhd", zorpaFT_HDL), false);
    const IfileObject gone(ImodelFileName(project / "constraint/gone.pdc"), zorpaFT_PDC, ImodelFMFull, false, true);
    source->GetAssociatedFileList() = {*coreConstraints, *own, gone};

    // Only the merge takes files, and then only the project's own.
    target->DuplicateModuleInfo(source.get(), zorpaSaveRestoreParams{false, false, false});
    EXPECT_TRUE(target->GetAssociatedFileListConst().empty());
    target->DuplicateModuleInfo(source.get(), zorpaSaveRestoreParams{false, false, true});
    EXPECT_EQ(Names(target->GetAssociatedFileListConst()), std::vector<std::string>{"constraint/top.pdc"});
    // Copying the lists takes them as they are, the component's file too.
    target->DuplicateModuleInfo(source.get(), zorpaSaveRestoreParams{false, true, false});
    EXPECT_EQ(Names(target->GetAssociatedFileListConst()), Names(source->GetAssociatedFileListConst()));

    // Without the component, its file is the project's like any other.
    ASSERT_TRUE(Workspace().RemoveComponent(ComponentID("ram", "work", ""), false));
    const auto other = MakeUnit("top", AddFile("hdl/top3.vhd", zorpaFT_HDL), false);
    other->DuplicateModuleInfo(source.get(), zorpaSaveRestoreParams{false, false, true});
    EXPECT_EQ(Names(other->GetAssociatedFileListConst()),
              (std::vector<std::string>{"component/ram/ram.pdc", "constraint/top.pdc"}));
}
