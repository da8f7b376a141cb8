// Where murelka-cli finds its helper programs (murelka-graph): from its own
// location, never by a bare name, which would run whatever program stands in
// the current folder.
#pragma once

#include <string>

namespace murelka {

// The full path of the helper program `name`: in the installation's helper
// folder (MURELKA_HELPER_DIR, relative to the folder of the running program)
// when it is there, else beside the running program (as the build leaves it).
// False, with the reason in `problem`, when the program's own location cannot
// be known or no helper of that name is in either place.
bool FindHelper(const std::string& name, std::string& path, std::string& problem);

}  // namespace murelka
