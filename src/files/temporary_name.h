// The names of temporary files, the same on every system.
#pragma once

#include <cstdint>
#include <string>

namespace murelka {

// "<path>.XXXXXX" with six random letters and digits, new at each call; the
// process's number is mixed into the first call's seed.
std::string TemporaryName(const std::string& path, std::uint64_t processId);

}  // namespace murelka
