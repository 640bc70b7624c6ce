// What the tools ask of the project and of the process-wide model.
#pragma once

#include "ievent/Ievent.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/device/ImodelDevice.h"
#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>

class IprocessManager;

inline Imodel& itoolModel() { return Imodel::GetInstance(); }
inline IprocessManager& itoolProcesses() { return *itoolModel().GetProcessManager(); }
inline Ktwkspace::Workspace* itoolWorkspace() { return itoolModel().GetCurrentWorkspace(); }

// Delivers one event at once (deferral allowed).
inline void itoolNotify(boost::shared_ptr<Ievent> event) { itoolModel().SendEvent(std::move(event), true); }

// Whether debug traces are on (the model's DEBUG_MSG setting).
inline bool itoolIsDebugMsg() { return itoolModel().IsDebugMsg(); }

inline bool itoolHasProjectFolder() { return !itoolModel().GetDesignManager()->GetProjectFolder().empty(); }
// The project's family ("" without a device) and language.
inline bool itoolProjectIsVHDL() { return itoolModel().GetDesignManager()->IsDefaultVHDL(); }
inline std::string itoolProjectFamily() { return itoolModel().GetDeviceManager()->GetDevice().GetFamily(); }
