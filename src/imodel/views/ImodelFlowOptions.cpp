/*
 * Holds two flow switches of a unit, UseSynth and UsePhySynth, and moves them through the project
 * file as a "LIST FlowOptions" block. WriteFlowOptions writes the header, one KEY=TRUE or
 * KEY=FALSE line per switch and the shared end line. ReadFlowOptions first resets both switches to
 * their defaults. It then takes lines up to and including that end line, and erases them from the
 * front of the vector, so the next reader starts after the block.
 */
#include "imodel/views/ImodelFlowOptions.h"

#include "src/imodel/options/imodelListLines.h"

#include "imodel/names/imodelUtl.h"

namespace {

const char* const kBlockName = "LIST FlowOptions";
const char* const kUsePhySynth = "UsePhySynth";
const char* const kUseSynth = "UseSynth";

const char* BoolText(bool value) { return value ? "TRUE" : "FALSE"; }

// Any text other than TRUE, in any case, reads as false: "yes" or "1" turn a switch off.
bool ReadBool(const std::string& value) { return ImodelIsSameStrNoCase(value, "TRUE"); }

}  // namespace

ImodelFlowOptions::ImodelFlowOptions(const ImodelFlowOptions& other)
    : UsePhySynth(other.UsePhySynth), UseSynth(other.UseSynth)
{
}

ImodelFlowOptions::~ImodelFlowOptions() = default;

ImodelFlowOptions& ImodelFlowOptions::operator=(const ImodelFlowOptions& other)
{
    if (this != &other) {
        UsePhySynth = other.UsePhySynth;
        UseSynth = other.UseSynth;
    }
    return *this;
}

bool ImodelFlowOptions::operator==(const ImodelFlowOptions& other) const
{
    return this == &other || (UsePhySynth == other.UsePhySynth && UseSynth == other.UseSynth);
}

bool ImodelFlowOptions::operator!=(const ImodelFlowOptions& other) const { return !(*this == other); }

void ImodelFlowOptions::SetDefault()
{
    UsePhySynth = false;
    UseSynth = true;
}

void ImodelFlowOptions::WriteFlowOptions(std::ostream* stream) const
{
    if (!stream) return;
    *stream << kBlockName << '\n'
            << kUsePhySynth << '=' << BoolText(UsePhySynth) << '\n'
            << kUseSynth << '=' << BoolText(UseSynth) << '\n'
            << kImodelEndList << '\n';
}

// hasUseSynth is only ever set to true here, never cleared, so it tells the caller whether a
// UseSynth line was found only if the caller reset it first.
void ImodelFlowOptions::ReadFlowOptions(std::vector<std::string>& lines, bool& hasUseSynth)
{
    SetDefault();
    // The lines read are removed in one step at the end: the vector may hold
    // the rest of a large project file.
    std::size_t consumed = 0;
    while (consumed < lines.size()) {
        // Project files written on Windows read alike.
        std::string line = lines[consumed++];
        // Only one trailing '\r' is removed, unlike the loop in the synthesis options reader.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // consumed already counts the end line, so it is erased with the block; a block with no
        // end line takes every remaining line.
        if (line == kImodelEndList) break;
        const std::size_t equals = line.find('=');
        // Lines without '=' and unknown keys are passed over and still consumed.
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == kUsePhySynth) {
            UsePhySynth = ReadBool(value);
        } else if (key == kUseSynth) {
            UseSynth = ReadBool(value);
            hasUseSynth = true;
        }
    }
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(consumed));
}
