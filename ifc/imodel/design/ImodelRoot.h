// Choosing the root unit: the top of the design that the flow works on.
#pragma once

#include "imodel/design/ImodelLinkList.h"

#include <vy/ComponentID.h>

#include <deque>

class ImodelModule;

// Whether the unit may be the root: never null, never a package, never a
// unit no file defines (one that only stands for an instance: no flow can
// be built from it, and an open or a refresh would not keep it), and, while
// tests run, never a unit of ImodelModule::CannotBeSetAsRootList().
bool ImodelCanBeRoot(const ImodelModule* module);

// The first unit of the list that may be the root; when none may, the
// sub-block lists of the list's units are searched the same way, one after
// the other in list order. So every unit of a level is tried before any unit
// below it. Null for a null list or when no unit qualifies. Each unit's
// sub-blocks are searched once, so a cyclic hierarchy ends the search too.
// The search keeps its own stack: no hierarchy is too deep for it.
ImodelModule* ImodelGetFirstValidRoot(ImodelUnitListRef modules);

// The same over the top-level units of the library "work", rebuilt first;
// null when there is no such library.
ImodelModule* ImodelGetFirstValidRoot();

// Whether the design, without a root, keeps one by name for when its unit
// is back (its file away, or of the language the project does not read):
// no other unit is made the root meanwhile. `back` is that unit when it
// stands again, else null.
bool ImodelWaitsForRootThatWent(ImodelModule*& back);

// The unit of that identity when it stands as a root may: found, defined by
// a file and allowed to be the root (a placeholder that units using a root
// keep in its place is not it). Null otherwise, also for the default
// identity.
ImodelModule* ImodelStandingRoot(const VyIfaces::ComponentID& id);
