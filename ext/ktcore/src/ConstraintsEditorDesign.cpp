/*
 * Keeps what a constraints editor needs to know about one design unit and writes it out as a
 * line-per-entry text file. InitFromSourceFile loads the unit's module from a source file and
 * keeps its name and ports. Format then builds the text: a header line, then Constraints, Outside
 * and Unit lines, one Port line per port, and one Package line per package. Save first checks the
 * values for line breaks and then writes that text atomically.
 */
#include "ktcore/ConstraintsEditorDesign.h"

#include <foundation/Sys.h>

#include <utility>

namespace Brndesign {

namespace {

// What a port adds to its line after its name.
class RangeText : public Vymodel::VyPortVisitor {
public:
    // Only bus ports come through this overload; it sets text to " left:right", so a bus range (7,
    // 0) gives " 7:0". Any other port leaves text empty, and its line ends at the name.
    void Visit(Vymodel::VyBusPort* port) override
    {
        const auto [left, right] = port->GetBusRange();
        text = " " + std::to_string(left) + ":" + std::to_string(right);
    }

    std::string text;
};

// A CR or LF inside a value would split its entry across lines of Format's one-entry-per-line
// output.
bool HoldsLineBreak(const std::string& value) { return value.find_first_of("\r\n") != std::string::npos; }

}  // namespace

ConstraintsEditorDesign::ConstraintsEditorDesign(std::string editorFile, std::string constraintFile,
                                                 VyIfaces::ComponentID id, bool outside, BrnDevice device)
    : m_editorFile(std::move(editorFile)), m_constraintFile(std::move(constraintFile)), m_id(std::move(id)),
      m_outside(outside), m_device(std::move(device))
{
}

bool ConstraintsEditorDesign::InitFromSourceFile(const VyIfaces::ComponentID& unit, const std::string& sourceFile,
                                                 int fileType)
{
    // Clearing comes first, so a failed load leaves no unit, ports or packages from an earlier
    // one; m_unitId is kept even when loading fails.
    InitNoPortList();
    m_unitId = unit;
    // Only file type 1 is loaded; any other type returns false with the state just cleared.
    if (fileType != 1) return false;
    const boost::shared_ptr<Vymodel::VyModule> module =
        Vymodel::VyLoaderFactory::LoadModule(sourceFile, nullptr, unit.name);
    if (!module) return false;
    m_unit = module->GetName();
    m_sourceFile = sourceFile;
    m_ports = module->GetPorts(false);
    return true;
}

void ConstraintsEditorDesign::InitNoPortList()
{
    m_unit.clear();
    m_sourceFile.clear();
    m_ports.clear();
    m_packages.clear();
}

std::string ConstraintsEditorDesign::Format() const
{
    std::string text = "CONSTRAINTS_EDITOR 1\n";
    text += "Constraints=" + m_constraintFile + "\n";
    text += std::string("Outside=") + (m_outside ? "1" : "0") + "\n";
    text += "Unit=" + m_unit + "\n";
    for (const auto& port : m_ports) {
        RangeText range;
        port->Accept(range);
        text += "Port=" + port->GetDirection().toString() + " " + port->GetName() + range.text + "\n";
    }
    for (const auto& [package, file] : m_packages) text += "Package=" + package + " " + file + "\n";
    return text;
}

bool ConstraintsEditorDesign::Save() const
{
    // Every value that Format puts on a line of its own is checked before anything is written, so
    // a refused save leaves the file as it was.
    if (m_editorFile.empty() || HoldsLineBreak(m_constraintFile) || HoldsLineBreak(m_unit)) return false;
    for (const auto& port : m_ports)
        if (HoldsLineBreak(port->GetName())) return false;
    for (const auto& [package, file] : m_packages)
        if (HoldsLineBreak(package) || HoldsLineBreak(file)) return false;
    // Beside a file of the project, a place of the project's; beside a file
    // the user named outside it, the user's own.
    return m_outside ? SysWriteFileAtomically(SysUserPath(m_editorFile), Format())
                     : SysWriteFileAtomically(SysPlaceOf(m_editorFile), Format());
}

}  // namespace Brndesign
