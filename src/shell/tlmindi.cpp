/*
 * Runs one analysis for the result window and shows its progress. AnalyseIntoResultWindow reads
 * the dump whose path the result window shows and runs RunAnalysis with a ProgressWindowSink. It
 * then fills the window's raw and report texts, or tells the user about a read failure or a
 * rejected dump. The sink creates the Tlmindi progress window at the first reported frame,
 * advances it at each frame and lets the screen repaint. The window is closed before the busy
 * cursor is lifted and before any message.
 */
#include "shell/tlmindi.h"

#include <QFile>
#include <QLabel>
#include <memory>

#include "analysis/analysis.h"
#include "analysis/dumpfile.h"
#include "shell/analyse_window.h"
#include "shell/app_context.h"
#include "shell/tlmdecd.h"
#include "shell/window_rules.h"

namespace murelka {

const char* const kCannotReadMessage = "ファイルを読み込めませんでした。";

Tlmindi::Tlmindi(QWidget* opener) : QDialog(opener) {
  setObjectName(QStringLiteral("Tlmindi"));
  setFont(JapaneseFixedFont(9.75));
  const int frameLeft = 240, frameTop = 840;

  Label1 = new QLabel(QStringLiteral("解析中。しばらくお待ち下さい。"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(TwipsRect(frameLeft, 120, 3000, 330));
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(TwipsRect(frameLeft, 480, 3000, 300));
  Label2->setAlignment(Qt::AlignCenter);
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(TwipsRect(frameLeft, frameTop, 3000, 255));
  Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label3->setAutoFillBackground(true);
  QPalette white = Label3->palette();
  white.setColor(QPalette::Window, Qt::white);
  Label3->setPalette(white);
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  const QRect bar = TwipsRect(frameLeft + 20, frameTop + 20, 0, 215);
  Label4->setGeometry(bar.x(), bar.y(), 0, bar.height());
  Label4->setAutoFillBackground(true);
  QPalette blue = Label4->palette();
  blue.setColor(QPalette::Window, QColor(0, 0, 64));
  Label4->setPalette(blue);

  SetUpSubWindow(*this, QStringLiteral("Indicator"), 3480, 1395);
}

void Tlmindi::ShowStep(int frameIndex, int frameCount) {
  const ProgressStep step = ComputeProgressStep(frameIndex, frameCount, Label3->width());
  Label2->setText(QString::number(step.percent) + QStringLiteral(" %"));
  Label4->resize(step.barWidth, Label4->height());
}

namespace {

// Loads the progress window at the first reported frame, moves it on at every
// frame and lets it repaint.
class ProgressWindowSink final : public ProgressSink {
 public:
  ProgressWindowSink(UiServices& ui, QWidget* opener) : ui_(ui), opener_(opener) {}

  // The window is created only here, so an analysis that reports no frame never shows it. It is
  // parented to the opener but owned by this sink.
  void FrameReported(int frameIndex, int frameCount) override {
    if (!window_) {
      window_ = std::make_unique<Tlmindi>(opener_);
      window_->show();  // not modal
    }
    window_->ShowStep(frameIndex, frameCount);
    // QtUiServices lets only repaints through here, so clicks and keys made during the analysis
    // wait until it is over.
    ui_.processEvents();
  }

  void Unload() { window_.reset(); }

 private:
  UiServices& ui_;
  QWidget* opener_;
  std::unique_ptr<Tlmindi> window_;
};

}  // namespace

void AnalyseIntoResultWindow(AppContext& ctx, TlmDecd& result) {
  // Messages and the progress window hang on the result window's parent, not on the result window
  // itself.
  QWidget* owner = result.parentWidget();
  const QString path = result.fileCaption();

  ctx.ui.setBusy(true);
  // QFile::encodeName gives the path as the file system's 8-bit name for the loader.
  const DumpLoad load = LoadDumpFile(QFile::encodeName(path).toStdString());
  if (!load.ok) {
    // The busy cursor is lifted before the modal complaint. The message puts the fixed text, the
    // path and the loader's reason on separate lines, with the reason decoded from the local 8-bit
    // encoding.
    ctx.ui.setBusy(false);
    ctx.ui.complain(owner, QString::fromUtf8(kCannotReadMessage) + QLatin1Char('\n') + path +
                              QLatin1Char('\n') + QString::fromLocal8Bit(load.reason.c_str()));
    return;
  }
  ProgressWindowSink progress(ctx.ui, owner);
  const AnalysisOutcome outcome = RunAnalysis(ctx.store, load.bytes, &progress);
  // The progress window is closed now, before the cursor changes and before any message below,
  // rather than when `progress` goes out of scope.
  progress.Unload();
  ctx.ui.setBusy(false);

  if (!outcome.accepted) {
    ctx.ui.beep();
    // Both texts are emptied, so GuardReport refuses Save, Print and Graph after a rejected dump.
    result.setReport(QString());
    result.setRawText(QString());
    // kRejectMessage is read through its data and size, so its length comes from the object rather
    // than from a terminating zero.
    ctx.ui.message(owner, QString::fromUtf8(kRejectMessage.data(), static_cast<qsizetype>(kRejectMessage.size())));
    return;
  }
  result.setRawText(QString::fromStdString(outcome.rawText));
  result.setReport(QString::fromStdString(outcome.report));
}

}  // namespace murelka
