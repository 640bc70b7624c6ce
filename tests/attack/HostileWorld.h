// The world of one hostile project: a temporary folder holding a fake home,
// a fake neighbour tree beside the project, the user's own sources and the
// project received from a stranger, with what a test needs to plant hostile
// names there and to tell afterwards whether anything outside the project
// changed or came into it. Nothing here ever names a file outside the
// world's folder: every link it plants leads to a place inside it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace attack {

// What a name of the tree was, as lstat and a read show it: two entries are
// equal when nothing wrote, replaced, moved, linked or changed the mode of it.
struct Entry {
    char type = '?';  // f file, d folder, l link, p pipe, s socket, ? other
    unsigned mode = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;
    std::string text;  // a file's bytes, a link's target
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

// The entries below `folder` (names relative to it, "" for itself), links
// never followed, named pipes never opened; below a folder whose name is in
// `skipped` nothing is taken.
Snapshot TakeSnapshot(const std::string& folder, const std::set<std::string>& skipped = {});

// A name whose entry differs between two snapshots.
struct Difference {
    std::string kind;  // "changed", "gone" or "new"
    std::string name;
    std::string Text(const Snapshot& before, const Snapshot& after) const;
};
std::vector<Difference> Differences(const Snapshot& before, const Snapshot& after);

// The files below `folder` (links never followed) whose bytes hold `text`,
// the members of zip archives among them read too; files whose inode is in
// `shared` are the project's own and not searched.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text,
                                      const std::set<std::uint64_t>& shared);

// Tree planting, by plain system calls, parents made as needed; what stood
// at the name goes first. Each returns the path it made.
std::string PutFile(const std::string& path, const std::string& text, unsigned mode = 0644);
std::string PutLink(const std::string& target, const std::string& path);
std::string PutFifo(const std::string& path);
std::string PutHardLink(const std::string& existing, const std::string& path);
void PutFolder(const std::string& path);
// Whether a link stands on the way from the folder `base` down to `path`
// (below it), `path` itself not counted: a planting there would reach
// through it.
bool LinkOnTheWay(const std::string& base, const std::string& path);
// Removes a name and all below it, links never followed.
void RemoveTree(const std::string& path);
std::string ReadWhole(const std::string& path);
std::uint64_t InodeOf(const std::string& path);

}  // namespace attack
