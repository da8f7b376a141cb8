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

 signals:
  void lines(const QString& text);  // complete frame lines, and at the end the "#" lines
  void problem(const QString& text);
  void stopped(bool saved);         // false: the recording or the copy could not be written whole

 private:
  void Take();
  void Decided();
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
  FrameLines frameLines_;
  std::vector<CopiedCharacter> characters_;
  std::vector<float> samples_;
  bool writeFailed_ = false;
  bool stopping_ = false;
};

}  // namespace murelka
