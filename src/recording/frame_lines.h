// A live copy cut into the lines of its frames as soon as each frame is
// complete: at its 24th two-character group, or else at the H that opens the
// next frame (a frame cut short). The lines are those of CopyText, so that a
// copy printed live is the copy of the whole recording. No Qt.
#pragma once

#include <string>
#include <vector>

#include "morse/beacon_decoder.h"

namespace murelka {

class FrameLines {
 public:
  // The decided characters, in order; returns the lines they complete, each
  // with its LF (empty when none is complete yet).
  std::string Add(const std::vector<CopiedCharacter>& characters);
  // The end of the copy: the frame still open, if any.
  std::string Finish();
  // The frame still open as CopyText would write it, without its LF.
  std::string Open() const;

 private:
  bool Complete() const;
  std::vector<CopiedCharacter> open_;
};

}  // namespace murelka
