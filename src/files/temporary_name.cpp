/*
 * Makes temporary file names by writing six base-62 characters over "XXXXXX" from one splitmix64
 * sequence that all calls share.
 */
#include "files/temporary_name.h"

#include <atomic>
#include <ctime>

namespace murelka {

std::string TemporaryName(const std::string& path, std::uint64_t processId) {
  static std::atomic<std::uint64_t> state{processId * 0x9E3779B97F4A7C15ULL ^
                                          static_cast<std::uint64_t>(std::time(nullptr)) ^
                                          reinterpret_cast<std::uintptr_t>(&path)};
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string temp = path + ".XXXXXX";
  // The state is seeded once, on the first call, and each call advances it atomically, so calls
  // from concurrent threads take distinct values.
  std::uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ULL) + 0x9E3779B97F4A7C15ULL;  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // Least significant digit first: a remainder of 0 gives 'A' and 61 gives '9'.
  for (std::size_t i = temp.size() - 6; i < temp.size(); ++i, z /= 62) temp[i] = kLetters[z % 62];
  return temp;
}

}  // namespace murelka
