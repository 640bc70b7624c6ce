// The process-wide model and its design manager, for the model's own sources
// that run only while both are there.
#pragma once

#include "imodel/model/Imodel.h"

class ImodelDesignManager;

inline Imodel& imodelModel() { return Imodel::GetInstance(); }
inline ImodelDesignManager& imodelDesign() { return *imodelModel().GetDesignManager(); }
