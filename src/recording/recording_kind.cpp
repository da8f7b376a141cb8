#include "recording/recording_kind.h"

namespace murelka {

namespace {

// An MPEG audio frame header of layer III (MP3): 11 bits of sync, a version
// other than "reserved", layer bits 01, a bitrate index other than "bad" and
// a sample rate index other than "reserved" (ISO/IEC 11172-3 2.4.1.3). Layer
// III only: the UTF-16 byte order mark FF FE would pass as layer I.
bool IsMp3FrameHeader(std::string_view b) {
  if (b.size() < 3) return false;
  const auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  return u(0) == 0xFF && (u(1) & 0xE0) == 0xE0 && ((u(1) >> 3) & 3) != 1 && ((u(1) >> 1) & 3) == 1 &&
         (u(2) >> 4) != 15 && ((u(2) >> 2) & 3) != 3;
}

}  // namespace

bool LooksLikeRecording(std::string_view b) {
  if ((b.starts_with("RIFF") || b.starts_with("RF64")) && b.size() >= 12 && b.substr(8, 4) == "WAVE") return true;
  return b.starts_with("fLaC") || b.starts_with("OggS") || b.starts_with("ID3") || IsMp3FrameHeader(b);
}

}  // namespace murelka
