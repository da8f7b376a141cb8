// Text safe to show on a terminal, for every message that holds what a dump
// or a file name brought in.
#pragma once

#include <string>
#include <string_view>

namespace murelka {

// `text` safe to show on a terminal: control characters (C0, DEL and, in
// UTF-8, C1), which a dump or a file name may hold and which a terminal would
// obey, written as \xHH or \uHHHH. With `keepLineEnds` (a whole output shown
// on a terminal) tabs, LF and CR LF stay as they are.
std::string Printable(std::string_view text, bool keepLineEnds = false);
// A file name as the messages write it: UTF-8 text (NameAsUtf8), Printable.
std::string PrintableName(std::string_view name);

}  // namespace murelka
