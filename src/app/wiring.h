// Connects the windows of the other folders to the shell (the result window's
// graph command to the bar chart window). Defined in wiring.cpp.
#pragma once

namespace murelka {

struct AppContext;

void WireWindows(AppContext& ctx);

}  // namespace murelka
