/*
 * Shows the result of one analysis: the dump's path, a warnings line, the raw data in Text2 and
 * the report in Text1, with Save, Print, Graph, Back and End buttons. Its owner fills it through
 * setRawText, setReport and setWarnings. The texts are kept as given, while the boxes show them
 * with CR LF turned into LF. Save, Print and Graph act only once a report is set. Back empties the
 * store's grids, sets backRequested_ and closes the window with Rejected.
 */
#include "shell/result_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/app_context.h"
#include "shell/chooser.h"
#include "shell/path_label.h"
#include "shell/printing.h"
#include "shell/window_rules.h"

namespace murelka {

const char* const kNoReportMessage = "開始ボタンを先に押して下さい。";

namespace {

// Only CR LF pairs become LF; a lone CR is left as it is.
QString ForDisplay(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& where) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(where);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& where) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(where);
  return button;
}

}  // namespace

TlmDecd::TlmDecd(AppContext& ctx, QWidget* opener) : QDialog(opener), ctx_(ctx) {
  setObjectName(QStringLiteral("TlmDecd"));
  setFont(JapaneseFixedFont(11.25, true));
  const QFont small = JapaneseFixedFont(9.75);

  Label1 = MakeLabel(this, "Label1", QStringLiteral("ファイル名："), TwipsRect(240, 285, 1500, 330));
  TlmFile = new PathLabel(this);
  TlmFile->setObjectName(QStringLiteral("TlmFile"));
  TlmFile->setGeometry(TwipsRect(1740, 240, 6135, 420));
  TlmFile->setFont(small);
  TlmFile->setFrameStyle(QFrame::Box | QFrame::Plain);
  TlmFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

  Label2 = MakeLabel(this, "Label2", QStringLiteral("元データ："), TwipsRect(240, 840, 1500, 330));
  Warnings = MakeLabel(this, "Warnings", QString(), TwipsRect(1740, 840, 6135, 330));
  Warnings->setFont(small);
  QPalette red = Warnings->palette();
  red.setColor(QPalette::WindowText, QColor(192, 0, 0));
  Warnings->setPalette(red);
  // The warnings label takes focus and a pointing-hand cursor so that both the keyboard and the
  // mouse can open the full list. The style sheet marks focus with a dotted border, and
  // eventFilter does the opening.
  Warnings->setFocusPolicy(Qt::StrongFocus);
  Warnings->setCursor(Qt::PointingHandCursor);
  Warnings->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted; }"));
  Warnings->installEventFilter(this);
  Warnings->hide();
  Text2 = new QPlainTextEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setGeometry(TwipsRect(240, 1170, 7635, 1335));
  Text2->setFont(small);
  Text2->setReadOnly(true);
  Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette face = Text2->palette();
  // The raw text box takes the button face colour as its background.
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  Text2->setPalette(face);

  Label3 = MakeLabel(this, "Label3", QStringLiteral("解析結果："), TwipsRect(240, 2700, 1500, 330));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(TwipsRect(240, 3030, 7635, 3855));
  Text1->setFont(small);
  Text1->setReadOnly(true);
  // The report is never wrapped and scrolls both ways, so its columns stay lined up. The raw data
  // above wraps at its width and scrolls only vertically.
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette blue = Text1->palette();
  blue.setColor(QPalette::Text, QColor(0, 0, 255));
  Text1->setPalette(blue);

  const int left = 8190, width = 1455, height = 615;
  SaveComd = MakeButton(this, "SaveComd", QStringLiteral("保存"), TwipsRect(left, 1170, width, height));
  PrntComd = MakeButton(this, "PrntComd", QStringLiteral("印刷"), TwipsRect(left, 1950, width, height));
  GraphComd = MakeButton(this, "GraphComd", QStringLiteral("グラフ"), TwipsRect(left, 2730, width, height));
  NoFile = MakeButton(this, "NoFile", QStringLiteral("戻る"), TwipsRect(left, 4230, width, height));
  Command2 = MakeButton(this, "Command2", QStringLiteral("終了"), TwipsRect(left, 6270, width, height));
  // No button is auto-default, so Enter does not click whichever button last had focus through the
  // dialog's default-button handling.
  for (QPushButton* button : {SaveComd, PrntComd, GraphComd, NoFile, Command2}) button->setAutoDefault(false);

  connect(SaveComd, &QPushButton::clicked, this, &TlmDecd::Save);
  connect(PrntComd, &QPushButton::clicked, this, &TlmDecd::Print);
  connect(GraphComd, &QPushButton::clicked, this, &TlmDecd::Graph);
  connect(NoFile, &QPushButton::clicked, this, &TlmDecd::Back);
  connect(Command2, &QPushButton::clicked, this, [this] { ctx_.ui.endProgram(); });

  SetUpSubWindow(*this, QStringLiteral("murelka ＰＳＫテレメトリ解析"), 9885, 7605);
}

