// A folder on a file system of its own that is full: a file system of a few
// pages in memory (tmpfs), filled up after the files a test wants there have
// been put in. Every write into that folder then fails for want of space, while
// names can still be created. Mounting needs the right to (root on Linux);
// where it is missing, available() is false and the test skips.
//
// The tests run as root, so permissions cannot make a write fail; a full file
// system can.
#pragma once

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace murelka::testing {

class FullFolder {
 public:
  // `name`, when given, is put into the folder with `content` before it is filled up.
  explicit FullFolder(const std::string& name = {}, const std::string& content = {}) {
    char pattern[] = "/tmp/murelka-full-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    path_ = pattern;
    if (::mount("murelka-full", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
      why_ = "cannot mount a small file system here (needs root)";
      ::rmdir(path_.c_str());
      path_.clear();
      return;
    }
    mounted_ = true;
    if (!name.empty() && !Put(name, content)) return;
    // Fill the rest: page by page until the system says there is no more space.
    const int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string page(4096, 'x');
    int error = 0;
    for (int i = 0; i < 1024; ++i) {
      if (::write(fd, page.data(), page.size()) < 0) {
        error = errno;
        break;
      }
    }
    ::close(fd);
    full_ = error == ENOSPC;
    if (!full_) why_ = "the small file system did not fill up";
  }
  ~FullFolder() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) ::rmdir(path_.c_str());
  }
  FullFolder(const FullFolder&) = delete;
  FullFolder& operator=(const FullFolder&) = delete;

  bool available() const { return full_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  // The names in the folder, sorted, without the filler.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& name) const {
    std::string bytes;
    const int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<missing>";
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
  }

 private:
  bool Put(const std::string& name, const std::string& content) const {
    const int fd = ::open(PathOf(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    return ::close(fd) == 0 && ok;
  }

  std::string path_, why_ = "cannot make a folder under /tmp";
  bool mounted_ = false, full_ = false;
};

}  // namespace murelka::testing
