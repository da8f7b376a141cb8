// A recording through the beacon decoder, block by block: the copy, its
// heading line, and what is said when the recording cannot be read or holds
// no beacon. No Qt: the helper murelka-morse, the picture helper and the
// fuzz target use it.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "morse/beacon_decoder.h"
#include "recording/recording_reader.h"

namespace murelka {

struct RecordingCopyOptions {
  double toneHz = 0;  // 0: searched for
  double wpm = 0;     // 0: measured
  int channel = 0;    // 0: channels mixed
  double rawRateHz = 0;  // > 0: headerless 16-bit little-endian mono at this rate
  // Set by a signal handler: the reading ends there and what was heard is
  // decided, as at the end of the recording (a live pipe ended by Ctrl-C).
  const volatile std::sig_atomic_t* stop = nullptr;
  // Sees the characters as they are decided, in order (a live copy).
  std::function<void(const std::vector<CopiedCharacter>&)> eachCharacters;
};

enum class RecordingCopyStatus { Copied, Unreadable, NoBeacon, Cancelled };

struct RecordingCopy {
  RecordingCopyStatus status = RecordingCopyStatus::Unreadable;
  std::string problem;  // Unreadable: libsndfile's reason, or why the format is not taken
  RecordingFormat format;
  BeaconSummary summary;
  std::vector<CopiedCharacter> characters;
  std::vector<TrackPoint> track;
};

// Reads `path` ("-": the standard input) and decodes it. `eachBlock`, when
// given, sees every block of mono samples as it is pushed (at the format's
// rate) and may end the work by returning false (status Cancelled).
// `rateHz` and `frames`, when given, get the recording's rate and its length
// in samples (-1: not known) as soon as it is open.
RecordingCopy CopyRecording(const std::string& path, const RecordingCopyOptions& options,
                            const std::function<bool(const float* samples, std::size_t count)>& eachBlock = {},
                            double* rateHz = nullptr, std::int64_t* frames = nullptr);

// The waterfall's title: the name, the length and what the decoder found.
std::string WaterfallTitle(const std::string& name, const RecordingCopy& copy);

// "M:SS" (or "H:MM:SS"), the length of a recording.
std::string RecordingLength(double seconds);

// The heading line of a copy (below), with its LF.
std::string CopyHeading(const std::string& name, const RecordingCopy& copy);

// The copy as a file holds it, in code page 932 with LF line ends: the heading
// line "# NAME, LENGTH, tone HZ Hz (drift LOW-HIGH Hz), SPEED wpm, SNR DB dB in
// 2,500 Hz", then one frame a line. NAME: the file's name without its folders.
std::string CopyFileText(const std::string& name, const RecordingCopy& copy);

// Why a recording gave no copy, after "NAME: ": what was searched and the best
// candidate's signal-to-noise ratio (NoBeacon), or the reader's reason.
std::string NoCopyMessage(const RecordingCopy& copy, const RecordingCopyOptions& options);

}  // namespace murelka
