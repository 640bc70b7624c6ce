// Profile managers of the tests: one that offers a list of managed profiles
// and keeps no project profiles, and on it one that names one active tool
// for every tool kind (by its options key, as "SYNPLIFY7_EXT") and offers one
// managed synthesis profile; and a recording host that hands out the latter.
#pragma once

#include "RecordingHost.h"

#include "iprofile/IprofileManager.h"

#include <string>
#include <utility>
#include <vector>

// A profile manager that keeps no project profiles and offers the given
// managed profiles; what is active is the derived class's.
class ListedProfiles : public IprofileManager {
public:
    explicit ListedProfiles(std::vector<IprofileManagedProfile> profiles) : m_profiles(std::move(profiles)) {}
    void BeginProjectRead() override {}
    void EndProjectRead() override {}
    void AddProjectProfile(ImodelFunctionType, const std::string&, const std::string&, const std::string&,
                           const std::string&, bool) override
    {
    }
    void GetProjectProfile(ImodelFunctionType, std::string&, std::string&, std::string&, std::string&, std::string&,
                           bool&) override
    {
    }
    const std::vector<IprofileManagedProfile>& GetProfileList() const override { return m_profiles; }

private:
    std::vector<IprofileManagedProfile> m_profiles;
};

class OneActiveToolProfiles : public ListedProfiles {
public:
    explicit OneActiveToolProfiles(std::string activeKey, std::string synthesisToolName)
        : ListedProfiles({{ideSYNTHESIS, "Synplify", std::move(synthesisToolName), true}}), m_key(std::move(activeKey))
    {
    }
    bool GetActiveProfile(ImodelFunctionType, std::string&, std::string&, std::string& toolKey, std::string&,
                          std::string&, bool&) override
    {
        toolKey = m_key;
        return true;
    }

private:
    std::string m_key;
};

class ProfileHost : public RecordingHost {
public:
    explicit ProfileHost(const std::string& activeKey, const std::string& synthesisToolName = "Synplify Pro")
        : m_profiles(activeKey, synthesisToolName)
    {
    }
    IprofileManager* GetProfileManager() override { return &m_profiles; }

private:
    OneActiveToolProfiles m_profiles;
};
