/*
 * Runs one live listening session. Start checks that the input gives 16-bit mono at the set rate,
 * creates the recording, builds the decoder and the optional waterfall, and opens the audio
 * source. Each readyRead goes through Take, which turns the PCM into floats, appends them to the
 * recording, pushes them to the decoder and, when the waterfall is on, to the column pairing in
 * Columns; Decided then hands out the tracked tone, the new characters and any complete frame
 * lines. A source error, a change to the list of inputs and a silence watchdog all lead to
 * InputGone, which says a problem and calls Stop. Stop drains what is left, finishes the decoder,
 * closes the recording and writes the copy beside it, and stopping_ lets it run only once.
 */
#include "listen/live_listener.h"

#include <QAudioSource>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/translation.h"
#include "recording/recording_copy.h"

namespace murelka {

LiveListener::LiveListener(const LiveListenerSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {}

LiveListener::~LiveListener() = default;

bool LiveListener::Start(const QAudioDevice& input, std::time_t startUtc, std::string& problem) {
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(settings_.rateHz));
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!input.isFormatSupported(format)) {
    // Fill puts the device description in %1 and the rate as text in %2, e.g. "48000".
    problem = Fill(Tr("%1: does not give 16-bit mono at %2 Hz"),
                   {input.description().toStdString(), std::to_string(format.sampleRate())});
    return false;
  }
  if (!writer_.Create(settings_.folder, startUtc, settings_.wav, settings_.rateHz, problem)) {
    // The writer's reason in problem is read into the argument list before problem is overwritten,
    // so it survives as %2.
    problem = Fill(Tr("%1: the recording cannot be created (%2)"), {settings_.folder, problem});
    return false;
  }
  BeaconDecoderSettings decoderSettings;
  decoderSettings.sampleRateHz = settings_.rateHz;
  decoderSettings.toneHz = settings_.toneHz;
  decoderSettings.wpm = settings_.wpm;
  decoder_ = std::make_unique<BeaconDecoder>(decoderSettings);
  // columns_ stays null without the waterfall; Take and Decided test it to skip the column and
  // track work.
  if (settings_.waterfall) columns_ = std::make_unique<WaterfallColumns>(settings_.rateHz);
  input_ = input;
  source_ = new QAudioSource(input, format, this);
  // Only a stop that comes with an error counts as the input gone; the stop that Stop itself
  // causes finds stopping_ set, so InputGone returns at once.
  connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
    if (state == QAudio::StoppedState && source_->error() != QAudio::NoError) InputGone();
  });
  // Any change to the list of inputs leads to a search of the new list for this input's id, and
  // only its absence ends the listening.
  connect(&devices_, &QMediaDevices::audioInputsChanged, this, [this] {
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
      if (device.id() == input_.id()) return;
    InputGone();
  });
  // A removed source may also leave the stream neither failed nor listed as
  // gone, only silent (Qt 6.4 with PulseAudio): no samples tell.
  connect(&watchdog_, &QTimer::timeout, this, [this] {
    // sinceAudio_ restarts with each non-empty read in Take, so this fires after more than 2000 ms
    // without samples; the 250 ms tick adds at most a quarter second.
    if (sinceAudio_.elapsed() > kInputGoneSeconds * 1000) InputGone();
  });
  io_ = source_->start();
  if (io_ == nullptr || source_->error() != QAudio::NoError) {
    problem = Fill(Tr("%1: cannot be opened"), {input.description().toStdString()});
    return false;
  }
  connect(io_, &QIODevice::readyRead, this, &LiveListener::Take);
  // The silence clock starts only now, so the time spent opening the device does not count toward
  // the limit.
  sinceAudio_.start();
  watchdog_.start(250);
  return true;
}

// More than one watcher may fire for the same loss; stopping_ lets only the first one say the
// problem and call Stop.
void LiveListener::InputGone() {
  if (stopping_) return;
  emit problem(QString::fromStdString(
      Fill(Tr("the input %1 has gone; the recording so far is kept"), {input_.description().toStdString()})));
  Stop();
}

// Called on readyRead and once more from Stop to drain the source; once Stop has set io_ to null,
// any later call returns here.
void LiveListener::Take() {
  if (io_ == nullptr) return;
  const QByteArray bytes = io_->readAll();
  // Two bytes per sample: e.g. 960 bytes give 480 samples, 10 ms at 48000 Hz.
  const auto count = static_cast<std::size_t>(bytes.size()) / sizeof(std::int16_t);
  // An empty read leaves the silence clock running, so only real samples hold off the watchdog.
  if (count == 0) return;
  sinceAudio_.start();
  samples_.resize(count);
  const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.constData());
  // Dividing by 32768 maps -32768..32767 onto -1 up to just under +1.
  for (std::size_t i = 0; i < count; ++i) samples_[i] = pcm[i] / 32768.0f;
  std::string problemText;
  // After the first failed write the recording is not tried again and the problem is said once;
  // decoding goes on, and writeFailed_ later makes stopped() give false.
  if (!writeFailed_ && !writer_.Write(samples_.data(), count, problemText)) {
    writeFailed_ = true;
    emit problem(QString::fromStdString(
        Fill(Tr("%1: the recording cannot be written on (%2); the listening goes on"), {writer_.Path(), problemText})));
  }
  decoder_->Push(samples_.data(), count);
  if (columns_) Columns(count);
  Decided();
}

