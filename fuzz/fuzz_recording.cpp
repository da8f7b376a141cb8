// Any bytes as a recording, through the reader and the beacon decoder: no
// crash, no allocation past 64 MiB (-malloc_limit_mb in scripts/test), and
// either a reason why the bytes are not a recording that can be read, or a
// copy made only of the beacon's alphabet, '?', blanks and line ends, with its
// characters in time order inside the recording; the live copy's frame lines
// hold the same characters in the same order.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "morse/beacon_decoder.h"
#include "recording/frame_lines.h"
#include "recording/recording_copy.h"

namespace {

using namespace murelka;

bool InAlphabet(char c) { return c == 'H' || c == 'I' || c == '?' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("recording", MFD_CLOEXEC);
  Require(fd >= 0, "a memory file for the recording");
  Require(write(fd, data, size) == static_cast<ssize_t>(size), "the recording written into the memory file");
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  // The first byte picks a channel, so that --channel is tried too, one
  // time in four headerless samples (--raw-rate), and with its bit 3 a live
  // copy (its characters seen as decided) instead of a recording's.
  RecordingCopyOptions options;
  options.channel = size > 0 ? data[0] % 3 : 0;
  if (size > 0 && data[0] % 4 == 3) options.channel = 0, options.rawRateHz = 8000;
  FrameLines live;
  std::string liveText;
  const bool liveCopy = size > 0 && (data[0] & 8) != 0;
  if (liveCopy)
    options.eachCharacters = [&](const std::vector<CopiedCharacter>& characters) { liveText += live.Add(characters); };
  const RecordingCopy copy = CopyRecording(path, options);
  close(fd);
  if (copy.status == RecordingCopyStatus::Unreadable) {
    Require(!copy.problem.empty(), "an unreadable recording says why");
    return 0;
  }
  Require(copy.format.sampleRateHz >= kRecordingLowestRateHz && copy.format.sampleRateHz <= kRecordingHighestRateHz,
          "a recording that is read has a rate in the range");
  double last = 0;
  for (const CopiedCharacter& c : copy.characters) {
    Require(InAlphabet(c.character), "a copied character is from the beacon's alphabet or '?'");
    Require(c.startSeconds <= c.endSeconds && c.startSeconds >= last - 1e-9, "characters in time order");
    Require(c.endSeconds <= copy.summary.seconds + 2, "characters inside the recording");
    last = c.startSeconds;
  }
  const std::string text = CopyText(copy.characters);
  liveText += live.Finish();
  auto bare = [](std::string t) { return std::erase_if(t, [](char c) { return c == ' ' || c == '\n'; }), t; };
  if (liveCopy) Require(bare(liveText) == bare(text), "the live frame lines hold the copy's characters in order");
  Require(liveText.empty() || liveText.back() == '\n', "every live line ends with its LF");
  for (char c : text) Require(InAlphabet(c) || c == ' ' || c == '\n', "the copy holds the alphabet, '?', blanks, line ends");
  if (copy.status == RecordingCopyStatus::Copied) {
    const std::string file = CopyFileText("r.wav", copy);
    Require(file.starts_with("# r.wav, ") && file.substr(file.find('\n') + 1) == text, "the copy file: heading, then the copy");
  } else {
    Require(copy.status == RecordingCopyStatus::NoBeacon, "no copy: no beacon");
    Require(!NoCopyMessage(copy, options).empty(), "no beacon: a message");
  }
  return 0;
}
