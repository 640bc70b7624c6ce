// Names the folder of the project whose bounds the system layer keeps to
// (SysSetProjectFolder) for one test, and no folder afterwards.
#pragma once

#include <foundation/Sys.h>

#include <string>

class ProjectBoundary {
public:
    explicit ProjectBoundary(const std::string& folder) { SysSetProjectFolder(folder); }
    ~ProjectBoundary() { SysSetProjectFolder(std::string()); }
    ProjectBoundary(const ProjectBoundary&) = delete;
    ProjectBoundary& operator=(const ProjectBoundary&) = delete;
};
