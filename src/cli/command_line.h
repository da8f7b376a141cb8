// murelka-cli's command line, read the same way by murelka-cli and by its
// picture helper murelka-graph: the usage and help texts, the arguments of
// every command, and the lines said about a dump that cannot be used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/items.h"
#include "analysis/language_choice.h"
#include "analysis/translation.h"

namespace murelka {

extern const std::string_view kUsage;
extern const std::string_view kHelp;

// The messages said about a dump (after "murelka-cli: PATH: ").
inline constexpr std::string_view kTooFewFramesMessage = N_("データ数が２個以上のファイルを選択して下さい。");
std::string UnreadableMessage(const std::string& reason);

// "murelka-cli: PATH: MESSAGE\n", the line said about one dump or output file.
std::string PathLine(const std::string& path, std::string_view message);

// The --help text: kUsage, kHelp and the item names --item takes.
std::string HelpText();

// Says the problem and the usage on stderr; returns the usage error status.
int UsageError(std::string_view problem);

struct CommandLine {
  std::string command;             // report, chart, csv, graph, trend, check, tidy, morse or waterfall
  std::vector<std::string> dumps;  // as given, in order
  std::string output;              // -o; empty for the standard output
  const ItemInfo* item = nullptr;  // --item
  bool utf8 = false;               // --utf8
  bool withDump = false;           // --with-dump
  // For the recordings among the dumps: the decoder's tone and speed (0:
  // found by the decoder) and the channel taken (0: the channels mixed).
  double toneHz = 0;  // --tone
  double wpm = 0;     // --wpm
  int channel = 0;    // --channel
  double rawRateHz = 0;  // --raw-rate (morse): headerless 16-bit little-endian mono at this rate
};

// Reads argv[1] (the command) and the arguments after it. False with the
// problem, for UsageError, when they do not make a complete command.
// --help and --version are not commands: the caller answers them first.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& problem);

}  // namespace murelka
