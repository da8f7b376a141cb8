/*
 * Runs the listening in a separate helper program and shows its progress in a modal dialog.
 * OpenListening first runs the helper with --inputs to list the audio inputs, then builds the
 * window from them. Start launches the helper with --events and the chosen input, folder and
 * format; ReadEvents cuts its standard output into lines, and Handle routes each parsed event to
 * the copy text, the frame table, the waterfall and the estimate and problem labels. Stop, the
 * Back button and the destructor terminate the helper, which then saves its recording and copy.
 * Finished then sums up problems or an empty copy and opens the copy as a dump, unless closing_
 * says the window is going away.
 */
#include "listening/listening_window.h"

#include "result/recording_decode.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QTextCursor>

#include "analysis/translation.h"
#include "listen/listen_events.h"
#include "listening/frame_values_table.h"
#include "listening/live_waterfall.h"
#include "result/open_dump.h"
#include "result/waterfall_window.h"
#include "ui/app_context.h"
#include "ui/controls.h"
#include "ui/file_names.h"
#include "ui/path_label.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"

namespace murelka {

// QT_TRANSLATE_NOOP only marks the text for translation in the "murelka" context; it is translated
// where it is shown through WindowText.
const char* const kNoAudioInputMessage = QT_TRANSLATE_NOOP(
    "murelka",
    "音声入力がありません。\n受信機のスピーカー出力かライン出力を、サウンドカードの入力（マイクかライン入力）につないで下さい。");

// Finished shows this with the recording's name after it.
const char* const kNothingCopiedMessage =
    QT_TRANSLATE_NOOP("murelka", "ビーコンは受信できませんでした。録音は残してあります：");

namespace {

// An event line longer than this is no event (a column is under 600 bytes):
// what a broken helper might send is not gathered without end.
constexpr qsizetype kMostEventLineBytes = 64 * 1024;
// How long a helper asked to stop may take to save the recording and the copy.
constexpr int kStopWaitMilliseconds = 15000;
// How long listing the inputs may take (the sound server starting).
constexpr int kInputsWaitMilliseconds = 30000;

// Start and OpenListening both take an empty result to mean the helper is missing and complain.
QString ListenHelperPath() { return HelperProgramPath(QStringLiteral("murelka-listen")); }

// The user's Music folder, else the home folder (as murelka-listen's default).
QString DefaultRecordingFolder() {
  // Music is used only if it is a directory the user may write to; otherwise recordings go to the
  // home folder.
  const QFileInfo music(QDir::homePath() + QStringLiteral("/Music"));
  return music.isDir() && music.isWritable() ? music.absoluteFilePath() : QDir::homePath();
}

// Minutes are not carried into hours: 3725000 ms gives 3725 s, shown as 62:05.
QString Clock(qint64 milliseconds) {
  const qint64 s = milliseconds / 1000;
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

ListeningWindow::ListeningWindow(AppContext& ctx, QWidget* opener, const std::vector<AudioInput>& inputs)
    : QDialog(opener), ctx_(ctx) {
  setObjectName(QStringLiteral("ListeningWindow"));
  setFont(JapaneseFixedFont(9.75));

  inputLabel = MakeLabel(this, "inputLabel", tr("音声入力："), TwipsRect(120, 165, 1260, 330));
  inputCombo = new QComboBox(this);
  inputCombo->setObjectName(QStringLiteral("inputCombo"));
  inputCombo->setGeometry(TwipsRect(1380, 120, 5400, 420));
  // Each input's id is kept as the item's data and read back in Start for --input.
  for (const AudioInput& input : inputs) inputCombo->addItem(input.description, input.id);
  formatLabel = MakeLabel(this, "formatLabel", tr("録音形式："), TwipsRect(6960, 165, 1260, 330));
  flacButton = new QRadioButton(QStringLiteral("FLAC"), this);
  flacButton->setObjectName(QStringLiteral("flacButton"));
  flacButton->setGeometry(TwipsRect(8220, 150, 1020, 360));
  wavButton = new QRadioButton(QStringLiteral("WAV"), this);
  wavButton->setObjectName(QStringLiteral("wavButton"));
  wavButton->setGeometry(TwipsRect(9240, 150, 960, 360));
  // FLAC is the default; the two radio buttons share a parent, so Qt makes them exclusive.
  flacButton->setChecked(true);
  startButton = MakeButton(this, "startButton", tr("開始"), TwipsRect(10410, 90, 1260, 480));
  stopButton = MakeButton(this, "stopButton", tr("停止"), TwipsRect(11760, 90, 1260, 480));
  backButton = MakeButton(this, "backButton", tr("戻る"), TwipsRect(13110, 90, 1260, 480));

  folderLabel = MakeLabel(this, "folderLabel", tr("保存先："), TwipsRect(120, 735, 1260, 330));
  folderPathLabel = new PathLabel(this);
  folderPathLabel->setObjectName(QStringLiteral("folderPathLabel"));
  folderPathLabel->setGeometry(TwipsRect(1380, 690, 5400, 420));
  folderPathLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  // The default fills the folder only when it is empty, so a folder chosen earlier through ctx_ is
  // kept.
  if (ctx_.recordingFolder.isEmpty()) ctx_.recordingFolder = DefaultRecordingFolder();
  folderPathLabel->setPath(ctx_.recordingFolder);
  folderButton = MakeButton(this, "folderButton", tr("変更"), TwipsRect(6960, 660, 1170, 480));
  stateLabel = MakeLabel(this, "stateLabel", QString(), TwipsRect(8280, 735, 6120, 330));

  waterfall = new LiveWaterfall(this);
  waterfall->setGeometry(TwipsRect(120, 1260, 9990, 4605));
  estimateLabel = MakeLabel(this, "estimateLabel", QString(), TwipsRect(10290, 1260, 4110, 330));
  copyLabel = MakeLabel(this, "copyLabel", tr("受信した文字："), TwipsRect(10290, 1650, 4110, 330));
  copyEdit = new QPlainTextEdit(this);
  copyEdit->setObjectName(QStringLiteral("copyEdit"));
  copyEdit->setGeometry(TwipsRect(10290, 1980, 4110, 3885));
  copyEdit->setReadOnly(true);
  copyEdit->setFont(JapaneseFixedFont(11.25, true));

  tableLabel = MakeLabel(this, "tableLabel", tr("フレームごとの値："), TwipsRect(120, 6000, 3000, 330));
  problemLabel = MakeLabel(this, "problemLabel", QString(), TwipsRect(3240, 6000, 11160, 330));
  QPalette red = problemLabel->palette();
  red.setColor(QPalette::WindowText, QColor(192, 0, 0));
  problemLabel->setPalette(red);
  frameTable = new FrameValuesTable(this);
  frameTable->setGeometry(TwipsRect(120, 6330, 14280, 4020));

  connect(startButton, &QPushButton::clicked, this, &ListeningWindow::Start);
  connect(stopButton, &QPushButton::clicked, this, &ListeningWindow::Stop);
  connect(backButton, &QPushButton::clicked, this, &ListeningWindow::reject);
  connect(folderButton, &QPushButton::clicked, this, &ListeningWindow::ChooseFolder);
  // The clock ticks once a second only while listening, from Start until Finished, so the elapsed
  // time in the state label keeps moving.
  connect(&clock_, &QTimer::timeout, this, &ListeningWindow::ShowState);
  // Sets the controls for the stopped state before the window is shown.
  ShowState();
  SetUpSubWindow(*this, tr("ＣＷビーコンの受信"), 14520, 10470);
}

ListeningWindow::~ListeningWindow() {
  // Setting closing_ first keeps Finished, which can run during the wait, from showing messages or
  // opening a dump for a window being destroyed.
  closing_ = true;
  if (listening()) {
    process_->terminate();
    // The helper gets up to 15 s to save its recording and copy before the window goes.
    process_->waitForFinished(kStopWaitMilliseconds);
  }
}

// A process never started, or already ended, does not count as listening.
bool ListeningWindow::listening() const { return process_ != nullptr && process_->state() != QProcess::NotRunning; }

QString ListeningWindow::copyText() const { return copyEdit->toPlainText(); }

void ListeningWindow::ShowState() {
  const bool on = listening();
  // The setup controls and Start stay disabled while listening, and Stop is enabled only then.
  for (QWidget* control : std::initializer_list<QWidget*>{inputCombo, flacButton, wavButton, folderButton, startButton})
    control->setEnabled(!on);
  stopButton->setEnabled(on);
  if (!on) {
    stateLabel->setText(tr("停止中"));
    return;
  }
  // Only the recording's file name is shown, and only after the helper has reported it; before
  // that the name is empty.
  const QString name = ShownName(recordingPath_.mid(recordingPath_.lastIndexOf('/') + 1));
  stateLabel->setText(tr("受信中 %1　%2").arg(Clock(elapsed_.elapsed()), name));
}

void ListeningWindow::ChooseFolder() {
  QFileDialog chooser(this, tr("録音の保存先"), ctx_.recordingFolder);
  chooser.setObjectName(QStringLiteral("FolderChooser"));
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  // A cancelled dialog or an empty selection leaves the folder as it was.
  if (ctx_.ui.showModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  ctx_.recordingFolder = QDir::cleanPath(chooser.selectedFiles().front());
  folderPathLabel->setPath(ctx_.recordingFolder);
}

void ListeningWindow::Start() {
  if (listening()) return;
  const QString helper = ListenHelperPath();
  if (helper.isEmpty()) {
    ctx_.ui.complain(this, MissingRecordingHelperReason(QStringLiteral("murelka-listen")));
    return;
  }
  // Everything from the previous run is cleared, so Finished judges only this run.
  copyEdit->clear();
  frameTable->Clear();
  waterfall->Clear();
  estimateLabel->setText(tr("ビーコンを探しています"));
  problemLabel->clear();
  problems_.clear();
  pending_.clear();
  recordingPath_.clear();
  copyPath_.clear();
  // Any earlier process has already ended, since listening() was false, and is deleted before the
  // new one is made.
  delete process_;
  process_ = new QProcess(this);
  // What the helper says for the user comes as "problem" lines; its standard
  // error holds only the sound libraries' own noise.
  process_->setStandardErrorFile(QProcess::nullDevice());
  connect(process_, &QProcess::readyReadStandardOutput, this, &ListeningWindow::ReadEvents);
  // A helper that fails to start emits no finished(), so FailedToStart is routed to Finished too;
  // with no recording named, Finished then complains.
  connect(process_, &QProcess::finished, this, &ListeningWindow::Finished);
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) Finished();
  });
  // murelka-listen says its problems in the language in use.
  QStringList arguments{QStringLiteral("--lang"), QString::fromUtf8(CurrentLanguage().data(), CurrentLanguage().size()),
                        QStringLiteral("--events"), QStringLiteral("--input"),
                        QString::fromUtf8(inputCombo->currentData().toByteArray()), QStringLiteral("--folder"),
                        QString::fromLocal8Bit(DiskPath(ctx_.recordingFolder))};
  if (wavButton->isChecked()) arguments << QStringLiteral("--wav");
  // The elapsed time counts from the launch, not from the first audio.
  elapsed_.start();
  process_->start(helper, arguments);
  clock_.start(1000);
  ShowState();
}

void ListeningWindow::Stop() {
  if (listening()) process_->terminate();  // the helper ends as at Ctrl-C: the copy is saved
}

void ListeningWindow::reject() {
  if (listening()) {
    // The window goes while listening: the helper still saves what it heard.
    closing_ = true;
    // closing_ is set before terminate, so the Finished that runs during the wait stays silent;
    // after 15 s the dialog closes even if the helper has not ended.
    process_->terminate();
    process_->waitForFinished(kStopWaitMilliseconds);
  }
  QDialog::reject();
}

void ListeningWindow::ReadEvents() {
  // Output may stop in the middle of a line, so the bytes collect in pending_ and only whole lines
  // are parsed; the unfinished tail waits for the next read.
  pending_ += process_->readAllStandardOutput();
  qsizetype start = 0;
  for (qsizetype end; (end = pending_.indexOf('\n', start)) >= 0; start = end + 1) {
    ListenEvent event;
    const QByteArray line = pending_.mid(start, end - start);
    // Lines that do not parse as events are skipped.
    if (ParseListenEvent(std::string_view(line.constData(), static_cast<std::size_t>(line.size())), event))
      Handle(event);
  }
  pending_.remove(0, start);
  // A tail over 64 KiB with still no newline is dropped, so memory stays bounded.
  if (pending_.size() > kMostEventLineBytes) pending_.clear();
}

void ListeningWindow::Handle(const ListenEvent& event) {
  using Kind = ListenEvent::Kind;
  switch (event.kind) {
    case Kind::Recording:
      // A recording path means the listening began; Finished takes an empty recordingPath_ to mean
      // it never did.
      recordingPath_ = QByteArray::fromStdString(event.text);
      ShowState();
      break;
    case Kind::Character: {
      QTextCursor cursor(copyEdit->document());
      cursor.movePosition(QTextCursor::End);
      // Nothing goes before the first character; after it, a frame start begins a new line and a
      // group start adds a space.
      const bool first = copyEdit->document()->isEmpty();
      // Separators get a plain format, so they never take the red of a '?'.
      if (!first && event.startsFrame) cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
      else if (!first && event.startsGroup) cursor.insertText(QStringLiteral(" "), QTextCharFormat());
      QTextCharFormat format;
      // A '?' is shown in red; every other character keeps the default format.
      if (event.character == '?') format.setForeground(QColor(220, 0, 0));
      cursor.insertText(QString(QLatin1Char(event.character)), format);
      copyEdit->ensureCursorVisible();
      // The cursor is moved to the end so the view follows the newest character.
      copyEdit->moveCursor(QTextCursor::End);
      break;
    }
    case Kind::Frame: frameTable->AddFrame(event.text); break;
    case Kind::Column: waterfall->AddColumn(event.seconds, event.levels); break;
    case Kind::Track: waterfall->AddTrackPoint(event.seconds, event.toneHz); break;
    case Kind::Estimate:
      // Tone and SNR are shown as whole numbers and speed with one decimal, e.g. 800 Hz, 18.5 wpm,
      // 12 dB.
      estimateLabel->setText(tr("音調 %1 Hz　速さ %2 wpm　SNR %3 dB")
                                 .arg(event.toneHz, 0, 'f', 0)
                                 .arg(event.wpm, 0, 'f', 1)
                                 .arg(event.snrDb, 0, 'f', 0));
      break;
    case Kind::Problem:
      // Every problem is kept for the summary in Finished; the label shows only the latest.
      problems_ << QString::fromStdString(event.text);
      problemLabel->setText(problems_.back());
      break;
    case Kind::Copy: copyPath_ = QByteArray::fromStdString(event.text); break;
  }
}

void ListeningWindow::Finished() {
  // Events still buffered are read first, so the last characters and the copy's path count before
  // the outcome is judged.
  ReadEvents();
  clock_.stop();
  ShowState();
  // A window that is closing or being destroyed shows nothing and opens nothing.
  if (closing_) return;
  if (recordingPath_.isEmpty()) {
    // It never listened: the helper's reason, or why it did not run.
    const QString reason = problems_.isEmpty() ? process_->errorString() : problems_.join(QLatin1Char('\n'));
    ctx_.ui.complain(this, tr("受信を始められませんでした。") + QLatin1Char('\n') + reason);
    return;
  }
  QStringList said;
  if (!problems_.isEmpty()) said << tr("受信中に次のことがありました。") << problems_;
  // An empty copy is nothing to analyse: the recording is there to try again.
  const bool copied = !copyEdit->document()->isEmpty();
  if (!copied) said << WindowText(kNothingCopiedMessage) << ShownName(recordingPath_);
  // Problems and the notice of an empty copy go out together as one message.
  if (!said.isEmpty()) ctx_.ui.message(this, said.join(QLatin1Char('\n')));
  // The copy, as if chosen in the chooser: its path is the result window's.
  if (copied && !copyPath_.isEmpty()) OpenDump(ctx_, *this, ShownName(copyPath_));
}

void OpenListening(AppContext& ctx, QWidget& opener) {
  const QString helper = ListenHelperPath();
  if (helper.isEmpty()) {
    ctx.ui.complain(&opener, MissingRecordingHelperReason(QStringLiteral("murelka-listen")));
    return;
  }
  // The helper runs synchronously with --inputs while the interface shows busy, for at most 30 s.
  ctx.ui.setBusy(true);
  QProcess lister;
  lister.setStandardErrorFile(QProcess::nullDevice());
  lister.start(helper, {QStringLiteral("--lang"), QString::fromUtf8(CurrentLanguage().data(), CurrentLanguage().size()),
                        QStringLiteral("--inputs")});
  lister.waitForFinished(kInputsWaitMilliseconds);
  ctx.ui.setBusy(false);
  std::vector<AudioInput> inputs;
  // Inputs are read only from a helper that exited normally with code 0; a crash or a non-zero
  // exit leaves the list empty, and the no-input message follows.
  if (lister.exitStatus() == QProcess::NormalExit && lister.exitCode() == 0) {
    for (const QByteArray& line : lister.readAllStandardOutput().split('\n')) {
      std::string id, description;
      // Lines that ParseInputLine rejects are skipped.
      if (ParseInputLine(line.toStdString(), id, description))
        inputs.push_back({QByteArray::fromStdString(id), QString::fromStdString(description)});
    }
  }
  // A helper still running after the wait is killed and waited for before the QProcess on the
  // stack goes away.
  if (lister.state() != QProcess::NotRunning) {
    lister.kill();
    lister.waitForFinished();
  }
  if (inputs.empty()) {
    ctx.ui.complain(&opener, WindowText(kNoAudioInputMessage));
    return;
  }
  // The window lives on the stack for the whole modal session, and its destructor stops a helper
  // still running.
  ListeningWindow window(ctx, &opener, inputs);
  ctx.ui.showModal(window);
}

}  // namespace murelka
