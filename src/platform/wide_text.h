// Windows only: UTF-8 names to the UTF-16 of the system's calls and back,
// and the system's error codes as errno values (whose texts the messages
// give, as on POSIX).
#pragma once

#include <string>
#include <string_view>

namespace murelka::platform {

std::wstring WideOf(std::string_view utf8);
std::string Utf8Of(std::wstring_view wide);
// The errno value nearest to a GetLastError() code.
int ErrnoOf(unsigned long windowsError);

}  // namespace murelka::platform
