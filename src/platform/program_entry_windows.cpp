#include "platform/program_entry.h"

#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/wide_text.h"

// The arguments as the user typed them, in UTF-16: a name such as テレメ.txt
// reaches the program whatever the system's ANSI code page is (main's char
// arguments would have passed through it, and lost what it cannot hold).
int wmain(int argc, wchar_t** argv) {
  murelka::platform::UseBinaryStandardStreams();
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.push_back(murelka::platform::Utf8Of(argv[i]));
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  return ProgramMain(argc, pointers.data());
}
