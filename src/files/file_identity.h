// Which file a name leads to, whatever other name or link leads there too:
// its device and inode. The windows use it to keep the analysed dump from
// being replaced by a save, murelka-cli to keep an output off its input.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

struct stat;

namespace murelka {

struct FileIdentity {
  bool known = false;  // false: nothing could be looked up under the name
  std::uint64_t device = 0, inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// The identity of what `path` leads to (links followed); unknown when the
// name leads nowhere.
FileIdentity IdentityOf(const std::string& path);
// The identity of a file already looked up.
FileIdentity IdentityOf(const struct stat& info);

}  // namespace murelka