void TlmDecd::setReport(const QString& text) {
  // The text is kept with its original line ends; Print sends exactly this text.
  report_ = text;
  Text1->setPlainText(ForDisplay(text));
}

void TlmDecd::setRawText(const QString& text) {
  rawText_ = text;
  Text2->setPlainText(ForDisplay(text));
}

void TlmDecd::setWarnings(const QStringList& warnings) {
  warnings_ = warnings;
  if (warnings.isEmpty()) {
    Warnings->clear();
    Warnings->setToolTip(QString());
    Warnings->hide();
    return;
  }
  // For three warnings whose first is X, the label reads "警告3件：X", cut with an ellipsis at the
  // label's pixel width. The tooltip carries all three, one per line.
  const QString line = QStringLiteral("警告%1件：%2").arg(warnings.size()).arg(warnings.front());
  Warnings->setText(Warnings->fontMetrics().elidedText(line, Qt::ElideRight, Warnings->width()));
  Warnings->setToolTip(warnings.join(QLatin1Char('\n')));
  Warnings->show();
}

bool TlmDecd::eventFilter(QObject* watched, QEvent* event) {
  // The label reacts only while warnings are set; otherwise its events pass on unchanged.
  if (watched == Warnings && !warnings_.isEmpty()) {
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    const auto* mouse = event->type() == QEvent::MouseButtonRelease ? static_cast<QMouseEvent*>(event) : nullptr;
    // A left-button release counts only inside the label, so pressing on it and releasing
    // elsewhere does nothing.
    if ((mouse && mouse->button() == Qt::LeftButton && Warnings->rect().contains(mouse->position().toPoint())) ||
        (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))) {
      // At most 30 lines: the message stays within the screen.
      constexpr qsizetype kShownLines = 30;
      QString text = QStringLiteral("警告%1件\n").arg(warnings_.size()) + warnings_.mid(0, kShownLines).join(QLatin1Char('\n'));
      // With 45 warnings, the message holds the count, the first 30 warnings and a last line for
      // the remaining 15.
      if (warnings_.size() > kShownLines) text += QStringLiteral("\n…ほか%1件").arg(warnings_.size() - kShownLines);
      ctx_.ui.message(this, text);
      // Returning true consumes the event, so the label gets no further handling of that click or
      // key.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString TlmDecd::fileCaption() const { return TlmFile->path(); }

void TlmDecd::setFileCaption(const QString& path) { TlmFile->setPath(path); }

void TlmDecd::keyPressEvent(QKeyEvent* event) {
  if (!PressCancelOnEscape(*event, *NoFile)) QDialog::keyPressEvent(event);
}

bool TlmDecd::GuardReport() {
  // An empty report means no analysis has been accepted; the rejected path in
  // AnalyseIntoResultWindow also empties it, so Save, Print and Graph complain instead.
  if (!report_.isEmpty()) return true;
  ctx_.ui.complain(this, QString::fromUtf8(kNoReportMessage));
  return false;
}

void TlmDecd::Save() {
  if (!GuardReport()) return;
  ShowChooser(ctx_, *this, ChooserMode::SAVE);
}

void TlmDecd::Print() {
  if (!GuardReport()) return;
  PrintTextAfterDialog(ctx_.ui, this, report_);
}

void TlmDecd::Graph() {
  if (!GuardReport()) return;
  // The bar chart opens only when the context has a handler for it; the handler gets this window
  // and the dump's path.
  if (ctx_.openBarChart) ctx_.openBarChart(*this, TlmFile->path());
}

void TlmDecd::Back() {
  // The grids are emptied before the window closes. resultWindow is cleared only if it still names
  // this window, so the context does not keep pointing at it after the close.
  ctx_.store.ClearGrids();
  backRequested_ = true;  // the chooser opens in mode OPEN once this window is gone
  if (ctx_.resultWindow == this) ctx_.resultWindow = nullptr;
  done(QDialog::Rejected);
}

}  // namespace murelka
