/*
 * Wraps one iconv descriptor per TextConverter: the constructor opens it and the destructor closes
 * it unless opening failed. Run converts in a loop that doubles the output on E2BIG, and on a bad
 * sequence skips one unit, writes the replacement and resets the shift state. A failed open makes
 * Run return the input unchanged.
 */
#include "analysis/text_converter.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace murelka {

namespace {
iconv_t Cd(void* state) { return static_cast<iconv_t>(state); }
}  // namespace

TextConverter::TextConverter(const char* to, const char* from) : state_(iconv_open(to, from)) {}

TextConverter::~TextConverter() {
  if (Cd(state_) != reinterpret_cast<iconv_t>(-1)) iconv_close(Cd(state_));
}

std::string TextConverter::Run(std::string_view in, std::string_view replacement, bool utf8Input,
                               std::size_t unitBytes) {
  const iconv_t cd = Cd(state_);
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  // Starting room is twice the input plus 16: 10 input bytes give 36.
  out.resize(in.size() * 2 + 16);
  // Resets the shift state so nothing left from an earlier call affects this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  std::size_t used = 0;
  while (srcLeft > 0) {
    char* dst = out.data() + used;
    std::size_t dstLeft = out.size() - used;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Taken from dstLeft after every call, so bytes already converted survive a resize.
    used = out.size() - dstLeft;
    // Any result other than -1 means the whole input was converted.
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: an invalid or cut-off sequence. Replace one unit.
    std::size_t skip = std::min(unitBytes, srcLeft);
    if (utf8Input) {
      while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    }
    src += skip;
    srcLeft -= skip;
    if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
    out.replace(used, replacement.size(), replacement);
    used += replacement.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Cuts the output to the bytes actually written.
  out.resize(used);
  return out;
}

}  // namespace murelka
