// The open model's design and file managers, as the tests reach them.
#pragma once

#include "ifile/IfileManager.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/model/Imodel.h"

inline ImodelDesignManager& Design() { return *Imodel::GetInstance().GetDesignManager(); }
inline IfileManager& Files() { return *Imodel::GetInstance().GetFileManager(); }
