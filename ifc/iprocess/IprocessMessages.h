// The design flow's messages to the user: the two questions asked before a
// tool runs on a design whose block-design components are not ready, and
// the warning that a layout used an out-of-date file. Each hands on the
// message of its row of the library's message list
// (imodel/names/ImodelMessages.def), which holds its text, its serial and,
// for the two questions, the do-not-show-again key and label.
#pragma once

#include "imodel/names/ImodelToolKinds.h"

#include <foundation/Mdb.h>

#include <string>

// The row COMPONENT_NOT_READY (an error box, OK and Cancel, naming the
// action); the answer as given.
MdbQuery_result IprocessDisplayCOMPONENT_NOT_READY_QRY(void* parent, MdbQuery_result defaultAnswer, const char* action);
// The row COMPONENT_NOT_UPTODATE (a warning box, OK and Cancel, naming the
// action); the answer as given.
MdbQuery_result IprocessDisplayCOMPONENT_NOT_UPTODATE_QRY(void* parent, MdbQuery_result defaultAnswer,
                                                          const char* action);
// The row LAYOUT_IGNORED_OOD_FILE (a warning line naming the layout's file
// and the out-of-date file it used).
int IprocessDisplayLAYOUT_IGNORED_OOD_FILE_MSG(const char* layoutFile, const char* outOfDateFile);

// The host's managed profile of a tool kind: its tool-list text and its
// tool name; empty without a host, a profile manager or such a profile.
std::string IprofileGetToolListStr(ImodelFunctionType kind);
std::string IprofileGetProfileToolName(ImodelFunctionType kind);
