// The one way the converters give a file of the project another name.
#pragma once

#include <foundation/SysPlace.h>

// Gives `from` the name `to` when both are places beneath the project's
// folder and nothing has that name: a conversion, or its undoing, never
// replaces a file. Between file systems (a folder of the project mounted
// apart) the file is copied and the old one removed.
bool IconvertRenameInProject(const SysPlace& from, const SysPlace& to);
