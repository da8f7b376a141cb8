// The one place where text crosses between code page 932 (files) and UTF-8 (inside).
#pragma once

#include <string>
#include <string_view>

namespace murelka {

// True when every byte is below 0x80: the same characters in both code pages.
bool IsAsciiText(std::string_view bytes);

// Bytes that are not valid code page 932 each become U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);
// The text of a dump file (or a capture) as UTF-8. A byte order mark says the
// encoding: after a UTF-8 mark (as Windows editors write one) the bytes are
// UTF-8, each sequence that is not becoming U+FFFD; without one, code page 932.
// The mark is not text.
std::string DumpText(std::string_view bytes);
// A file that begins with a UTF-16 byte order mark (LE or BE: Windows
// Notepad's "Unicode") as UTF-8 under a UTF-8 mark, kept in `storage`; any
// other file's bytes as they are.
std::string_view Utf16AsUtf8(std::string_view bytes, std::string& storage);

// Characters that code page 932 cannot hold become '?'.
std::string Utf8ToCp932(std::string_view utf8);

// A file name's or a path's bytes as UTF-8 text, each part between slashes on
// its own: as they are when they are UTF-8 (without C1 control characters),
// decoded as code page 932 when they are that, otherwise as Latin-1 (which any
// bytes are, and which gives them back unchanged).
std::string NameAsUtf8(std::string_view bytes);

// A text as the program saves it (reports, charts): the text and one more
// CR LF, in code page 932, or left in UTF-8 when `keepUtf8`.
std::string SavedText(std::string utf8, bool keepUtf8 = false);

}  // namespace murelka
