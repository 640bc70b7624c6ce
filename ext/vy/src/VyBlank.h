// White space as the readers of HDL text take it.
#pragma once

namespace Vymodel {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace Vymodel
