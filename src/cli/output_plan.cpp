#include "cli/output_plan.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>

#include "analysis/codepage.h"
#include "analysis/printable.h"
#include "analysis/translation.h"
#include "files/atomic_write.h"
#include "files/file_identity.h"
#include "cli/output.h"
#include "platform/system.h"

namespace murelka {

namespace {

// Which file a name stands for: an existing file by its identity, a name not
// there yet by its path with the folders resolved. `file` is false for what
// loses nothing when written (standard output, devices, pipes, folders).
struct FileKey {
  FileIdentity file;  // known: an existing file
  std::string path;
  auto operator<=>(const FileKey&) const = default;
};

FileKey KeyOf(const std::string& name, bool* file = nullptr) {
  FileKey key;
  if (const platform::PathStatus status = platform::StatusOf(name); status.found) {
    if (file) *file = status.regular;
    key.file = status.identity;
    return key;
  }
  if (file) *file = name != "-";
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(name, error);
  key.path = error ? std::filesystem::absolute(name, error).lexically_normal().string() : resolved.string();
  return key;
}

// A dump's file: "-" is the standard input's (a regular file redirected in,
// or nothing that an output could replace).
FileKey DumpKeyOf(const std::string& dump) {
  if (dump != "-") return KeyOf(dump);
  FileKey key;
  if (const platform::PathStatus in = platform::StatusOf(platform::Stream::Input); in.regular) {
    key.file = in.identity;
  } else {
    key.path = "\n(standard input)";  // no file's path
  }
  return key;
}

bool IsFolder(const std::string& name) { return platform::StatusOf(name).folder; }

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of(platform::kFolderSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ListOf(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list += std::string(i == 0 ? "" : i + 1 == names.size() ? Tr(" and ") : Tr(", ")) + names[i];
  return list;
}

// What murelka itself writes, known by its first bytes: a report (in code
// page 932 or UTF-8), a CSV table, a picture. Empty for anything else.
std::string_view OwnOutputKind(std::string_view head) {
  static const std::string reportCp932 = Utf8ToCp932("-----------\r\n データ");
  if (head.starts_with(reportCp932) || head.starts_with("-----------\r\n データ")) return N_("report");
  if (head.starts_with("frame,spin_period_ms,") || head.starts_with("dump,dump_modified,frame,"))
    return N_("CSV table");
  // A BMP: "BM", then at byte 14 the size of its information header (40).
  const bool bmp =
      head.starts_with("BM") && head.size() >= 18 && head.substr(14, 4) == std::string_view("\x28\0\0\0", 4);
  if (bmp || head.starts_with("\x89PNG\r\n\x1A\n") || head.starts_with("<?xml")) return N_("picture");
  return {};
}

// The first bytes of a regular file named as a dump (not a pipe, a device or
// the standard input: those are read once, by the analysis).
std::string HeadOf(const std::string& dump) {
  return dump == "-" ? std::string() : platform::HeadOfRegularFile(dump, 64);
}

}  // namespace

bool PlanOutputs(const CommandLine& line, OutputPlan& plan, std::string& problem) {
  plan = {};
  plan.intoFolder = line.command == "report" && !line.output.empty() && IsFolder(line.output);
  if (line.dumps.size() > 1 && line.command == "report" && !plan.intoFolder) {
    problem = Tr("several dumps need -o DIR, an existing folder");
    return false;
  }
  // The same file named twice is read, and written, once, under its first
  // name; a later name that differs is said to be left out.
  std::map<FileKey, std::size_t> dumpAt;  // each dump file, the place of its first name
  std::vector<std::string> leftOut;
  for (const std::string& dump : line.dumps) {
    // A report (or CSV, or picture) of an earlier run that a pattern such as
    // *.txt takes in again is not a dump: it is left out, and may be replaced.
    if (line.command != "check") {
      if (const std::string_view kind = OwnOutputKind(HeadOf(dump)); !kind.empty()) {
        leftOut.push_back(PrintableName(dump) + ": " +
                          Fill(Tr("one of murelka's own files (a %1), not a dump; skipped"), {Tr(kind)}) + "\n");
        continue;
      }
    }
    const auto [at, first] = dumpAt.emplace(DumpKeyOf(dump), plan.dumps.size());
    if (first) {
      plan.dumps.push_back(dump);
    } else if (dump != plan.dumps[at->second]) {
      leftOut.push_back(PrintableName(dump) + ": " +
                        Fill(Tr("the same file as %1, which is read once, under that name; this name is left out"),
                             {PrintableName(plan.dumps[at->second])}) +
                        "\n");
    }
  }
  if (plan.dumps.empty()) {
    problem = Tr("no dump to read: every file named is one of murelka's own");
    return false;
  }
  if (plan.intoFolder) {
    for (const std::string& dump : plan.dumps) plan.files.push_back(line.output + "/" + BaseName(dump) + ".report.txt");
  } else if (!line.output.empty() && line.output != "-") {
    plan.files.push_back(line.output);
  }

  std::vector<std::string> problems;
  // The standard output, when it is a file: `report d.txt >> d.txt` would add
  // the report to the dump.
  if (plan.files.empty()) {
    const platform::PathStatus out = platform::StatusOf(platform::Stream::Output);
    const FileKey key{out.identity, {}};
    if (const auto dump = dumpAt.find(key); out.regular && dump != dumpAt.end())
      problems.push_back(PrintableName(plan.dumps[dump->second]) + ": " +
                         std::string(Tr("the standard output is this dump; nothing is written")));
  }
  std::map<FileKey, std::vector<std::size_t>> writers;  // each output file, the dumps whose report it would be
  for (std::size_t f = 0; f < plan.files.size(); ++f) {
    bool file = false;
    FileKey key = KeyOf(plan.files[f], &file);
    if (!file) continue;
    if (const auto dump = dumpAt.find(key); dump != dumpAt.end())
      problems.push_back(PrintableName(plan.dumps[dump->second]) + ": " +
                         std::string(Tr("the output would replace this dump; nothing is written")));
    if (plan.intoFolder) writers[std::move(key)].push_back(f);
  }
  // The reports of different dumps that would go into one file.
  std::vector<std::vector<std::size_t>> clashes;
  for (auto& [key, dumps] : writers)
    if (dumps.size() > 1) clashes.push_back(std::move(dumps));
  std::sort(clashes.begin(), clashes.end());  // in the order of the dumps
  for (const std::vector<std::size_t>& clash : clashes) {
    std::vector<std::string> names;
    for (std::size_t d : clash) names.push_back(PrintableName(plan.dumps[d]));
    problems.push_back(PrintableName(plan.files[clash.front()]) + ": " +
                       Fill(Tr("the report of %1 at once; nothing is written"), {ListOf(names)}));
  }
  if (problems.empty()) {
    for (const std::string& note : leftOut) Err("murelka-cli: " + note);
    return true;
  }
  for (std::size_t i = 0; i < problems.size(); ++i) problem += (i == 0 ? "" : "\nmurelka-cli: ") + problems[i];
  return false;
}

int WriteOutput(const std::string& output, std::string_view bytes) {
  if (output.empty() || output == "-") {
    // A terminal obeys control characters (a dump's name in the CSV may hold
    // an escape sequence): it is shown them escaped, as in every message.
    const bool terminal = platform::IsTerminal(platform::Stream::Output);
    const bool written = terminal ? platform::WriteToTerminal(Printable(bytes, true))
                                  : std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    if (!written || std::fflush(stdout) != 0) {
      Err("murelka-cli: " + Fill(Tr("cannot write the output: %1"), {std::strerror(errno)}) + "\n");
      return kWriteFailed;
    }
    return kDone;
  }
  std::string reason;
  if (!WriteFileAtomically(output, bytes, reason)) {
    SaveFailed(output, reason);
    return kWriteFailed;
  }
  return kDone;
}

}  // namespace murelka
