// The set-up files of the simulator and of the schematic editor, as users
// and older versions leave them: any text is brought up to date without
// fault, a second update changes nothing more, and in the simulator's file
// every line outside its "[Library]" sections stays, in order.
#include "SilentSink.h"
#include "TempFolder.h"

#include "imodel/design/ImodelDesignManager.h"
#include "imodel/device/ImodelDevice.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/imodelUtl.h"
#include "itool/ItoolSetupFiles.h"

#include <foundation/Def.h>
#include <foundation/Mdb.h>
#include <foundation/Sys.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const TempFolder& Project()
{
    static SilentSink sink;
    static TempFolder folder;
    // The lambda runs once per process, so every fuzz input reuses the same folder, definitions,
    // device and subfolders; both subfolders exist before any update writes into them.
    static const bool ready = [] {
        MdbSetSink(&sink);
        DefLoadDefaultsFromText("IDE_MODELSIM_LIB_LOC_DEFAULT = /opt/sim\nIDE_MODELSIM_VHDL_FAM[FAM=ZX3] = zx3\n"
                                "IDE_MODELSIM_VHDL_FAM[FAM=ZX7] = zx7\nRERARU_LIB = rerarulib\n"
                                "RERARU_LIB_LOC = /opt/sim/rerarulib\nIDE_BRENNIC_LIBVD = /opt/libvd\n",
                                nullptr);
        Imodel& model = Imodel::GetInstance();
        model.GetDesignManager()->SetProjectFolder(folder.Path());
        model.GetDesignManager()->SetDefaultVHDL(true);
        model.GetDeviceManager()->SetDevice(ImodelDevice("ZX3", "", ""));
        SysMkdir(SysUserPath(folder / "simulation"));
        SysMkdir(SysUserPath(folder / "viewdraw"));
        return true;
    }();
    (void)ready;
    return folder;
}

// Splits on '\n' and strips trailing '\r', so CRLF and LF text compare equal; a final newline adds
// no empty line, so "a\nb\n" gives {"a", "b"} while "a\n\nb" keeps the empty middle line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A header is any line whose first character is '['; each header decides, ignoring case, whether
// the lines after it belong to a "[Library]" section. Headers are always kept, so
// "[Library]\nx\n[sim]\ny" gives {"[Library]", "[sim]", "y"}.
std::vector<std::string> OutsideLibrarySections(const std::string& text)
{
    std::vector<std::string> kept;
    bool inLibrary = false;
    for (const std::string& line : Lines(text)) {
        const bool header = !line.empty() && line.front() == '[';
        if (header) inLibrary = ImodelIsSameStrNoCase(line, "[Library]");
        if (header || !inLibrary) kept.push_back(line);
    }
    return kept;
}

// Brings the file up to date twice; the second time changes nothing.
std::string UpdatedTwice(const std::string& path, const std::string& input, void (*update)())
{
    std::string once;
    std::string twice;
    // Each update starts from the raw fuzz input written to the file.
    if (!SysWriteFileAtomically(SysUserPath(path), input)) std::abort();
    update();
    if (!SysReadFile(path, once)) std::abort();
    update();
    // The second read must equal the first: updating a file that is already up to date must change
    // nothing.
    if (!SysReadFile(path, twice) || once != twice) std::abort();
    return once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TempFolder& folder = Project();
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Lambdas without captures convert to the plain function pointer that UpdatedTwice takes.
    const std::string simulator =
        UpdatedTwice(folder / "simulation/modelsim.ini", input, [] { ItoolUpdateModelSim(true, "ZX7"); });
    if (OutsideLibrarySections(simulator) != OutsideLibrarySections(input)) std::abort();
    // The schematic editor's file is held only to a stable second update; its returned text is not
    // compared.
    UpdatedTwice(folder / "viewdraw/viewdraw.ini", input, [] { ItoolUpdateViewdraw(false); });
    return 0;
}
