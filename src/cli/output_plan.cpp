#include "cli/output_plan.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "analysis/dumpfile.h"
#include "cli/output.h"

namespace murelka {

namespace {

// Which file a name stands for: an existing file by its identity, a name not
// there yet by its path with the folders resolved.
struct FileKey {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  std::string path;
  bool operator==(const FileKey&) const = default;
};

FileKey KeyOf(const std::string& name) {
  FileKey key;
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) {
    key.exists = true;
    key.device = info.st_dev;
    key.inode = info.st_ino;
    return key;
  }
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(name, error);
  key.path = error ? std::filesystem::absolute(name, error).lexically_normal().string() : resolved.string();
  return key;
}

// Standard input and output, devices and pipes lose nothing when written.
bool IsFileName(const std::string& name) {
  struct stat info {};
  return name != "-" && (::stat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode));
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
  std::vector<FileKey> dumpKeys;
  for (const std::string& dump : line.dumps) {
    FileKey key = KeyOf(dump);
    bool seen = false;
    for (const FileKey& earlier : dumpKeys) seen = seen || earlier == key;
    if (seen) continue;
    plan.dumps.push_back(dump);
    dumpKeys.push_back(std::move(key));
  }
  if (plan.intoFolder) {
    for (const std::string& dump : plan.dumps) plan.files.push_back(line.output + "/" + BaseName(dump) + ".report.txt");
  } else if (!line.output.empty() && line.output != "-") {
    plan.files.push_back(line.output);
  }

  std::vector<std::string> problems;
  std::vector<FileKey> fileKeys;
  for (const std::string& file : plan.files) fileKeys.push_back(IsFileName(file) ? KeyOf(file) : FileKey{});
  for (std::size_t f = 0; f < plan.files.size(); ++f) {
    if (!IsFileName(plan.files[f])) continue;
    for (std::size_t d = 0; d < plan.dumps.size(); ++d) {
      if (fileKeys[f] == dumpKeys[d])
        problems.push_back(plan.dumps[d] + ": the output would replace this dump; nothing is written");
    }
    if (!plan.intoFolder) continue;
    // The reports of different dumps that would go into one file: said once,
    // at the first of them.
    std::vector<std::string> sharing{plan.dumps[f]};
    bool first = true;
    for (std::size_t other = 0; other < plan.files.size(); ++other) {
      if (other == f || !(fileKeys[other] == fileKeys[f])) continue;
      first = first && other > f;
      sharing.push_back(plan.dumps[other]);
    }
    if (sharing.size() > 1 && first)
      problems.push_back(plan.files[f] + ": the report of " + ListOf(sharing) + " at once; nothing is written");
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
