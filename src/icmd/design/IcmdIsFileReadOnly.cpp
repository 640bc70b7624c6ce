// is_file_readonly: the read-only state of a file of the project or the disk.
#include "icmd/design/IcmdIsFileReadOnly.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/model/Imodel.h"

#include <foundation/Sys.h>

IcmdIsFileReadOnly::IcmdIsFileReadOnly()
    : IcmdBase(false), m_file(this, true, false, false, Imodel::GetInstance().IsLinkingEnabled())
{
}

IcmdIsFileReadOnly::~IcmdIsFileReadOnly() = default;

AcmdEnum::Result IcmdIsFileReadOnly::execDo()
{
    // Any file the argument takes has an answer: one that is neither in the
    // project nor on disk is read-only nowhere, 0, as scripts expect.
    const IcmdTCLFileArg::File file = m_file.GetObject();
    const int state = file->GetReadOnlyState();
    SetResultMsg(std::to_string(state));
    SysDebugPrintf("is_file_readonly for %s is %d\n", file->GetFileTitleAndExt().c_str(), state);
    return AcmdEnum::Success;
}
