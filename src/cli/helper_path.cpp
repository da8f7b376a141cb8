/*
 * Finds a helper program relative to the running program's own folder: first in the installed
 * helper folder, then in the same folder as the program.
 */
#include "cli/helper_path.h"

#include "platform/system.h"

#ifndef MURELKA_HELPER_DIR
// Can be overridden at build time; it is joined directly onto the program's folder.
#define MURELKA_HELPER_DIR "../libexec/murelka"
#endif

namespace murelka {

bool FindHelper(const std::string& name, std::string& path, std::string& problem) {
  std::string folder;
  if (!platform::OwnFolder(folder, problem)) {
    if (problem.empty()) problem = "the program's own location is unknown";
    return false;
  }
  // On Windows a program's file ends in .exe: "murelka-graph" alone names nothing.
  const std::string file = name + std::string(platform::kProgramSuffix);
  // Adjacent string literals join, so the folder gets "../libexec/murelka/" followed by the file
  // name.
  const std::string installed = folder + MURELKA_HELPER_DIR "/" + file;
  const std::string beside = folder + file;
  for (const std::string& candidate : {installed, beside}) {
    if (platform::IsProgram(candidate)) {
      path = candidate;
      return true;
    }
  }
  problem = "no " + file + " in " + installed + " or " + beside;
  return false;
}

}  // namespace murelka
