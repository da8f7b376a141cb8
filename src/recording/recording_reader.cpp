#include "recording/recording_reader.h"

#include <sndfile.h>
#include <unistd.h>

namespace murelka {

RecordingReader::~RecordingReader() {
  if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

bool RecordingReader::Open(const std::string& path, int channel, std::string& problem) {
  SF_INFO info{};
  // The standard input by its descriptor: libsndfile reads a pipe forward only,
  // which WAV and FLAC allow.
  SNDFILE* file = path == "-" ? sf_open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE)
                              : sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    problem = sf_strerror(nullptr);
    return false;
  }
  file_ = file;
  SF_FORMAT_INFO major{};
  major.format = info.format & SF_FORMAT_TYPEMASK;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &major, sizeof major) == 0 && major.name) format_.name = major.name;
  format_.sampleRateHz = info.samplerate;
  format_.channels = info.channels;
  // A pipe's header cannot be checked against the file's length: libsndfile
  // then gives a huge count, or the header's own.
  format_.frames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : -1;
  if (format_.sampleRateHz < kRecordingLowestRateHz || format_.sampleRateHz > kRecordingHighestRateHz) {
    problem = "a sample rate of " + std::to_string(info.samplerate) + " Hz (8,000 to 192,000 Hz are read)";
    return false;
  }
  if (info.channels < 1 || info.channels > kRecordingMostChannels) {
    problem = std::to_string(info.channels) + " channels (1 to 8 are read)";
    return false;
  }
  if (channel < 0 || channel > info.channels) {
    problem = "no channel " + std::to_string(channel) + " (the recording has " + std::to_string(info.channels) +
              (info.channels == 1 ? " channel)" : " channels)");
    return false;
  }
  channel_ = channel;
  // Integer samples come as ±1 without clipping at the format's edge.
  sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  interleaved_.resize(kRecordingBlockFrames * static_cast<std::size_t>(info.channels));
  mono_.reserve(kRecordingBlockFrames);
  return true;
}

const std::vector<float>& RecordingReader::NextBlock() {
  mono_.clear();
  if (file_ == nullptr || !problem_.empty()) return mono_;
  auto* file = static_cast<SNDFILE*>(file_);
  const sf_count_t frames = sf_readf_float(file, interleaved_.data(), kRecordingBlockFrames);
  if (frames <= 0) {
    // The end, or an error: libsndfile tells them apart by its error code.
    if (sf_error(file) != SF_ERR_NO_ERROR) problem_ = sf_strerror(file);
    return mono_;
  }
  const int channels = format_.channels;
  mono_.resize(static_cast<std::size_t>(frames));
  for (sf_count_t f = 0; f < frames; ++f) {
    const float* frame = interleaved_.data() + f * channels;
    if (channel_ > 0) {
      mono_[f] = frame[channel_ - 1];
    } else {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += frame[c];
      mono_[f] = sum / channels;
    }
  }
  read_ += frames;
  return mono_;
}

}  // namespace murelka
