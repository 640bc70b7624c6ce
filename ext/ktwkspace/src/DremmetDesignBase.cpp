#include "ktwkspace/DremmetDesignBase.h"

#include "ktwkspace/IIDEObject.h"

#include <foundation/Sys.h>

namespace Brndesign {

namespace {

// One argument of the configurator's command line, read back as that one
// word whatever it holds: blanks, double quotes, and backslashes, also at
// its end, where one would escape the closing quote (ArgsQuote).
std::string Argument(const std::string& text) { return ArgsQuote(text, true); }

}  // namespace

std::string DremmetDesignBase::GetDesignFolder(IIDEObject* environment, const VyIfaces::ComponentID& id,
                                               VyIfaces::IComponent::VyModuleType type)
{
    if (environment == nullptr || id.name.empty()) return std::string();
    std::string base = environment->GetBaseIDEFolder(id, type);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base.empty() ? std::string() : base + '/' + id.name;
}

bool DremmetDesignBase::OpenQVGUI(IIDEObject* environment, bool existing, bool wait, const DremmetCore& core,
                                  const VyIfaces::ComponentID& id, VyIfaces::IComponent::VyModuleType type)
{
    if (environment == nullptr) return false;
    std::string info;
    std::string executable;
    std::string toolKey;
    if (!environment->GetDremmetProfile(info, executable, toolKey)) return false;
    const std::string folder = GetDesignFolder(environment, id, type);
    // The design's folder is one name, as given, in the project's folder of designs.
    if (folder.empty() ||
        !UtlValidateOrCreateFolder(SysPlaceOf(folder.substr(0, folder.size() - id.name.size() - 1)).Child(id.name)))
        return false;
    std::string arguments;
    if (!existing)
        arguments = Argument("CORE:" + core.vendor + ":" + core.library + ":" + core.name + ":" + core.version) + " ";
    arguments += Argument("DESIGN:" + id.name);
    return environment->LaunchTool(executable, arguments, folder, wait);
}

}  // namespace Brndesign
