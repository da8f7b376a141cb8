// Listening: the audio of one input (Qt Multimedia) written to the kept
// recording as it comes and decoded block by block; each frame's line handed
// out as soon as the frame is complete, and at the end the copy saved beside
// the recording. An input that disappears (reported by Qt, gone from the
// list of inputs, or silent for kInputGoneSeconds: a sound server's source
// removed, a USB sound card pulled) ends the listening as Stop() does, with a
// problem said first.
#pragma once

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QObject>
#include <QString>
#include <QTimer>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "listen/recording_writer.h"
#include "morse/beacon_decoder.h"
#include "recording/frame_lines.h"
#include "recording/waterfall_columns.h"

class QAudioSource;
class QIODevice;

namespace murelka {

// A live input hands out samples every few tens of milliseconds, silence
// included: none for this long means that it has gone.
inline constexpr double kInputGoneSeconds = 2.0;

struct LiveListenerSettings {
  std::string folder;     // where the recording and its copy go
  bool wav = false;       // WAV instead of FLAC
  double rateHz = 48000;  // the sound card's usual rate
  double toneHz = 0;      // 0: searched for
  double wpm = 0;         // 0: measured
  bool waterfall = false; // columns() and tracked() for a live waterfall
};

class LiveListener : public QObject {
  Q_OBJECT

 public:
  explicit LiveListener(const LiveListenerSettings& settings, QObject* parent = nullptr);
  ~LiveListener() override;

  // Creates the recording (named by `startUtc`) and starts the input. False
  // with the reason when either fails.
  bool Start(const QAudioDevice& input, std::time_t startUtc, std::string& problem);
  // Ends the listening: what was heard is decided, the copy saved; lines() gets
  // the last lines, then stopped().
  void Stop();
  const std::string& RecordingPath() const { return writer_.Path(); }
  // After stopped(): the copy's path when it was saved, else empty.
  const std::string& SavedCopyPath() const { return savedCopyPath_; }
  // What the decoder has found so far; toneHz the tone it follows now.
  BeaconSummary Summary() const;

 signals:
  void lines(const QString& text);  // complete frame lines, and at the end the "#" lines
  void decided(const std::vector<CopiedCharacter>& characters);  // each character as soon as it is decided
  // With settings.waterfall: a column of levels every kLiveColumnSeconds
  // (each bin's greater of two spectrogram columns) ending at `seconds`, and
  // the tone's track as the decoder follows it.
  void column(double seconds, const std::vector<std::uint8_t>& levels);
  void tracked(const std::vector<TrackPoint>& points);
  void problem(const QString& text);
  void stopped(bool saved);         // false: the recording or the copy could not be written whole

 private:
  void Take();
  void Decided();
  void Columns(std::size_t count);
  void InputGone();

  LiveListenerSettings settings_;
  QAudioDevice input_;
  QMediaDevices devices_;
  QAudioSource* source_ = nullptr;
  QIODevice* io_ = nullptr;
  QElapsedTimer sinceAudio_;  // a live input gives samples all the time, silence too
  QTimer watchdog_;
  RecordingWriter writer_;
  std::unique_ptr<BeaconDecoder> decoder_;
  std::unique_ptr<WaterfallColumns> columns_;
  std::vector<std::uint8_t> pendingColumn_;  // the first of a pair
  long long columnsMade_ = 0;
  double toneNowHz_ = 0;
  FrameLines frameLines_;
  std::vector<CopiedCharacter> characters_;
  std::vector<float> samples_;
  std::string savedCopyPath_;
  bool writeFailed_ = false;
  bool stopping_ = false;
};

}  // namespace murelka
