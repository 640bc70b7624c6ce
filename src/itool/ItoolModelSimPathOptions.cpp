/*
 * Holds a project's ModelSim library-path choice: whether a custom path is used, and which path.
 * The choice is stored in the project as "Key=VALUE" lines, and also remembered in user settings
 * for each family and language under names built by GetDefVarName. SaveCustomPath writes those
 * settings, and GetNewCustomPathFromDef reads them back when the family changes. GetModelLibPath
 * takes the custom path from the model's live options, or else builds a default from a root, a
 * subdirectory and a library name. GetModelLibPathLine turns that path into a "name = path" line.
 */
#include "itool/ItoolModelSimPathOptions.h"

#include "src/itool/itoolProject.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/device/ImodelDevice.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelProcess.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Def.h>
#include <foundation/Sys.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// The user's remembered path; false when there is none.
bool RememberedPath(const std::string& family, bool vhdl, std::string& path)
{
    std::string pathVar;
    std::string useVar;
    ItoolModelSimPathOptions::GetDefVarName(pathVar, useVar, family, vhdl);
    path.clear();
    return ImodelDefGetStr(pathVar.c_str(), path);
}

// The user's remembered use-custom flag; an unset flag is off.
bool RememberedUse(const std::string& family, bool vhdl)
{
    std::string pathVar;
    std::string useVar;
    ItoolModelSimPathOptions::GetDefVarName(pathVar, useVar, family, vhdl);
    int use = 0;
    DefGetIntFL(useVar.c_str(), &use, __FILE__, __LINE__);
    return use != 0;
}

}  // namespace

bool ItoolModelSimPathOptions::operator==(const ItoolModelSimPathOptions& other) const
{
    return m_useCustomPath == other.m_useCustomPath && m_libraryPath == other.m_libraryPath;
}

void ItoolModelSimPathOptions::SetDefault()
{
    m_useCustomPath = false;
    m_libraryPath.clear();
}

void ItoolModelSimPathOptions::WriteToProject(std::ostream* stream) const
{
    if (!stream) return;
    *stream << "UseCustomPath=" << (m_useCustomPath ? "TRUE" : "FALSE") << "\n";
    *stream << "LibraryPath=" << m_libraryPath << "\n";
}

void ItoolModelSimPathOptions::ReadFromProject(const std::string& key, const std::string& value)
{
    if (key == "UseCustomPath") {
        // Only the exact text "TRUE" turns the flag on; "true" or an empty value reads as off.
        m_useCustomPath = value == "TRUE";
    } else if (key == "LibraryPath") {
        m_libraryPath = value;
        // An empty stored path falls back to the user's remembered path for the current family and
        // language; with nothing remembered, RememberedPath leaves it empty.
        if (value.empty()) RememberedPath(itoolProjectFamily(), itoolProjectIsVHDL(), m_libraryPath);
    }
}

void ItoolModelSimPathOptions::GetDefVarName(std::string& pathVar, std::string& useVar, const std::string& family,
                                             bool vhdl)
{
    // For example, vhdl true and family "F" give "IDE_MODELSIM_USER_VHDL_LIB_LOC_F" and
    // "IDE_MODELSIM_USER_VHDL_USE_CUSTOM_F".
    const std::string language = vhdl ? "VHDL" : "VLOG";
    pathVar = "IDE_MODELSIM_USER_" + language + "_LIB_LOC_" + family;
    useVar = "IDE_MODELSIM_USER_" + language + "_USE_CUSTOM_" + family;
}

// The family is put in place by an override rather than by writing the
// user's "FAM": the user's settings stay untouched whatever happens.
void ItoolModelSimPathOptions::GetModelSimFam(std::string& fam, std::string& subdir, bool vhdl,
                                              const std::string* family)
{
    // The guard lives until the function returns, so both setting reads below see the override;
    // with no family given, the current "FAM" is used.
    std::unique_ptr<DefOverRideGuard> familyGuard;
    if (family) familyGuard = std::make_unique<DefOverRideGuard>("FAM", *family);

    fam.clear();
    subdir.clear();
    ImodelDefGetStr(vhdl ? "IDE_MODELSIM_VHDL_FAM" : "IDE_MODELSIM_VLOG_FAM", fam);
    int neutral = 0;
    // The neutral subdirectory is chosen only when the read succeeds (returns 0) and the value is
    // exactly 1.
    const bool isNeutral =
        DefGetBoolFL("IDE_MODELSIM_IS_LIB_NEUTRAL", &neutral, __FILE__, __LINE__) == 0 && neutral == 1;
    const char* subdirVariable = isNeutral ? "IDE_MODELSIM_LIB_NEUTRAL_SUBDIR"
                                 : vhdl    ? "IDE_MODELSIM_LIB_VHDL_SUBDIR"
                                           : "IDE_MODELSIM_LIB_VLOG_SUBDIR";
    ImodelDefGetStr(subdirVariable, subdir);
}

