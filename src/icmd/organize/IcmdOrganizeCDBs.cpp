// organize_cdbs: the order of a module's ARM database files for place and
// route.
#include "icmd/organize/IcmdOrganizeCDBs.h"

#include "src/icmd/icmdManagers.h"
#include "src/icmd/organize/icmdOrganizeLists.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelHierarchyFiles.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Sys.h>

#include <unordered_set>

IcmdOrganizeCDBs::IcmdOrganizeCDBs()
    : IcmdBase(false), m_file(this, true, true, true, icmdModel().IsLinkingEnabled()), m_module(this, true, false)
{
}

IcmdOrganizeCDBs::~IcmdOrganizeCDBs() = default;

void IcmdOrganizeCDBs::SetParams(const std::vector<boost::shared_ptr<IfileObjectEx>>& files, ImodelModule* module)
{
    m_file.SetFileObjects(files);
    m_module.SetObject(module);
}

// Never fails. It only warns. The ARM database files associated under the module are keyed by
// internal file name, and each given file whose key is not among them gets a debug line. Without a
// module nothing is checked, because execDo reports that case.
AcmdEnum::Result IcmdOrganizeCDBs::checkParams()
{
    ImodelModule* module = m_module.GetObject();
    if (!module) return AcmdEnum::Success;
    std::deque<IfileObject> associated;
    ImodelGetChildAssociatedFiles(module, zorpaFT_ARM_DB, associated, nullptr, true, nullptr);
    std::unordered_set<std::string> known;
    for (const IfileObject& file : associated) known.insert(ImodelFileNameKey(file.GetInternalFileName()));
    for (const icmdOrganizeLists::Entry& file : m_file.GetObjects())
        if (file && known.count(icmdOrganizeLists::KeyOf(file)) == 0)
            SysDebugPrintf("%s won't be passed to Pallador\n", file->GetFileTitleAndExt().c_str());
    return AcmdEnum::Success;
}

AcmdEnum::Result IcmdOrganizeCDBs::execDo()
{
    ImodelModule* module = m_module.GetObject();
    // Unlike checkParams, a missing module fails here with a message, since there is no module to
    // store the order on.
    if (!module) {
        ImodelDisplayORGANIZE_NO_MODULE_MSG(GetName().c_str());
        return AcmdEnum::Failure;
    }
    // Duplicates are dropped before the entries become plain file objects, so the stored order
    // keeps each file once, at its first place.
    module->SetCDBOrder(icmdOrganizeLists::SimpleObjects(icmdOrganizeLists::Unique(m_file.GetObjects())), true);
    return AcmdEnum::Success;
}
