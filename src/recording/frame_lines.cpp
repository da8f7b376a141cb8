#include "recording/frame_lines.h"

#include "analysis/cw.h"

namespace murelka {

std::string FrameLines::Add(const std::vector<CopiedCharacter>& characters) {
  std::string lines;
  for (const CopiedCharacter& c : characters) {
    if (c.startsFrame && !open_.empty()) lines += Finish();
    open_.push_back(c);
    if (Complete()) lines += Finish();
  }
  return lines;
}

std::string FrameLines::Finish() {
  std::string line = CopyText(open_);
  open_.clear();
  return line;
}

std::string FrameLines::Open() const {
  std::string line = CopyText(open_);
  if (!line.empty()) line.pop_back();
  return line;
}

// "HI HI" (or one HI) and then kCwChannelCount groups, the last of two
// characters: nothing more belongs to this frame.
bool FrameLines::Complete() const {
  std::vector<std::string> words;
  for (const CopiedCharacter& c : open_) {
    if (words.empty() || c.startsGroup || c.startsFrame) words.emplace_back();
    words.back() += c.character;
  }
  std::size_t first = 0;
  while (first < words.size() && first < 2 && words[first] == "HI") ++first;
  return first > 0 && words.size() - first == kCwChannelCount && words.back().size() == 2;
}

}  // namespace murelka
