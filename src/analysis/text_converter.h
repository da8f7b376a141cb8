// Converting text between encodings, for codepage.cpp: through iconv on
// Linux (text_converter.cpp); through murelka's own table of code page 932,
// made from that same iconv, where there is none (text_converter_table.cpp,
// the Windows build), so that both builds give the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace murelka {

// One converter per direction, opened on first use and kept for the run.
// The encodings: "UTF-8", "CP932", "UTF-16LE", "UTF-16BE".
class TextConverter {
 public:
  TextConverter(const char* to, const char* from);
  ~TextConverter();
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;

  // Converts `in`; each input unit that cannot be converted is skipped and
  // `replacement` written in its place (`unitBytes` tells how many bytes to
  // skip; UTF-8 input skips a whole sequence).
  std::string Run(std::string_view in, std::string_view replacement, bool utf8Input, std::size_t unitBytes = 1);

 private:
  void* state_;
  int kind_ = 0;
};

}  // namespace murelka
