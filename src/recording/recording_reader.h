// A recording read through libsndfile, block by block, as mono samples: WAV
// (8/16/24/32-bit integer, float), FLAC, Ogg Vorbis and Opus, MP3; channels
// mixed or one of them taken; 8 kHz to 192 kHz. Only one block is held at a
// time, whatever the recording's length. No Qt.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace murelka {

// The rates a recording may have (a radio's audio through any sound card).
inline constexpr double kRecordingLowestRateHz = 8000;
inline constexpr double kRecordingHighestRateHz = 192000;
// The frames read at a time: 64 Ki frames of up to 8 channels of float, 2 MiB.
inline constexpr std::size_t kRecordingBlockFrames = 65536;
// The frames read at a time from a pipe: what arrives in a tenth of a second,
// a tenth of the decoder's own delay (kept small for a live receiver).
inline constexpr double kPipeBlockSeconds = 0.1;
// Channels a recording may have: more is a multichannel file, not a receiver's audio.
inline constexpr int kRecordingMostChannels = 8;

struct RecordingFormat {
  double sampleRateHz = 0;
  int channels = 0;
  std::int64_t frames = -1;  // as the header says; -1 when not known (a stream)
  std::string name;          // libsndfile's name of the format, e.g. "WAV (Microsoft)"
};

class RecordingReader {
 public:
  RecordingReader();
  ~RecordingReader();
  RecordingReader(const RecordingReader&) = delete;
  RecordingReader& operator=(const RecordingReader&) = delete;

  // Opens `path` ("-": the standard input, a WAV or FLAC stream). `channel`:
  // 0 mixes the channels, 1 to N takes that one. `rawRateHz` > 0: the input
  // has no header and is 16-bit little-endian mono at that rate (arecord's
  // `-t raw -f S16_LE -c 1`). False with the reason (libsndfile's, or why the
  // format is not taken) when it cannot be read.
  bool Open(const std::string& path, int channel, std::string& problem, double rawRateHz = 0);
  const RecordingFormat& Format() const { return format_; }

  // The next mono samples (full scale ±1), at most kRecordingBlockFrames;
  // empty at the end. A read error ends the recording: Problem() then says why.
  const std::vector<float>& NextBlock();
  const std::string& Problem() const { return problem_; }
  // Samples handed out so far.
  std::int64_t SamplesRead() const { return read_; }

  // A pipe on the standard input is read in blocks of kPipeBlockSeconds, so
  // that a live receiver's audio is decoded as it comes. Once `*stop` is nonzero (set by a
  // signal handler) the reading ends as at the end of the input; the flag is
  // looked at at least every kStopCheckMilliseconds.
  void StopWhen(const volatile std::sig_atomic_t* stop) { stop_ = stop; }
  static constexpr int kStopCheckMilliseconds = 200;  // Ctrl-C answered within a fifth of a second

 public:
  struct PipeStream;  // the standard input when it is a pipe (recording_reader.cpp)

 private:
  std::unique_ptr<PipeStream> pipe_;
  const volatile std::sig_atomic_t* stop_ = nullptr;
  void* file_ = nullptr;  // SNDFILE*
  RecordingFormat format_;
  int channel_ = 0;
  std::size_t blockFrames_ = kRecordingBlockFrames;
  std::vector<float> interleaved_, mono_;
  std::string problem_;
  std::int64_t read_ = 0;
};

}  // namespace murelka
