// The process-wide model and the managers the commands work on.
#pragma once

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"

class IfileManager;
class ImodelDesignManager;
class IprocessManager;
class IprofileManager;

inline Imodel& icmdModel() { return Imodel::GetInstance(); }
inline IfileManager& icmdFiles() { return *icmdModel().GetFileManager(); }
inline ImodelDesignManager& icmdDesign() { return *icmdModel().GetDesignManager(); }
inline IprocessManager& icmdProcesses() { return *icmdModel().GetProcessManager(); }

// The host's tool profiles; null without a host.
inline IprofileManager* icmdProfileManager()
{
    ImodelHost* host = icmdModel().GetHost();
    return host ? host->GetProfileManager() : nullptr;
}
