/*
 * Builds the result dialog and runs its commands. For the window's lifetime, the context's
 * shownDumpPath and showDumpPath hooks read and write the path label, so the chooser's paths
 * appear here. Unload clears those hooks, and both Back and the destructor call it. Save, print
 * and graph each pass GuardReport first, which complains while report_ is empty. Back clears the
 * store's grids, sets backRequested and rejects the dialog, so the caller can tell a back from any
 * other close.
 */
#include "result/result_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/app_context.h"
#include "ui/chooser.h"
#include "ui/controls.h"
#include "ui/path_label.h"
#include "ui/printing.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"
#include "result/waterfall_window.h"

namespace murelka {

// Only marked for translation here. It is looked up through WindowText when shown.
const char* const kNoReportMessage = QT_TRANSLATE_NOOP("murelka", "開始ボタンを先に押して下さい。");

ResultWindow::ResultWindow(AppContext& ctx, QWidget* opener) : QDialog(opener), ctx_(ctx) {
  setObjectName(QStringLiteral("ResultWindow"));
  setFont(JapaneseFixedFont(11.25, true));
  const QFont small = JapaneseFixedFont(9.75);

  fileNameLabel = MakeLabel(this, "fileNameLabel", tr("ファイル名："), TwipsRect(240, 285, 1500, 330));
  dumpPathLabel = new PathLabel(this);
  dumpPathLabel->setObjectName(QStringLiteral("dumpPathLabel"));
  dumpPathLabel->setGeometry(TwipsRect(1740, 240, 6135, 420));
  dumpPathLabel->setFont(small);
  dumpPathLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  dumpPathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  rawTextLabel = MakeLabel(this, "rawTextLabel", tr("元データ："), TwipsRect(240, 840, 1500, 330));
  warningsLabel = MakeLabel(this, "warningsLabel", QString(), TwipsRect(1740, 840, 6135, 330));
  warningsLabel->setFont(small);
  QPalette red = warningsLabel->palette();
  red.setColor(QPalette::WindowText, QColor(192, 0, 0));
  warningsLabel->setPalette(red);
  // Strong focus lets Tab reach the label, which makes the filter's Enter and Space path usable.
  // The dotted border shows where focus is.
  warningsLabel->setFocusPolicy(Qt::StrongFocus);
  warningsLabel->setCursor(Qt::PointingHandCursor);
  warningsLabel->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted; }"));
  // The filter below turns a click or key on this label into the full warning list.
  warningsLabel->installEventFilter(this);
  warningsLabel->hide();
  rawTextEdit = new QPlainTextEdit(this);
  rawTextEdit->setObjectName(QStringLiteral("rawTextEdit"));
  rawTextEdit->setGeometry(TwipsRect(240, 1170, 7635, 1335));
  rawTextEdit->setFont(small);
  rawTextEdit->setReadOnly(true);
  rawTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rawTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette face = rawTextEdit->palette();
  // The raw text box takes the button face colour as its base, which sets it apart from the white
  // report box.
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  rawTextEdit->setPalette(face);

  reportLabel = MakeLabel(this, "reportLabel", tr("解析結果："), TwipsRect(240, 2700, 1500, 330));
  reportTextEdit = new QPlainTextEdit(this);
  reportTextEdit->setObjectName(QStringLiteral("reportTextEdit"));
  reportTextEdit->setGeometry(TwipsRect(240, 3030, 7635, 3855));
  reportTextEdit->setFont(small);
  reportTextEdit->setReadOnly(true);
  reportTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette blue = reportTextEdit->palette();
  blue.setColor(QPalette::Text, QColor(0, 0, 255));
  reportTextEdit->setPalette(blue);

  const int left = 8190, width = 1455, height = 615;
  saveButton = MakeButton(this, "saveButton", tr("保存"), TwipsRect(left, 1170, width, height));
  printButton = MakeButton(this, "printButton", tr("印刷"), TwipsRect(left, 1950, width, height));
  barChartButton = MakeButton(this, "barChartButton", tr("グラフ"), TwipsRect(left, 2730, width, height));
  backButton = MakeButton(this, "backButton", tr("戻る"), TwipsRect(left, 4230, width, height));
  endButton = MakeButton(this, "endButton", tr("終了"), TwipsRect(left, 6270, width, height));
  waterfallButton =
      MakeButton(this, "waterfallButton", tr("ウォーター\nフォール"), TwipsRect(left, 3480, width, height));
  waterfallButton->hide();
  // With auto-default off, Enter does not press whichever of these buttons last had focus.
  for (QPushButton* button : {saveButton, printButton, barChartButton, waterfallButton, backButton, endButton})
    button->setAutoDefault(false);
  // recording_ is read at click time, so the path used is the one last passed to offerWaterfall.
  connect(waterfallButton, &QPushButton::clicked, this, [this] { ShowWaterfall(ctx_, *this, recording_); });

