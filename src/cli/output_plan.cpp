#include "cli/output_plan.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "analysis/printable.h"
#include "files/atomic_write.h"
#include "files/file_identity.h"
#include "cli/output.h"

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
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) {
    if (file) *file = S_ISREG(info.st_mode);
    key.file = IdentityOf(info);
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
  struct stat in {};
  if (::fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode)) {
    key.file = IdentityOf(in);
  } else {
    key.path = "\n(standard input)";  // no file's path
  }
  return key;
}

bool IsFolder(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ListOf(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return list;
}

}  // namespace

bool PlanOutputs(const CommandLine& line, OutputPlan& plan, std::string& problem) {
  plan = {};
  plan.intoFolder = line.command == "report" && !line.output.empty() && IsFolder(line.output);
  if (line.dumps.size() > 1 && line.command == "report" && !plan.intoFolder) {
    problem = "several dumps need -o DIR, an existing folder";
    return false;
  }
  // The same file named twice is read, and written, once.
  std::map<FileKey, std::size_t> dumpAt;  // each dump file, the place of its first name
  for (const std::string& dump : line.dumps) {
    if (!dumpAt.emplace(DumpKeyOf(dump), plan.dumps.size()).second) continue;
    plan.dumps.push_back(dump);
  }
  if (plan.intoFolder) {
    for (const std::string& dump : plan.dumps) plan.files.push_back(line.output + "/" + BaseName(dump) + ".report.txt");
  } else if (!line.output.empty() && line.output != "-") {
    plan.files.push_back(line.output);
  }

  std::vector<std::string> problems;
  // The standard output, when it is a file: `report d.txt >> d.txt` would add
  // the report to the dump.
  struct stat out {};
  if (plan.files.empty() && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode)) {
    const FileKey key{IdentityOf(out), {}};
    if (const auto dump = dumpAt.find(key); dump != dumpAt.end())
      problems.push_back(PrintableName(plan.dumps[dump->second]) +
                         ": the standard output is this dump; nothing is written");
  }
  std::map<FileKey, std::vector<std::size_t>> writers;  // each output file, the dumps whose report it would be
  for (std::size_t f = 0; f < plan.files.size(); ++f) {
    bool file = false;
    FileKey key = KeyOf(plan.files[f], &file);
    if (!file) continue;
    if (const auto dump = dumpAt.find(key); dump != dumpAt.end())
      problems.push_back(PrintableName(plan.dumps[dump->second]) +
                         ": the output would replace this dump; nothing is written");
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
    problems.push_back(PrintableName(plan.files[clash.front()]) + ": the report of " + ListOf(names) +
                       " at once; nothing is written");
  }
  if (problems.empty()) return true;
  for (std::size_t i = 0; i < problems.size(); ++i) problem += (i == 0 ? "" : "\nmurelka-cli: ") + problems[i];
  return false;
}

int WriteOutput(const std::string& output, std::string_view bytes) {
  if (output.empty() || output == "-") {
    const std::size_t done = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (done != bytes.size() || std::fflush(stdout) != 0) {
      Err(std::string("murelka-cli: cannot write the output: ") + std::strerror(errno) + "\n");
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
