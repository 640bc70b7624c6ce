// A hostile project and the session a shell runs on it: what is planted
// where, the commands that write, and the names a second thread races. A
// plan is made from a seed (the generator) or by hand (the cases of the
// faults found so far); the same plan always makes the same world and the
// same session.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace attack {

// The paths of one world, all below its temporary folder.
struct WorldPaths {
    std::string root;       // the temporary folder
    std::string home;       // the fake home: $HOME of the shell
    std::string work;       // the folder that holds the project, its copies and the neighbour tree
    std::string neighbour;  // a project of another user beside it
    std::string src;        // the user's own sources, named in imports
    std::string project;    // the project's folder
    std::string prj;        // its project file
    // `text` with {home}, {work}, {neighbour}, {src}, {project} and {prj}
    // replaced by their paths, as a Tcl word in braces needs no more.
    std::string Expand(std::string text) const;
};

// A name of the project raced by a second thread: while the shell runs, it
// keeps exchanging `name` (once something stands there) with a link to
// `target`, atomically, as a stranger's process would.
struct Race {
    std::string name;    // below the world's root, with {placeholders}
    std::string target;  // what the link holds, with {placeholders}
};

struct Plan {
    std::string name;
    std::string folderName = "alu";  // the project's folder in `work`
    std::string release;             // "" for the current release, "5.1" or "7.1" to convert
    std::vector<std::string> options;
    // The open file descriptions of the shell cannot be named through
    // /proc/self/fd (a container or a chroot without /proc).
    bool hideDescriptorNames = false;
    // Lines of the project's file list (VALUE lines and their ENDFILE), with
    // {placeholders}.
    std::vector<std::string> members;
    std::vector<std::function<void(const WorldPaths&)>> plantings;
    // What the plantings did, one a line, for the reader of a failure.
    std::vector<std::string> planted;
    // The commands, one a line, with {placeholders}; each is run and its
    // result printed, a refusal being no fault.
    std::vector<std::string> steps;
    std::vector<Race> races;
    // How many times the session runs over, on a world made anew each time:
    // a race may need several tries to be met.
    int rounds = 1;

    void Plant(const std::string& what, std::function<void(const WorldPaths&)> planting)
    {
        planted.push_back(what);
        plantings.push_back(std::move(planting));
    }
    void RaceAt(const std::string& name, const std::string& target)
    {
        races.push_back({name, target});
        planted.push_back("race: " + name + " <-> link to " + target);
    }
    std::string Describe() const;
};

// The plan the generator makes of `seed`.
Plan RandomPlan(unsigned seed);
// The plans of the faults found so far, each a stranger's project as it was
// found to pass the door, by hand.
std::vector<Plan> FaultPlans();

}  // namespace attack
