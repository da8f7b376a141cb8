// The arguments the windows give the helpers murelka-morse and murelka-graph.
// A program's arguments pass through Qt as text: a file name whose bytes are
// not UTF-8 (a name in code page 932 on disk) would reach the helper changed.
// So the windows give the recording's name as `--path-hex HEX`, its bytes in
// hexadecimal, which this turns back into "--" and the name itself before the
// helper reads its command line. No Qt.
#pragma once

#include <string>
#include <vector>

namespace murelka {

struct HelperArguments {
  std::vector<std::string> arguments;  // argv[0] first, `--path-hex HEX` replaced by "--" and the name
  bool progress = false;               // --progress was given (taken out when `takeProgress`)
  std::string problem;                 // not empty: a --path-hex without a value or with one not hexadecimal
};

HelperArguments ReadHelperArguments(int argc, char** argv, bool takeProgress);

// The bytes of `path` in hexadecimal, as --path-hex takes them.
std::string PathHex(const std::string& path);

}  // namespace murelka
