// The system's reason for an error number, as the messages give it.
#pragma once

#include <cstring>
#include <string>

namespace murelka {

inline std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace murelka
