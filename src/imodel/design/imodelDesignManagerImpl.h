// The design manager of the project model.
#pragma once

#include "imodel/design/ImodelDesignManager.h"

#include <memory>

class imodelDesignManagerImpl : public ImodelDesignManager {
public:
    // `publishes`: the design manager of the project the shell has open,
    // whose folder bounds what the system writes and deletes on its own
    // account (SysSetProjectFolder).
    explicit imodelDesignManagerImpl(bool publishes = false) : m_publishes(publishes) {}
    // Closes the stream, then destroys the libraries and their units.
    ~imodelDesignManagerImpl() override;
    // Copying is removed; the std::unique_ptr member already rules it out, and one stream and one
    // set of libraries stay with one manager.
    imodelDesignManagerImpl(const imodelDesignManagerImpl&) = delete;
    imodelDesignManagerImpl& operator=(const imodelDesignManagerImpl&) = delete;

    ImodelModule* GetRootModule() override;
    std::deque<ImodelModule*>* GetModuleTree() override;
    void UpdateTopModules(LibraryPtr library) override;
    std::deque<ImodelModule*>* GetTopModules(const LibraryPtr& library) override;
    void Reset() override;
    void RemoveAll() override;
    LibraryPtr AddLibrary(LibraryPtr library, bool notify) override;
    LibraryPtr AddLibrary(const std::string& name, bool notify) override;
    void EraseLibrary(const std::string& name) override;
    void RenameLibrary(const std::string& oldName, const std::string& newName) override;
    // The range views m_libraries itself, not a copy, so adding, erasing or renaming a library
    // while walking it may disturb the walk.
    LibraryRange GetLibraries() const override { return {m_libraries.begin(), m_libraries.end()}; }
    LibraryPtr FindLibraryByName(std::string name) const override;

    // The reference is not const: a caller can change m_rootId through it without SetRootId.
    VyIfaces::ComponentID& GetRootId() override { return m_rootId; }
    void SetRootId(const VyIfaces::ComponentID& id) override { m_rootId = id; }
    const VyIfaces::ComponentID& GetRootThatWent() const override { return m_rootThatWent; }
    void SetRootThatWent(const VyIfaces::ComponentID& id) override { m_rootThatWent = id; }

    const ImodelFileName& GetProjectFolder() const override { return m_projectFolder; }
    std::uint64_t GetProjectFolderStamp() const override { return m_projectFolderStamp; }
    const ImodelFileName& GetProjectName() const override { return m_projectName; }
    ImodelFileName GetProjectFileName() const override;
    // True only while m_projectFileStream holds a file; GetProjectFileStream returns null in the
    // other case.
    bool HasProjectFileStream() const override { return m_projectFileStream != nullptr; }
    bool IsProjectOpen() const override { return m_projectOpen; }
    // Sets the flag only; the folder, name and stream stay as they are.
    void SetProjectOpen(bool open) override { m_projectOpen = open; }
    void SetProjectFolder(const ImodelFileName& folder) override;
    void SetProjectName(const ImodelFileName& name) override { m_projectName = name; }
    bool IsDefaultVHDL() const override { return m_defaultVHDL; }
    void SetDefaultVHDL(bool vhdl) override;
    bool IsRootStructural() override;
    bool IsRootSchematic() override;
    bool RootHasSubBlocks() override;
    void ClearProject() override;
    // The manager keeps ownership: the raw pointer stays good only while m_projectFileStream holds
    // that same file, so don't keep it past a reset or the manager's destruction.
    SysHeldFile* GetProjectFileStream() override { return m_projectFileStream.get(); }
    void ResetProjectFileStream(bool makeNew) override;
    void SetNeedSave(bool needSave) override;
    bool GetNeedSave() const override { return m_needSave; }

private:
    static std::uint64_t NewFolderStamp();
    Libraries::const_iterator FindLibrary(const std::string& name) const;
    void Announce(const LibraryPtr& library, bool notify) const;
    // A change of letter case only: the library keeps its units and list.
    void RenameInPlace(const LibraryPtr& library, const std::string& newName);
    // The old library's units move into the new library, taking its name.
    void MoveUnits(const LibraryPtr& from, const LibraryPtr& to);

    ImodelFileName m_projectFolder;
    // Given by NewFolderStamp when the manager is built, so a stamp exists even before any folder
    // is set.
    std::uint64_t m_projectFolderStamp = NewFolderStamp();
    // Set only by the constructor; no member shown changes it afterwards.
    bool m_publishes = false;
    ImodelFileName m_projectName;
    VyIfaces::ComponentID m_rootId;
    VyIfaces::ComponentID m_rootThatWent;
    bool m_defaultVHDL = false;
    Libraries m_libraries;
    // Declared after m_libraries, so even the implicit destruction of members ends the stream
    // before the libraries go.
    std::unique_ptr<SysHeldFile> m_projectFileStream;
    bool m_projectOpen = false;
    bool m_needSave = false;
};
