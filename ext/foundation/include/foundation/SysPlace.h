// The two kinds of path the system layer takes.
//
// A place: a folder the system holds open (the open project's folder, the
// target of a copy of it, a tool's folder for one step) and a path of names
// beneath it. Every write, make, move, delete, link, mode change and copy
// into a folder that the system does on its own account takes a place: the
// kernel reaches it from the folder's handle, beneath it, once, and the
// step acts on what it reached. A place is made of names, never of text
// resolved: a name that is empty, "." or "..", or that holds a NUL, is
// refused when the place is made, and so is a path that lies below no held
// folder by its name. A refused place says why; every step given one fails
// with that reason and touches nothing.
//
// A user's path: what the user gave (an import source, a -location, the
// target of a copy or an export, the journal, the options file, the
// temporary folder). It is taken as it stands, its links followed as the
// user's own shell follows them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

class SysUserPath {
public:
    explicit SysUserPath(std::string path) : m_path(std::move(path)) {}
    const std::string& Text() const { return m_path; }

private:
    std::string m_path;
};

// A folder the system holds (foundation/Sys.h, the door).
struct SysHeldRoot;

class SysPlace {
public:
    // No place: refused.
    SysPlace();
    // A place refused, saying why (`given`: the name it was asked for).
    static SysPlace Refused(std::string given, std::string why);

    bool Made() const { return m_root != nullptr; }
    // Why it could not be made ("its name holds the name '..'"); empty when made.
    const std::string& Refusal() const { return m_refusal; }
    // For messages: the held folder's name and the names beneath it; the
    // name asked for when the place was refused.
    std::string Path() const;
    // The names beneath the held folder, "/" between them; empty for the
    // held folder itself.
    const std::string& Relative() const { return m_relative; }
    // The last name; empty for the held folder itself.
    std::string_view Name() const;
    bool IsHeldFolder() const { return Made() && m_relative.empty(); }
    // Beneath the open project's folder (not beneath a copy's target).
    bool InProject() const;

    // The folder that holds this place: refused for the held folder itself.
    SysPlace Parent() const;
    // The entry `name` of this folder as a listing gives it (of a folder, an
    // archive): one name, whose "\" is a character of it.
    SysPlace Child(std::string_view name) const;
    // The stored relative name `relative` below this folder: "/" and "\"
    // separate its names (a project written on Windows).
    SysPlace Below(std::string_view relative) const;

    const std::shared_ptr<SysHeldRoot>& Root() const { return m_root; }

    // Made beneath `root` (the system layer's makers).
    SysPlace(std::shared_ptr<SysHeldRoot> root, std::string relative)
        : m_root(std::move(root)), m_relative(std::move(relative))
    {
    }

private:
    std::shared_ptr<SysHeldRoot> m_root;  // null: refused
    std::string m_relative;
    std::string m_given;  // refused: the name asked for
    std::string m_refusal;
};

// The place of the stored name `path` (absolute; "\" and "/" separate its
// names) beneath the deepest folder held that it lies below by its name:
// the open project's folder (SysSetProjectFolder), or the target of a copy
// held by SysHeldFolder. Refused, saying why, when it lies below none, or
// when a name below the folder is empty, ".", ".." or holds a NUL.
SysPlace SysPlaceOf(const std::string& path);
// The same, beneath the open project's folder alone.
SysPlace SysProjectPlace(const std::string& path);

// Whether the name `name`, as a listing gives it, comes back as the same
// one name once a project file or a copy names it: not empty, not "." nor
// "..", and no "/", "\" (a separator in a stored name), line break, other
// control character or NUL. False, with `why` saying which, otherwise.
bool SysIsCarriedName(std::string_view name, std::string* why = nullptr);
