// The order in which a compiler takes the files of a hierarchy: a file after
// every file of the list that defines a unit or a package that one of its
// units uses. A file is read whole, so every unit it defines counts, not
// only the one through which a walk of the hierarchy met it.
#pragma once

#include "imodel/design/ImodelModule.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace imodelCompileOrder {

using Entries = ImodelModule::FileEntries;
// Units that files of the list define, as far as the caller knows them: a
// file's units are then found through such a unit's library and file key.
using Definers = std::vector<std::pair<const IfileObjectEx*, const ImodelModule*>>;

// Puts files[from...] in that order, changing as little as it can: among
// the files whose turn has come the one that stood first goes first, so an
// order that already is one stays as it is. Files that use units of one
// another in a circle go together, in the order they stood. Answers those
// circles, each in that order. The files before `from` are left alone.
// `definers` may be null.
// Linear in the files, the units they define and the links of those units,
// with a logarithmic factor only when the order changes.
std::vector<Entries> Order(Entries& files, std::size_t from, const Definers* definers = nullptr);

}  // namespace imodelCompileOrder
