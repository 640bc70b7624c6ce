/*
 * Reads a core's XML description at construction and keeps it only when its root element matches
 * the expected name, case-insensitively. It then hands the file to the generic CXF reading;
 * ReadDataFromCXF, while the core is loaded, reads the HDL format and the supported devices. For a
 * Dremmet core it also turns each component instance into the path of a description file, accepted
 * only beneath the core's folder or as a local file. FoundNewDevice fills m_devices, which
 * IsDeviceSupported matches against. The m_loaded flag gates every later step.
 */
#include "ixml/IxmlSPIRITCoreReader.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Def.h>
#include <foundation/Sys.h>
#include <ulv/UlvXml.h>

#include <array>

namespace {

// A component instance's description is its name's "cxf" file.
constexpr const char* kDescriptionExtension = "cxf";

// True only when the lookup succeeds (returns 0) and the value is 1, so an unset option counts as
// off.
bool IsVerifyDeviceOn()
{
    int value = 0;
    return DefGetBoolFL("IDE_SPIRIT_VERIFY_DEVICE_VALID", &value, __FILE__, __LINE__) == 0 && value == 1;
}

// An empty path is relative, and a leading "/" or "\" counts as absolute on either platform.
bool IsAbsolute(const std::string& path)
{
    if (path.empty()) return false;
    if (path.front() == '/' || path.front() == '\\') return true;
    // A drive ("C:"): a path of a description written on Windows.
    return path.size() >= 2 && path[1] == ':';
}

}  // namespace

bool IxmlIsDebugMsg() { return Imodel::GetInstance().IsDebugMsg(); }

// Parsing runs here, so a constructed reader is already loaded or marked as not loaded.
IxmlSPIRITCoreReader::IxmlSPIRITCoreReader(const IfileObject& coreFile, const std::string& expectedRoot,
                                           VyIfaces::IComponent* component, bool quiet)
    : PersistCollection(std::string()), m_coreFile(coreFile), m_expectedRoot(expectedRoot), m_quiet(quiet),
      m_component(component)
{
    parseARMCore(quiet);
}

IxmlSPIRITCoreReader::~IxmlSPIRITCoreReader() = default;

// Existence is checked first, then size before any read, and the read itself is bounded by the
// same limit. Only limit overruns are shown to the user; other parse errors are printed in debug
// mode only. Every failure returns false.
bool IxmlSPIRITCoreReader::LoadXML(PersistCollection& document, const IfileObject& file)
{
    const std::string fullName = file.GetFullFileName().GetString();
    if (!UtlDoesFileExist(fullName)) {
        if (IxmlIsDebugMsg()) SysDebugPrintf("ERROR: File not found %s\n", fullName.c_str());
        return false;
    }
    // Refused by its size, and said, before a byte of it is read.
    if (ImodelRefuseTooLarge(fullName, IxmlMaxCoreDescriptionSize, "a core description")) return false;
    if (document.readObjects(fullName, IxmlMaxCoreDescriptionSize)) return true;
    // Refused by another limit of the reader, and said as the size is.
    if (const std::string& excess = document.getBeyondLimit(); !excess.empty())
        ImodelDisplayFILE_BEYOND_LIMIT_MSG(fullName.c_str(), excess.c_str(), "a core description");
    if (IxmlIsDebugMsg())
        SysDebugPrintf("ERROR: Error when parsing %s :\n'%s'\n", file.GetFileTitleAndExt().c_str(),
                       document.getReadError().c_str());
    return false;
}

// "." and ".." are resolved in the text, so with folder /c and relative "u/../../x" the path
// becomes /x. That path is not in /c and must then be a local file. joined is written only on
// success.
bool IxmlSPIRITCoreReader::ResolveCorePath(const std::string& folder, const std::string& relative,
                                           const std::string& coreFolder, std::string& joined)
{
    // An absolute name would ignore the folder it is joined to.
    if (IsAbsolute(relative)) return false;
    std::string path = folder + SysGetDirChar() + relative;
    ImodelSetValidSeparator(path, false);
    path = UtlResolveDots(path);
    const IfileObject file(ImodelFileName(path), zorpaFT_UNKNOWN, ImodelFMFull, true, true);
    const bool inCore = file.IsInFolder(ImodelFileName(coreFolder));
    // A path that does not exist yet skips the reach check below but is still accepted.
    if (!inCore && !file.IsLocalFile()) return false;
    // A link in the folder may lead anywhere: the door must reach the file
    // beneath the folder, held for the look (a file not there yet has
    // nothing to follow).
    if (UtlDoesDiskObjectExist(path)) {
        if (inCore) {
            const SysHeldFolder core(SysUserPath(coreFolder), SysHold::Step);
            if (!SysReaches(core.Place(path))) return false;
        } else if (!SysReaches(SysProjectPlace(path))) {
            return false;
        }
    }
    joined = path;
    return true;
}

