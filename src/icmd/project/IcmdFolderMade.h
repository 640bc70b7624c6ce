// The folders above a project folder that a command makes where none stood
// (new_project, save_project_as): when the command fails they go again,
// each only while it is empty, so that the next try is not refused for a
// folder that exists and nothing another program put there is lost.
#pragma once

#include <string>
#include <vector>

class IcmdFolderMade {
public:
    // Notes which folders above `folder` do not exist yet; call before
    // anything is made.
    explicit IcmdFolderMade(const std::string& folder);
    // Makes them, outermost first: false, the user told which and why,
    // when one cannot be made.
    bool MakeAbove() const;
    // Removes those made, deepest first, while they are empty.
    void RemoveAbove() const;

private:
    // Deepest first.
    std::vector<std::string> m_madeAbove;
};
