// The listening window: the CW beacon copied live from the receiver. The user
// picks the sound card's input, the folder of the recordings (once a run) and
// FLAC or WAV, and starts; the helper murelka-listen (run with --events, so
// that the windows load no audio library) records and decodes, and the window
// shows what it says: the last minute's waterfall with the tone's track, the
// copy growing character by character ('?' in red where undecided), each
// frame's values as soon as the frame is complete, the tone, speed and SNR.
// Stopping (or the input disappearing) leaves the recording and its copy
// (NAME.txt) in the folder, and the copy is opened in the result window as a
// file chosen in the chooser is.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QRadioButton;

namespace murelka {

struct AppContext;
struct ListenEvent;
class FrameValuesTable;
class LiveWaterfall;
class PathLabel;

// An audio input as murelka-listen --inputs lists it.
struct AudioInput {
  QByteArray id;
  QString description;
};

class ListeningWindow : public QDialog {
  Q_OBJECT

 public:
  ListeningWindow(AppContext& ctx, QWidget* opener, const std::vector<AudioInput>& inputs);
  ~ListeningWindow() override;

  QLabel* inputLabel;
  QComboBox* inputCombo;  // the description shown; the ID as item data
  QLabel* formatLabel;
  QRadioButton* flacButton;
  QRadioButton* wavButton;
  QPushButton* startButton;
  QPushButton* stopButton;
  QPushButton* backButton;
  QLabel* folderLabel;
  PathLabel* folderPathLabel;
  QPushButton* folderButton;  // the folder chooser (a folder of the user's)
  QLabel* stateLabel;         // stopped, or listening: the time and the recording's name
  LiveWaterfall* waterfall;
  QLabel* estimateLabel;  // the tone, speed and SNR
  QLabel* copyLabel;
  QPlainTextEdit* copyEdit;
  QLabel* tableLabel;
  QLabel* problemLabel;  // the helper's last message while listening
  FrameValuesTable* frameTable;

  bool listening() const;
  // The copy as the window shows it (a frame a line, groups split by blanks).
  QString copyText() const;

 protected:
  void reject() override;

 private:
  void Start();
  void Stop();
  void ChooseFolder();
  void ReadEvents();
  void Handle(const ListenEvent& event);
  void Finished();
  void ShowState();

  AppContext& ctx_;
  QProcess* process_ = nullptr;
  QByteArray pending_;  // the start of an event line not yet ended
  QByteArray recordingPath_, copyPath_;
  QStringList problems_;
  QElapsedTimer elapsed_;
  QTimer clock_;
  bool closing_ = false;  // the window goes: the copy is not opened
};

// The main window's listening command: the inputs listed by murelka-listen,
// then the listening window shown modally over `opener`; with no audio input
// (or no helper), a message instead.
void OpenListening(AppContext& ctx, QWidget& opener);

// "音声入力がありません。..." with how to connect the receiver (untranslated:
// WindowText gives it in the program's language).
extern const char* const kNoAudioInputMessage;
// "ビーコンは受信できませんでした。...", followed by the recording's path: a
// listening that copied nothing (no result window then).
extern const char* const kNothingCopiedMessage;

}  // namespace murelka