bool ItoolModelSimPathOptions::GetModelDefaultLibPath(std::string& out, bool vhdl, const std::string* family)
{
    out.clear();
    std::string root;
    // With no root setting, the result is false and out stays empty.
    if (!ImodelDefGetStr("IDE_MODELSIM_LIB_LOC_DEFAULT", root)) return false;
    std::string fam;
    std::string subdir;
    GetModelSimFam(fam, subdir, vhdl, family);
    // Root "R", subdir "S" and fam "L" give "R/S/L". An empty subdir gives "R/L", and an empty fam
    // leaves a trailing slash, as in "R/S/".
    out = root;
    if (!subdir.empty()) {
        if (!out.empty()) out += '/';
        out += subdir;
    }
    out += '/';
    out += fam;
    return true;
}

bool ItoolModelSimPathOptions::GetModelLibPath(std::string& out, bool vhdl, const std::string* family)
{
    // The custom path comes from the model's current options, not from this object, and is
    // returned even when it is empty.
    const ItoolModelSimPathOptions* options = Imodel::GetInstance().GetModelSimPathOptions();
    if (options && options->m_useCustomPath) {
        out = options->m_libraryPath;
        return true;
    }
    return GetModelDefaultLibPath(out, vhdl, family);
}

bool ItoolModelSimPathOptions::GetModelLibPathLine(std::string& out, bool vhdl, const std::string* family)
{
    out.clear();
    std::string path;
    // An empty path gives no line at all, so no mapping points nowhere.
    if (!GetModelLibPath(path, vhdl, family) || path.empty()) return false;
    std::string fam;
    std::string subdir;
    GetModelSimFam(fam, subdir, vhdl, family);
    // A mapping without a library name would be a broken line.
    if (fam.empty()) return false;
    ImodelSecureCommandLine(path);
    // For example, fam "L" and path "P" give "L = P".
    out = fam + " = " + path;
    return true;
}

void ItoolModelSimPathOptions::SaveCustomPath(bool& saved) const
{
    const std::string family = itoolProjectFamily();
    // Without a family no setting name can be built, so nothing is written and saved keeps its
    // value.
    if (family.empty()) return;
    const bool vhdl = itoolProjectIsVHDL();
    std::string pathVar;
    std::string useVar;
    GetDefVarName(pathVar, useVar, family, vhdl);
    // The path is remembered only while custom is on and non-empty, so turning custom off keeps
    // the last remembered path.
    if (!m_libraryPath.empty() && m_useCustomPath) DefSetFL(pathVar.c_str(), m_libraryPath.c_str(), __FILE__, __LINE__);
    // An unset flag counts as off, so that the first custom choice is
    // remembered too.
    if (RememberedUse(family, vhdl) != m_useCustomPath) DefSetInt(useVar.c_str(), m_useCustomPath ? 1 : 0);
    // Set even when neither setting needed writing.
    saved = true;
}

bool ItoolModelSimPathOptions::IsSameConfigThanDef(const std::string& family, bool vhdl) const
{
    std::string path;
    RememberedPath(family, vhdl, path);
    // A missing remembered path compares as an empty string.
    return path == m_libraryPath && RememberedUse(family, vhdl) == m_useCustomPath;
}

void ItoolModelSimPathOptions::GetNewCustomPathFromDef(const std::string& oldFamily, const std::string& family,
                                                       bool vhdl)
{
    // The current choice is replaced only if it still matches what was remembered for the old
    // family, so a choice the user changed survives. An empty oldFamily always loads.
    if (!oldFamily.empty() && !IsSameConfigThanDef(oldFamily, vhdl)) return;
    std::string path;
    if (RememberedPath(family, vhdl, path)) {
        m_libraryPath = path;
        m_useCustomPath = RememberedUse(family, vhdl);
        return;
    }
    m_useCustomPath = false;
    // When no old family exists, the path read from the project is kept.
    if (!oldFamily.empty()) m_libraryPath.clear();
}

bool ItoolModelSimPathOptions::GetLibraryType(const std::string& path, bool& vhdl)
{
    // On any false return, vhdl is left unchanged.
    if (path.empty() || !UtlDoesPathExist(path)) return false;
    std::string folder = path;
    ImodelSetValidSeparator(folder, false);
    if (folder.back() != '/') folder += '/';
    ImodelHost* host = Imodel::GetInstance().GetHost();
    // A folder counts as a library only if it holds an "_info" file.
    if (!UtlDoesFileExist(folder + "_info") || host == nullptr) return false;
    std::deque<IfileObject> entries;
    std::vector<std::string> names;
    host->ListFolder(ImodelFileName(folder + "*"), 0, zorpaFT_UNKNOWN, entries, &names, true);
    if (names.empty()) return false;
    // Any entry name containing '@' marks the library as not VHDL; with no such name, it is VHDL.
    vhdl = true;
    for (const std::string& name : names)
        if (name.find('@') != std::string::npos) vhdl = false;
    return true;
}

bool ItoolModelSimPathOptions::GetLibraryType(bool& vhdl) const
{
    // Only a custom path is inspected; the default path is never examined.
    return m_useCustomPath && GetLibraryType(m_libraryPath, vhdl);
}
