// Which file a name leads to, whatever other name or link leads there too
// (FileIdentity, platform/system.h: device and inode, or volume and file ID).
// The windows use it to keep the analysed dump from being replaced by a save,
// murelka-cli to keep an output off its input.
#pragma once

#include <string>

#include "platform/system.h"

namespace murelka {

// The identity of what `path` leads to (links followed); unknown when the
// name leads nowhere.
FileIdentity IdentityOf(const std::string& path);

}  // namespace murelka