// When not quiet, the message is always shown. When quiet, it is shown only if ImodelMarkTold
// accepts the pair of this core's full name and the relative path.
void IxmlSPIRITCoreReader::SayOutsideCore(const std::string& relative, const IfileObject& coreFile, bool quiet)
{
    if (!quiet || ImodelMarkTold("outside the core " + coreFile.GetFullFileName().GetString(), relative))
        ImodelDisplaySPIRIT_FILE_OUTSIDE_CORE_MSG(relative.c_str(), coreFile.GetFileTitleAndExt().c_str());
}

// This is the same test parseARMCore applies to the loaded document.
bool IxmlSPIRITCoreReader::IsCoreValid() const
{
    if (!m_loaded) return false;
    const std::optional<PersistXMLAtom> root = getRootAtom();
    return root && UlvIsStrEqualNoCase(root->getName(), m_expectedRoot);
}

// m_hdlType stays unset until the HDL format is read; on false, isVHDL is left untouched.
bool IxmlSPIRITCoreReader::GetHDLType(bool& isVHDL) const
{
    if (!m_hdlType) return false;
    isVHDL = *m_hdlType;
    return true;
}

bool IxmlSPIRITCoreReader::IsCoreType(VyIfaces::IComponent::VyModuleType type) const
{
    return m_component != nullptr && m_component->GetModuleType() == type;
}

// Without a component, the file's own type decides.
bool IxmlSPIRITCoreReader::IsKTCore() const
{
    if (m_component == nullptr) return m_coreFile.GetFileSpecificType() == zorpaFT_OMBRIX_CXF;
    return m_component->GetModuleType() == VyIfaces::IComponent::Kiltora;
}

// Only success is cached, so a failed load is tried again on the next call.
bool IxmlSPIRITCoreReader::loadXML()
{
    if (!m_loaded) m_loaded = LoadXML(*this, m_coreFile);
    return m_loaded;
}

bool IxmlSPIRITCoreReader::ReadChildValue(const PersistXMLAtom& node, const std::string& name, std::string& out)
{
    const std::optional<PersistXMLAtom> child = UlvFindChildAtomNoCase(node, name);
    if (!child) return false;
    out = child->getText();
    return true;
}

bool IxmlSPIRITCoreReader::parseARMCore(bool quiet)
{
    m_quiet = quiet;
    loadXML();
    const std::optional<PersistXMLAtom> root = getRootAtom();
    // A document that loads but has the wrong root is treated as not loaded.
    m_loaded = m_loaded && root && UlvIsStrEqualNoCase(root->getName(), m_expectedRoot);
    if (!m_loaded && !quiet)
        ImodelDisplayINVALID_CORE_MSG(GetCoreTypeString().c_str(), m_coreFile.GetFileTitleAndExt().c_str());
    // The generic reading calls the hooks back; what it answers is theirs.
    PrepareAndReadCXF(m_coreFile.GetFullFileName().GetString());
    // A Dremmet core without a componentInstances element becomes not loaded.
    if (m_loaded && IsCoreType(VyIfaces::IComponent::Dremmet)) {
        m_loaded = ReadComponentsList(quiet);
        if (!m_loaded && IxmlIsDebugMsg()) SysDebugPrintf("Unable to read component list from core.\n");
    }
    return m_loaded;
}

// Each read runs only while m_loaded still holds after the previous one.
bool IxmlSPIRITCoreReader::ReadDataFromCXF()
{
    if (m_loaded) ReadHDLFormat();
    if (m_loaded) ReadSupportedDevices();
    return m_loaded;
}

