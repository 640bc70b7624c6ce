// The lines of the file lists that the project file keeps for units and
// options: a list ends with its own line, and a file line may come as the
// text of its VALUE line.
#pragma once

#include <string>

inline constexpr const char* kImodelEndList = "ENDLIST";

// A file line as the file-list reader takes it: the text between the quotes
// of a raw VALUE line, any other line as it stands.
inline std::string imodelFileLineText(const std::string& line)
{
    static const std::string value = "VALUE \"";
    if (line.size() > value.size() && line.starts_with(value) && line.back() == '"')
        return line.substr(value.size(), line.size() - value.size() - 1);
    return line;
}
