/*
 * Builds three help dialogs from layouts rather than fixed positions. TlmHlpe shows sample dump
 * lines and a note, plus, when given UI services, a button that opens the text guide. TlmHlfo
 * shows the program's description and the contact lines. TlmHlvr shows the version lines. The
 * contact and version texts come from named sections of a distributor text file in the shell
 * resources, read by DistributorLines.
 */
#include "shell/how_to_use_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/services.h"
#include "shell/window_rules.h"
#include "version.h"

// Resources of a static library are registered by hand.
static void InitShellResources() { Q_INIT_RESOURCE(shell); }

namespace murelka {

// Shown as they stand, one string per line, joined into the sample label.
const char* const kSampleDumpLines[12] = {
    "9C 03 63 08 01 5B 00 01 00 00",
    "00 00 30 F7 78 7E 60 93 90 B0",
    "AB 52 A8 01 DA 88 8B 8B 8D 8D",
    "D5 02 00 0A 20 00 C8 40 00 00",
    "2E A3 EC 4E 02 08 0C 8A 89 8A",
    "00 00 00 83 89 B3 F7 00 00 00",
    "9C 03 63 08 00 5C 00 00 00 00",
    "00 00 30 F8 13 5B 60 92 90 B0",
    "AA 52 A9 01 C4 88 8B 8C 8D 8D",
    "55 02 00 0A 20 00 C8 40 00 00",
    "30 A9 31 7D 65 B6 BA 8A 85 86",
    "00 00 00 83 8A B3 F7 00 00 00",
};

QStringList DistributorLines(const QString& section) {
  // Called on every read, so the resource path below resolves however this function is reached
  // first.
  InitShellResources();
  QFile file(QStringLiteral(":/murelka/distributor.txt"));
  // A resource that cannot be opened gives an empty list, which leaves the label empty.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList lines;
  bool inSection = false;
  // Split on '\n' alone, because Text mode already turns CR LF into '\n' when reading.
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    // A line starting with '#' is skipped anywhere, inside a section or outside one.
    if (line.startsWith(QLatin1Char('#'))) continue;
    // Every header, matching or not, switches the state, so a section ends at the next header.
    if (line.startsWith(QLatin1Char('[')) && line.trimmed().endsWith(QLatin1Char(']'))) {
      // Compares the trimmed line. "[contact]  " is a header for section contact, but " [contact]"
      // starts with a space and is not a header at all.
      inSection = line.trimmed() == QLatin1Char('[') + section + QLatin1Char(']');
      continue;
    }
    if (inSection) lines << line;
  }
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

namespace {

QLabel* AddLabel(QVBoxLayout* layout, const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* label = new QLabel(text);
  label->setAlignment(alignment);
  layout->addWidget(label);
  return label;
}

QFrame* AddRule(QVBoxLayout* layout) {
  auto* rule = new QFrame;
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  layout->addWidget(rule);
  return rule;
}

QPushButton* AddOk(QDialog* dialog, QVBoxLayout* layout) {
  auto* ok = new QPushButton(QStringLiteral("ＯＫ"));
  ok->setObjectName(QStringLiteral("OkComd"));
  ok->setDefault(true);
  // The 1500-twip minimum keeps the button from shrinking to fit its short text.
  ok->setMinimumWidth(TwipsToPixels(1500));
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  // Zero stretch and centred, so the button keeps its width in the middle of its row.
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  return ok;
}

}  // namespace

#ifndef MURELKA_GUIDE_DIR
// Relative to the program's own folder.
#define MURELKA_GUIDE_DIR "../share/doc/murelka"
#endif

QString UserGuidePath() {
  // cleanPath folds the "..". For example, "/opt/m/bin/../share/doc/murelka/murelka.txt" becomes
  // "/opt/m/share/doc/murelka/murelka.txt".
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral(MURELKA_GUIDE_DIR "/murelka.txt")));
}

