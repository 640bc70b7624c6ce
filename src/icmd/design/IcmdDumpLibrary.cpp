/*
 * Prints each library of the design manager by name, followed by its top-unit hierarchy indented
 * three blanks. ImodelDumpHierarchy walks the hierarchy and calls back into DumpLibraryUnit for
 * each unit. A unit's line holds "Package: " for a package, the unit's name, the library that
 * defines it in brackets when that differs from the listed library, and its file's bare name in
 * parentheses. Null libraries are skipped, and a library with no top-unit list prints only its
 * name.
 */
#include "icmd/design/IcmdDumpLibrary.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelModuleTree.h"
#include "imodel/model/Imodel.h"

namespace {

// The file's name after its last "/", else after its last "\"; "?" for none.
std::string FileTitle(const std::string& fileName)
{
    if (fileName.empty()) return "?";
    std::size_t cut = fileName.rfind('/');
    // A backslash is looked for only when there is no slash, so "d:\lib/x.v" and "d:\lib\x.v" both
    // give "x.v", and a name with neither separator is returned whole.
    if (cut == std::string::npos) cut = fileName.rfind('\\');
    return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

void DumpLibraryUnit(std::ostream& out, const std::string& indent, const ImodelModule& module,
                     const std::string& library)
{
    out << indent << (module.IsPackage() ? "Package: " : "") << module.GetName() << ' ';
    const std::string definedIn = module.GetDefinedInLibrary();
    // A unit listed under "work" but defined in "ieee" gets "[ieee] " after its name.
    if (definedIn != library) out << '[' << definedIn << "] ";
    out << '(' << FileTitle(module.GetFileName()) << ")\n";
}

}  // namespace

IcmdDumpLibrary::~IcmdDumpLibrary() = default;

AcmdEnum::Result IcmdDumpLibrary::DoDump(std::ostream& out)
{
    ImodelDesignManager& design = *Imodel::GetInstance().GetDesignManager();
    const auto [first, last] = design.GetLibraries();
    for (auto library = first; library != last; ++library) {
        if (!*library) continue;
        const std::string name = (*library)->GetName();
        out << name << '\n';
        if (const std::deque<ImodelModule*>* top = design.GetTopModules(*library))
            ImodelDumpHierarchy(out, "   ", top, false,
                                [&](std::ostream& to, const std::string& indent, const ImodelModule& module) {
                                    // The callback carries this library's name, so each unit is
                                    // compared with the library it is listed under.
                                    DumpLibraryUnit(to, indent, module, name);
                                });
    }
    return AcmdEnum::Success;
}
