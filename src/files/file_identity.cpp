#include "files/file_identity.h"

#include <sys/stat.h>

namespace murelka {

FileIdentity IdentityOf(const struct stat& info) {
  return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return IdentityOf(info);
}

}  // namespace murelka