TlmHlpe::TlmHlpe(QWidget* opener, UiServices* ui) : QDialog(opener) {
  setObjectName(QStringLiteral("TlmHlpe"));
  setFont(JapaneseFixedFont(9));
  auto* outer = new QVBoxLayout(this);
  // Zero margins let the yellow panel fill the whole dialog.
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("Panel"));
  panel->setFrameShape(QFrame::NoFrame);
  panel->setAutoFillBackground(true);
  QPalette yellow = panel->palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 192));
  panel->setPalette(yellow);
  outer->addWidget(panel);
  auto* layout = new QVBoxLayout(panel);

  QLabel* title = AddLabel(layout, QStringLiteral("受信データの加工例"), Qt::AlignCenter);
  title->setFrameStyle(QFrame::Box | QFrame::Plain);
  title->setContentsMargins(8, 2, 8, 2);
  // The Maximum width policy keeps the boxed title as narrow as its text, and the next line
  // centres it.
  title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  layout->setAlignment(title, Qt::AlignHCenter);
  AddLabel(layout, QStringLiteral("２組(120個の16進数)の場合  (sample2.txt)"));
  AddRule(layout);
  QStringList sample;
  for (const char* line : kSampleDumpLines) sample << QString::fromLatin1(line);
  QLabel* data = AddLabel(layout, sample.join(QLatin1Char('\n')), Qt::AlignHCenter);
  data->setObjectName(QStringLiteral("SampleData"));
  AddRule(layout);
  QLabel* note = AddLabel(layout, QStringLiteral("衛星から得られたデータを、このように空白行のないよう編集加工して下さい。データ解析は、20組（1200個の16進数）まで処理が可能です。 詳細については、murelka.txt を参照して下さい。"));
  note->setWordWrap(true);
  layout->addStretch();
  OkComd = AddOk(this, layout);
  // Without UI services the dialog has only ＯＫ, centred in the column as AddOk placed it.
  if (ui != nullptr) {
    // The guide's button stands beside ＯＫ, which stays the default.
    layout->removeWidget(OkComd);
    // Two stretches around both buttons keep the pair centred together.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkComd);
    GuideComd = new QPushButton(QStringLiteral("murelka.txt を開く"));
    GuideComd->setObjectName(QStringLiteral("GuideComd"));
    // Not auto-default, so Enter presses ＯＫ even while this button has focus.
    GuideComd->setAutoDefault(false);
    GuideComd->setMinimumWidth(OkComd->minimumWidth());
    buttons->addWidget(GuideComd);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(GuideComd, &QPushButton::clicked, this, [this, ui] {
      const QString path = QDir::toNativeSeparators(UserGuidePath());
      // Existence is checked first, so a missing guide gets its own message, apart from
      // openDocument failing.
      if (!QFileInfo(path).isFile()) {
        ui->complain(this, QStringLiteral("説明書が見つかりません。\n%1").arg(path));
      } else if (!ui->openDocument(path)) {
        ui->complain(this, QStringLiteral("説明書を開けませんでした。\n%1").arg(path));
      }
    });
  }

  SetUpSubWindow(*this, QStringLiteral("murelka ヘルプ"), 7380, 6105);
}

TlmHlfo::TlmHlfo(QWidget* opener) : QDialog(opener) {
  setObjectName(QStringLiteral("TlmHlfo"));
  setFont(JapaneseFixedFont(11.25, true));
  auto* layout = new QVBoxLayout(this);

  QLabel* heading = AddLabel(layout, QStringLiteral("衛星FO-29 ＰＳＫテレメトリ解析プログラム"), Qt::AlignCenter);
  heading->setFrameStyle(QFrame::Box | QFrame::Plain);
  heading->setContentsMargins(6, 4, 6, 4);
  QLabel* name = AddLabel(layout, QStringLiteral("murelka"), Qt::AlignCenter);
  QFont big = JapaneseFixedFont(14.25, true);
  name->setFont(big);
  AddLabel(layout, QStringLiteral("Ver " MURELKA_VERSION), Qt::AlignCenter);
  QLabel* about = AddLabel(layout, QStringLiteral("1996年(平成8年)8月17日に打ち上げられた、日本の人工衛星FO-29 から送信されるＰＳＫテレメトリ（太陽電池パネルの温度、発生電流、送信電力、姿勢などの衛星の状態を表すデータ)を自動的に解析するプログラムです。 "));
  about->setWordWrap(true);
  AddRule(layout);
  // An empty section, or a resource that cannot be read, leaves this label empty.
  QLabel* contact = AddLabel(layout, DistributorLines(QStringLiteral("contact")).join(QLatin1Char('\n')));
  contact->setObjectName(QStringLiteral("Contact"));
  AddRule(layout);
  layout->addStretch();
  OkComd = AddOk(this, layout);

  SetUpSubWindow(*this, QStringLiteral("murelka について"), 7380, 6105);
}

TlmHlvr::TlmHlvr(QWidget* opener) : QDialog(opener) {
  setObjectName(QStringLiteral("TlmHlvr"));
  setFont(JapaneseFixedFont(9));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QFrame;
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* inner = new QVBoxLayout(frame);
  QLabel* history = AddLabel(inner, DistributorLines(QStringLiteral("version")).join(QLatin1Char('\n')));
  history->setObjectName(QStringLiteral("History"));
  // Top-aligned, so short text stays at the top of the frame as it stretches.
  history->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A stretch of 1 gives the frame all spare height above ＯＫ.
  layout->addWidget(frame, 1);
  OkComd = AddOk(this, layout);

  SetUpSubWindow(*this, QStringLiteral("murelka バージョン情報"), 7380, 6105);
}

}  // namespace murelka
