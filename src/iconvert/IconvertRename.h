// The one way the converters give a file of the project another name.
#pragma once

#include <string>

// Gives `from` the name `to` when both lie in the project folder (links
// followed) and nothing has that name: a conversion, or its undoing, never
// replaces a file. Between file systems (a folder of the project mounted
// apart) the file is copied and the old one removed.
bool IconvertRenameInProject(const std::string& from, const std::string& to);
