#include "listen/recording_writer.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace murelka {

namespace {

// How much audio may stand unflushed to the disk: a second, the most that a
// machine that stops may take from the recording.
constexpr double kSyncSeconds = 1.0;
// Suffixes tried before giving up (a folder with that many recordings of one second).
constexpr int kMostSuffixes = 1000;

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

RecordingWriter::~RecordingWriter() { Close(); }

std::string RecordingWriter::Stem(std::time_t startUtc) {
  std::tm utc{};
  gmtime_r(&startUtc, &utc);
  char text[64];
  std::strftime(text, sizeof text, "FO-29_%Y-%m-%dT%H-%M-%SZ", &utc);
  return text;
}

std::string RecordingWriter::CopyPath() const { return path_.substr(0, path_.rfind('.')) + ".txt"; }

bool RecordingWriter::Create(const std::string& folder, std::time_t startUtc, bool wav, double rateHz,
                             std::string& problem) {
  const std::string stem = folder + "/" + Stem(startUtc);
  const std::string extension = wav ? ".wav" : ".flac";
  int fd = -1;
  for (int n = 1; n <= kMostSuffixes && fd < 0; ++n) {
    const std::string base = n == 1 ? stem : stem + "-" + std::to_string(n);
    if (Exists(base + ".txt")) continue;
    fd = open((base + extension).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) path_ = base + extension;
    else if (errno != EEXIST) break;
  }
  if (fd < 0) {
    problem = std::string(errno == EEXIST ? "every name is taken" : std::strerror(errno));
    return false;
  }
  SF_INFO info{};
  info.samplerate = static_cast<int>(rateHz);
  info.channels = 1;
  info.format = (wav ? SF_FORMAT_WAV : SF_FORMAT_FLAC) | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  if (file == nullptr) {
    problem = sf_strerror(nullptr);
    close(fd);
    unlink(path_.c_str());
    return false;
  }
  // A WAV's header gives its length: kept true after every write, so that a
  // file cut short says how much it holds. FLAC's frames stand on their own.
  if (wav) sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  file_ = file;
  wav_ = wav;
  rateHz_ = rateHz;
  return true;
}

bool RecordingWriter::Write(const float* samples, std::size_t count, std::string& problem) {
  auto* file = static_cast<SNDFILE*>(file_);
  if (file == nullptr) return false;
  if (sf_write_float(file, samples, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count)) {
    problem = sf_strerror(file);
    return false;
  }
  sinceSync_ += count;
  if (sinceSync_ >= rateHz_ * kSyncSeconds) {
    sf_write_sync(file);
    sinceSync_ = 0;
  }
  return true;
}

void RecordingWriter::Close() {
  if (file_ == nullptr) return;
  sf_close(static_cast<SNDFILE*>(file_));
  file_ = nullptr;
}

}  // namespace murelka
