#include "recording/recording_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "analysis/translation.h"

namespace murelka {

// A pipe read forward, through libsndfile's virtual I/O: its first bytes are
// kept, so that the format's readers may go back over the header (the FLAC
// decoder does; libsndfile's own reading of a pipe loses its place there), and
// Memory: the kept head.
struct RecordingReader::PipeStream {
  // The head kept for going back: headers and FLAC's metadata blocks are smaller.
  static constexpr std::size_t kKeptHeadBytes = 1 << 20;
  int fd = -1;
  bool ownsFd = false;  // a FIFO opened by its name: closed with the stream
  const volatile std::sig_atomic_t* stop = nullptr;  // see StopWhen
  ~PipeStream() {
    if (ownsFd) close(fd);
  }
  std::string head;         // the first bytes read, up to kKeptHeadBytes
  sf_count_t position = 0;  // where the next read starts
  sf_count_t readSoFar = 0; // bytes taken from the pipe

  // Bytes from the pipe itself, as far as they come.
  sf_count_t Take(char* out, sf_count_t count) {
    sf_count_t got = 0;
    while (got < count) {
      if (stop && *stop) break;
      pollfd ready{fd, POLLIN, 0};
      if (poll(&ready, 1, kStopCheckMilliseconds) == 0) continue;
      const ssize_t n = ::read(fd, out + got, static_cast<std::size_t>(count - got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    if (readSoFar < static_cast<sf_count_t>(kKeptHeadBytes)) {
      const sf_count_t keep = std::min<sf_count_t>(got, kKeptHeadBytes - readSoFar);
      head.append(out, static_cast<std::size_t>(keep));
    }
    readSoFar += got;
    return got;
  }
  sf_count_t Read(void* buffer, sf_count_t count) {
    char* out = static_cast<char*>(buffer);
    sf_count_t done = 0;
    if (position < readSoFar) {  // inside the kept head
      const sf_count_t kept = std::min<sf_count_t>(count, static_cast<sf_count_t>(head.size()) - position);
      if (kept <= 0) return 0;  // behind the kept head: cannot be read again
      std::memcpy(out, head.data() + position, static_cast<std::size_t>(kept));
      done = kept;
    }
    done += Take(out + done, count - done);
    position += done;
    return done;
  }
  // Only back into the kept head, or to where the pipe stands: a seek forward
  // fails, as a pipe's does, so that libsndfile's look past a WAV's data for
  // chunks behind it does not swallow the data.
  sf_count_t Seek(sf_count_t offset, int whence) {
    const sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? position + offset : -1;
    if (target < 0 || target > readSoFar || (target < readSoFar && target > static_cast<sf_count_t>(head.size())))
      return -1;
    position = target;
    return position;
  }
};

namespace {

RecordingReader::PipeStream* Stream(void* user) { return static_cast<RecordingReader::PipeStream*>(user); }

// A length no pipe reaches: its real one is known only at its end.
constexpr sf_count_t kPipeLength = sf_count_t{1} << 48;

SF_VIRTUAL_IO PipeIo() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void*) -> sf_count_t { return kPipeLength; };
  io.seek = [](sf_count_t offset, int whence, void* user) { return Stream(user)->Seek(offset, whence); };
  io.read = [](void* buffer, sf_count_t count, void* user) { return Stream(user)->Read(buffer, count); };
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* user) { return Stream(user)->position; };
  return io;
}

}  // namespace

RecordingReader::RecordingReader() = default;

RecordingReader::~RecordingReader() {
  if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

bool RecordingReader::Open(const std::string& path, int channel, std::string& problem, double rawRateHz) {
  SF_INFO info{};
  if (rawRateHz > 0) {
    info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
    info.samplerate = static_cast<int>(rawRateHz);
    info.channels = 1;
  }
  // The standard input by its descriptor: libsndfile reads a pipe forward only,
  // which WAV and FLAC allow.
  SNDFILE* file = nullptr;
  struct stat st;
  // A FIFO by its name, the same way: murelka-cli has looked at its first
  // bytes and holds it open (recording_kind.h); its writer may be gone, so it
  // is opened without waiting for one.
  int namedPipe = -1;
  if (path != "-" && stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
    namedPipe = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (namedPipe >= 0) fcntl(namedPipe, F_SETFL, fcntl(namedPipe, F_GETFL) & ~O_NONBLOCK);
  }
  if (namedPipe >= 0 || (path == "-" && fstat(STDIN_FILENO, &st) == 0 && !S_ISREG(st.st_mode))) {
    pipe_ = std::make_unique<PipeStream>();
    pipe_->fd = namedPipe >= 0 ? namedPipe : STDIN_FILENO;
    pipe_->ownsFd = namedPipe >= 0;
    pipe_->stop = stop_;
    static SF_VIRTUAL_IO io = PipeIo();
    file = sf_open_virtual(&io, SFM_READ, &info, pipe_.get());
  } else {
    file = path == "-" ? sf_open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE) : sf_open(path.c_str(), SFM_READ, &info);
  }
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
    problem = Fill(Tr("a sample rate of %1 Hz (8,000 to 192,000 Hz are read)"), {std::to_string(info.samplerate)});
    return false;
  }
  if (info.channels < 1 || info.channels > kRecordingMostChannels) {
    problem = Fill(Tr("%1 channels (1 to 8 are read)"), {std::to_string(info.channels)});
    return false;
  }
  if (channel < 0 || channel > info.channels) {
    problem = Fill(info.channels == 1 ? Tr("no channel %1 (the recording has %2 channel)")
                                      : Tr("no channel %1 (the recording has %2 channels)"),
                   {std::to_string(channel), std::to_string(info.channels)});
    return false;
  }
  channel_ = channel;
  // Integer samples come as ±1 without clipping at the format's edge.
  sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  if (pipe_) blockFrames_ = static_cast<std::size_t>(format_.sampleRateHz * kPipeBlockSeconds);
  interleaved_.resize(blockFrames_ * static_cast<std::size_t>(info.channels));
  mono_.reserve(blockFrames_);
  return true;
}

const std::vector<float>& RecordingReader::NextBlock() {
  mono_.clear();
  if (file_ == nullptr || !problem_.empty() || (stop_ && *stop_)) return mono_;
  auto* file = static_cast<SNDFILE*>(file_);
  const sf_count_t frames = sf_readf_float(file, interleaved_.data(), static_cast<sf_count_t>(blockFrames_));
  if (frames <= 0) {
    if (stop_ && *stop_) return mono_;  // stopped, not failed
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
