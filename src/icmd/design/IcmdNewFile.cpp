#include "icmd/design/IcmdNewFile.h"

#include "itool/ItoolVeyrun.h"
#include "src/icmd/project/IcmdProjectFileText.h"

IcmdNewFile::IcmdNewFile()
    : IcmdBase(false), m_type("type", this, AcmdValueType::Single(), true, "type", "", false),
      m_name("name", this, AcmdValueType::Single(), true, "name", "", false)
{
}

IcmdNewFile::~IcmdNewFile() = default;

AcmdEnum::Result IcmdNewFile::checkParams()
{
    const AcmdEnum::Result result = IcmdBase::checkParams();
    // The one kind, letter case counting; another fails without a word.
    if (m_type.GetObject() != "Veyrun") return AcmdEnum::Failure;
    // The name becomes a folder of the project, as for create_design.
    return IcmdCheckDesignName(m_name.GetObject()) ? result : AcmdEnum::Failure;
}

AcmdEnum::Result IcmdNewFile::execDo()
{
    // What the workspace made reaches the project through the block-design
    // tool's own callbacks; a design not made fails without a word.
    ItoolVeyrun* tool = ItoolVeyrun::GetInstance();
    return tool && tool->CreateNewVeyrun(m_name.GetObject()).first ? AcmdEnum::Success : AcmdEnum::Failure;
}
