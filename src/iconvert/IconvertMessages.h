// The converters' own functions for their messages of the model's table:
// each hands on the message of its row of the library's message list
// (imodel/names/ImodelMessages.def), which holds its text and serial.
#pragma once

// The row MOVED (a notice): a file of an older layout moved into its
// current folder; the label says what it is.
int IconvertDisplayMOVED_MSG(const char* label, const char* from, const char* to);
// The row FAILED_TO_MOVE (an error): a file that could not be moved.
int IconvertDisplayFAILED_TO_MOVE_MSG(const char* from, const char* to);
