// The recording kept while listening: FLAC (or WAV) written as the audio
// comes, so that a program that is killed or a machine that stops leaves a
// file that opens up to its last second. Named by the start time in UTC,
// FO-29_2026-12-13T07-12-03Z.flac, in a folder given; a name that is taken
// (by the recording or by its copy, NAME.txt) gets a suffix "-2", "-3", ...:
// nothing is ever replaced. No Qt.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace murelka {

class RecordingWriter {
 public:
  RecordingWriter() = default;
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // "FO-29_2026-12-13T07-12-03Z", the name's stem for a start at `startUtc`.
  static std::string Stem(std::time_t startUtc);

  // Creates the file (16-bit mono at `rateHz`). False with the reason when the
  // folder cannot take it.
  bool Create(const std::string& folder, std::time_t startUtc, bool wav, double rateHz, std::string& problem);
  // Appends mono samples (full scale ±1). False with the reason (a full disk).
  bool Write(const float* samples, std::size_t count, std::string& problem);
  // Completes the header; the file stays as written when this is never called.
  void Close();

  const std::string& Path() const { return path_; }
  // NAME.txt beside the recording, the name of its copy.
  std::string CopyPath() const;

 private:
  void* file_ = nullptr;  // SNDFILE*
  std::string path_;
  bool wav_ = false;
  double rateHz_ = 0;
  std::size_t sinceSync_ = 0;
};

}  // namespace murelka
