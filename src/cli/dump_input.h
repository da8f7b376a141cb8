// The dumps named on murelka-cli's command line and what is said about them:
// "-" is the standard input; the findings of the reader and the frame check
// go to stderr in the form compilers use.
#pragma once

#include <string>
#include <vector>

#include "files/dump_file.h"
#include "analysis/findings.h"

namespace murelka {

// The dump named `name` ("-": the standard input), as LoadDumpFile reads a file.
DumpLoad LoadNamedDump(const std::string& name);

// One line per finding on stderr: "NAME:LINE:COLUMN: error: TEXT".
void SayFindings(const std::string& name, const std::vector<Finding>& findings);

// murelka-cli check DUMP...: the findings of every dump on the standard output,
// then a summary line per dump. 0 when every dump is accepted, 3 when one is
// rejected, 2 when one cannot be read (the highest of these).
int RunCheck(const std::vector<std::string>& dumps);

struct CommandLine;
// murelka-cli tidy IN [-o OUT]: the capture IN as a dump, on the standard
// output or into OUT; 3 with nothing written when it cannot be tidied (the
// reasons on stderr as compilers write them).
int RunTidy(const CommandLine& line);

}  // namespace murelka