  connect(saveButton, &QPushButton::clicked, this, &ResultWindow::Save);
  connect(printButton, &QPushButton::clicked, this, &ResultWindow::Print);
  connect(barChartButton, &QPushButton::clicked, this, &ResultWindow::ShowBarChart);
  connect(backButton, &QPushButton::clicked, this, &ResultWindow::Back);
  // Ends the whole program through the context's UI services, not just this dialog.
  connect(endButton, &QPushButton::clicked, this, [this] { ctx_.ui.endProgram(); });

  SetUpSubWindow(*this, tr("murelka ＰＳＫテレメトリ解析"), 9885, 7605);

  // While loaded, this window shows every path the chooser is given OK for.
  ctx_.shownDumpPath = [this] { return fileCaption(); };
  // Both hooks capture this, so they must be cleared before the window is destroyed. Unload does
  // that.
  ctx_.showDumpPath = [this](const QString& path) { setFileCaption(path); };
}

// After Back this runs a second time, which only sets the hooks to null again.
ResultWindow::~ResultWindow() { Unload(); }

void ResultWindow::Unload() {
  ctx_.shownDumpPath = nullptr;
  ctx_.showDumpPath = nullptr;
}

void ResultWindow::offerWaterfall(const QByteArray& recordingDiskPath) {
  // Only the waterfall button's handler reads it.
  recording_ = recordingDiskPath;
  waterfallButton->show();
}

void ResultWindow::setReport(const QString& text) {
  report_ = text;
  // GuardReport tests report_, so setting empty text here makes save, print and graph complain.
  reportTextEdit->setPlainText(ForDisplay(text));
}

void ResultWindow::setRawText(const QString& text) {
  rawText_ = text;
  rawTextEdit->setPlainText(ForDisplay(text));
}

void ResultWindow::setWarnings(const QStringList& warnings) {
  warnings_ = warnings;
  // The tool tip is cleared too, so no stale list lingers for a later show.
  if (warnings.isEmpty()) {
    warningsLabel->clear();
    warningsLabel->setToolTip(QString());
    warningsLabel->hide();
    return;
  }
  // For example, three warnings give "警告3件：" followed by the first warning. The others appear only
  // in the tool tip and the message.
  const QString line = tr("警告%1件：%2").arg(warnings.size()).arg(warnings.front());
  // Elided on the right to the label's current width, so a long line ends in "…" instead of
  // spilling over.
  warningsLabel->setText(warningsLabel->fontMetrics().elidedText(line, Qt::ElideRight, warningsLabel->width()));
  warningsLabel->setToolTip(warnings.join(QLatin1Char('\n')));
  warningsLabel->show();
}

bool ResultWindow::eventFilter(QObject* watched, QEvent* event) {
  // With no warnings the label is hidden, and every event passes through unchanged.
  if (watched == warningsLabel && !warnings_.isEmpty()) {
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    const auto* mouse = event->type() == QEvent::MouseButtonRelease ? static_cast<QMouseEvent*>(event) : nullptr;
    // A left click counts only when released inside the label, so a press dragged off it does
    // nothing. Return, Enter and Space reach this filter only while the label has focus.
    if ((mouse && mouse->button() == Qt::LeftButton && warningsLabel->rect().contains(mouse->position().toPoint())) ||
        (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))) {
      // Every warning: a long list scrolls inside a box that fits the screen (NewMessageBox).
      ctx_.ui.message(this, tr("警告%1件\n").arg(warnings_.size()) + warnings_.join(QLatin1Char('\n')));
      // Returning true consumes the event, so the label itself never sees it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString ResultWindow::fileCaption() const { return dumpPathLabel->path(); }

void ResultWindow::setFileCaption(const QString& path) { dumpPathLabel->setPath(path); }

void ResultWindow::keyPressEvent(QKeyEvent* event) {
  // If PressCancelOnEscape reports the key handled, with backButton as its target, QDialog never
  // sees it. Otherwise the default handling runs.
  if (!PressCancelOnEscape(*event, *backButton)) QDialog::keyPressEvent(event);
}

bool ResultWindow::GuardReport() {
  // Only an empty report blocks. Any non-empty text passes.
  if (!report_.isEmpty()) return true;
  ctx_.ui.complain(this, WindowText(kNoReportMessage));
  return false;
}

void ResultWindow::Save() {
  if (!GuardReport()) return;
  // The chooser gets a callback rather than the text, so it reads report_ when it needs it.
  ShowChooser(ctx_, *this, ChooserMode::ReportText, {.text = [this] { return report_; }});
}

void ResultWindow::Print() {
  if (!GuardReport()) return;
  PrintTextAfterDialog(ctx_.ui, this, report_);
}

void ResultWindow::ShowBarChart() {
  if (!GuardReport()) return;
  // openBarChart may be unset in the context. Then the graph command does nothing once the guard
  // passes.
  if (ctx_.openBarChart) ctx_.openBarChart(*this, dumpPathLabel->path());
}

void ResultWindow::Back() {
  ctx_.store.ClearGrids();
  backRequested_ = true;  // the chooser opens in mode OpenDump once this window is gone
  // Unhooked before done, so the chooser opened next does not write its path into this closing
  // window.
  Unload();
  // This is the same result as any other close. The caller tells them apart through backRequested.
  done(QDialog::Rejected);
}

}  // namespace murelka