// Each pair of spectrogram columns made from the samples just pushed, as one.
void LiveListener::Columns(std::size_t count) {
  columns_->Push(samples_.data(), count);
  const SpectrogramData& data = columns_->Data();
  for (int c = 0; c < data.Columns(); ++c) {
    // Cells are stored column by column, rows levels each: with 256 rows, column 2 starts at cell
    // 512.
    const auto first = data.cells.begin() + static_cast<std::ptrdiff_t>(c) * data.rows;
    // columnsMade_ counts single columns, so a pair is stamped with the end of its second one:
    // after columns 1 and 2 the time is 2 * kSpectrogramColumnSeconds.
    ++columnsMade_;
    // The first column of a pair waits in pendingColumn_, and it carries over to the next call
    // when a push completes an odd number of columns.
    if (pendingColumn_.empty()) {
      pendingColumn_.assign(first, first + data.rows);
      continue;
    }
    for (int r = 0; r < data.rows; ++r) pendingColumn_[r] = std::max(pendingColumn_[r], first[r]);
    emit column(columnsMade_ * kSpectrogramColumnSeconds, pendingColumn_);
    pendingColumn_.clear();
  }
  columns_->ForgetColumns();
}

// Before Start there is no decoder, so an empty summary comes back; toneNowHz_, which only the
// waterfall path sets, replaces the decoder's tone with the last one tracked.
BeaconSummary LiveListener::Summary() const {
  BeaconSummary summary = decoder_ ? decoder_->Summary() : BeaconSummary{};
  if (toneNowHz_ > 0) summary.toneHz = toneNowHz_;
  return summary;
}

void LiveListener::Decided() {
  if (columns_) {
    // In each batch of track points the last positive tone becomes toneNowHz_, and points with 0
    // leave it unchanged.
    const std::vector<TrackPoint> points = decoder_->TakeTrack();
    for (const TrackPoint& p : points)
      if (p.toneHz > 0) toneNowHz_ = p.toneHz;
    if (!points.empty()) emit tracked(points);
  }
  const std::vector<CopiedCharacter> fresh = decoder_->TakeCharacters();
  if (fresh.empty()) return;
  characters_.insert(characters_.end(), fresh.begin(), fresh.end());
  emit decided(fresh);
  // frameLines_ returns text only when a frame's line is complete, so most calls emit nothing
  // here.
  const std::string text = frameLines_.Add(fresh);
  if (!text.empty()) emit lines(QString::fromStdString(text));
}

void LiveListener::Stop() {
  if (stopping_ || decoder_ == nullptr) return;
  stopping_ = true;
  watchdog_.stop();
  // Draining before the source stops lets the recording and the decoder get the samples still
  // buffered.
  Take();
  source_->stop();
  io_ = nullptr;
  // Finish lets the decoder decide what was still pending, and Decided hands those characters out
  // before the copy is built from characters_.
  decoder_->Finish();
  Decided();
  writer_.Close();
  RecordingCopy copy;
  copy.summary = decoder_->Summary();
  copy.characters = characters_;
  const std::string recording = writer_.Path();
  // The file name is what follows the last '/'; with no '/', rfind gives npos, npos + 1 wraps to
  // 0, and the whole path is taken.
  const std::string name = recording.substr(recording.rfind('/') + 1);
  const std::string text = CopyFileText(name, copy);
  const std::string copyPath = writer_.CopyPath();
  // A recording that lost writes makes the result false even when the copy is saved.
  bool saved = !writeFailed_;
  // O_EXCL makes the open fail rather than replace a file already there; fsync puts the text on
  // disk before stopped() is sent.
  const int fd = open(copyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // Because || stops at the first failure, errno is the reason from whichever of open, write or
  // fsync failed.
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || fsync(fd) != 0) {
    emit problem(QString::fromStdString(Fill(Tr("%1: the copy cannot be saved (%2)"), {copyPath, std::strerror(errno)})));
    saved = false;
  } else {
    savedCopyPath_ = copyPath;
  }
  if (fd >= 0) close(fd);
  // The last lines and the copy's heading are sent even when the copy could not be saved.
  emit lines(QString::fromStdString(frameLines_.Finish() + CopyHeading(name, copy) + "# copy: " + copyPath + "\n"));
  emit stopped(saved);
}

}  // namespace murelka