// Members the device manager rejects are blanked one at a time, most precise first, and validity
// is checked again after each. For example, family F, die D and package P all unknown: P is
// cleared, then D, then F. With all three empty the loop breaks and the empty device is still
// added. When verification is on for a non-Kiltora core, the device is dropped instead.
void IxmlSPIRITCoreReader::FoundNewDevice(const SpiritDevice& found)
{
    ImodelDevice device(BrnDevice(found.family, found.die, found.package));
    const ImodelDeviceManager& devices = *Imodel::GetInstance().GetDeviceManager();
    std::string value;
    std::string allowed;
    std::string member;
    while (!devices.IsValidDevice(value, allowed, member, imodelDeviceNone, &device, false, nullptr)) {
        if (!IsKTCore() && IsVerifyDeviceOn()) {
            if (!m_quiet) ImodelDisplayUNSUPPORTED_CORE_DEVICE_MSG();
            if (IxmlIsDebugMsg())
                SysDebugPrintf("Incorrect device: %s should be one of '%s'.\n", value.c_str(), allowed.c_str());
            return;
        }
        // The most precise member the catalogue does not know goes first:
        // the package, then the die, then the family.
        imodelDeviceMembers last = imodelDeviceNone;
        for (const imodelDeviceMembers which : {imodelDeviceFamily, imodelDeviceDie, imodelDevicePackage})
            if (!device.IsEmptyMember(which)) last = which;
        if (last == imodelDeviceNone) break;
        device.SetMember(std::string(), last);
    }
    if (IxmlIsDebugMsg()) SysDebugPrintf("Found supported device: %s.\n", device.FormatDeviceString("UNSET").c_str());
    m_devices.push_back(device);
}

// An empty list accepts any device. An entry's empty member acts as a wildcard, and the device's
// empty member is filled from the entry. For example, entry F/D/– and device F/–/P match, giving
// completed = –/D/–. The first matching entry wins, and an exact match leaves completed empty.
bool IxmlSPIRITCoreReader::IsDeviceSupported(const ImodelDevice& device, ImodelDevice& completed, bool quiet) const
{
    if (m_devices.empty()) return true;
    completed = ImodelDevice();
    for (const ImodelDevice& entry : m_devices) {
        if (entry == device) {
            completed = ImodelDevice();
            return true;
        }
        ImodelDevice filled;
        bool matches = true;
        for (const imodelDeviceMembers which : {imodelDeviceFamily, imodelDeviceDie, imodelDevicePackage}) {
            if (*entry.GetMember(which) == *device.GetMember(which) || entry.IsEmptyMember(which)) continue;
            if (device.IsEmptyMember(which)) {
                filled.SetMember(*entry.GetMember(which), which);
                continue;
            }
            matches = false;
            break;
        }
        if (matches) {
            completed = filled;
            return true;
        }
    }
    if (!quiet)
        ImodelDisplayINVALID_CORE_DEVICE_MSG(m_coreFile.GetFileTitleAndExt().c_str(),
                                             device.FormatDeviceString("UNSET").c_str());
    return false;
}

// The flag is unused. Instances that fail to resolve are skipped without failing the list; only a
// missing root or componentInstances element returns false.
bool IxmlSPIRITCoreReader::ReadComponentsList(bool)
{
    const std::optional<PersistXMLAtom> root = getRootAtom();
    const std::optional<PersistXMLAtom> instances =
        root ? UlvFindChildAtomNoCase(*root, "componentInstances") : std::nullopt;
    if (!instances) return false;
    for (const PersistXMLAtom& instance : instances->getChildAtoms())
        if (UlvIsStrEqualNoCase(instance.getName(), "componentInstance")) ReadComponentRef(instance);
    return true;
}

// The folder defaults to the instance name unless vendorExtension/instancePath gives one. For
// instance "u1" with no path, the description is "u1/u1.cxf" under the core's folder.
bool IxmlSPIRITCoreReader::ReadComponentRef(const PersistXMLAtom& instance)
{
    std::string name;
    if (!ReadChildValue(instance, "instanceName", name)) return false;
    std::string folder = name;
    if (const std::optional<PersistXMLAtom> extension = UlvFindChildAtomNoCase(instance, "vendorExtension")) {
        std::string path;
        if (ReadChildValue(*extension, "instancePath", path) && !path.empty()) {
            ImodelSetValidSeparator(path, false);
            folder = path;
        }
    }
    const std::string coreFolder = m_coreFile.GetFileLocation().GetString();
    const std::string relative = folder + SysGetDirChar() + name + "." + kDescriptionExtension;
    std::string fileName;
    // An empty name is reported in the same way as a path that leaves the core.
    if (name.empty() || !ResolveCorePath(coreFolder, relative, coreFolder, fileName)) {
        // A description never reaches outside its core: such an instance is
        // left out.
        SayOutsideCore(relative, m_coreFile, m_quiet);
        return false;
    }
    m_components.emplace_back(ImodelFileName(fileName), m_coreFile.GetFileSpecificType(), ImodelFMFull,
                              !m_coreFile.IsLocalFile(), true);
    return true;
}
