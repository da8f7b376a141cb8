/*
 * Builds the dialog that shows how a dump must be laid out. A yellow panel holds a boxed title, a
 * caption, a sample of twelve dump lines between two rules, and a wrapped note, followed by the ＯＫ
 * button from help_window_parts. When UiServices is given, a second button opens the user guide,
 * whose path is built from the executable's folder and the translated file name. A missing guide
 * and a failed open are reported through the same UiServices.
 */
#include "help/how_to_use_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/help_window_parts.h"
#include "ui/services.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"

namespace murelka {

// Twelve lines of ten bytes make the 120 hex numbers of the caption, as two groups of six lines.
const char* const kSampleDumpLines[12] = {
    "9C 03 63 08 01 5B 00 01 00 00", "00 00 30 F7 78 7E 60 93 90 B0", "AB 52 A8 01 DA 88 8B 8B 8D 8D",
    "D5 02 00 0A 20 00 C8 40 00 00", "2E A3 EC 4E 02 08 0C 8A 89 8A", "00 00 00 83 89 B3 F7 00 00 00",
    "9C 03 63 08 00 5C 00 00 00 00", "00 00 30 F8 13 5B 60 92 90 B0", "AA 52 A9 01 C4 88 8B 8C 8D 8D",
    "55 02 00 0A 20 00 C8 40 00 00", "30 A9 31 7D 65 B6 BA 8A 85 86", "00 00 00 83 8A B3 F7 00 00 00",
};

#ifndef MURELKA_GUIDE_DIR
// The default is relative to the executable's folder. For a program in /opt/m/bin this gives
// /opt/m/share/doc/murelka plus the translated name.
#define MURELKA_GUIDE_DIR "../share/doc/murelka"
#endif

// The guide in the language in use: its file name is the translation of "murelka.txt".
QString UserGuidePath() {
  // cleanPath folds away the ".." of the relative folder.
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral(MURELKA_GUIDE_DIR "/") +
                                       WindowText(QT_TRANSLATE_NOOP("murelka", "murelka.txt"))));
}

HowToUseWindow::HowToUseWindow(QWidget* opener, UiServices* ui) : QDialog(opener) {
  setObjectName(QStringLiteral("HowToUseWindow"));
  setFont(JapaneseFixedFont(9));
  auto* outer = new QVBoxLayout(this);
  // With no margins, the yellow panel fills the whole dialog.
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("panel"));
  panel->setFrameShape(QFrame::NoFrame);
  // Without automatic background filling, the panel's Window colour would not be painted.
  panel->setAutoFillBackground(true);
  QPalette yellow = panel->palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 192));
  panel->setPalette(yellow);
  outer->addWidget(panel);
  auto* layout = new QVBoxLayout(panel);

  QLabel* title = AddLabel(layout, tr("受信データの加工例"), Qt::AlignCenter);
  title->setFrameStyle(QFrame::Box | QFrame::Plain);
  title->setContentsMargins(8, 2, 8, 2);
  // A Maximum width keeps the title's box as wide as its text instead of stretching it across the
  // panel.
  title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  layout->setAlignment(title, Qt::AlignHCenter);
  AddLabel(layout, tr("２組(120個の16進数)の場合  (sample2.txt)"));
  AddRule(layout);
  QStringList sample;
  for (const char* line : kSampleDumpLines) sample << QString::fromLatin1(line);
  // All twelve lines go into one centred label in the dialog's fixed-width font, so the byte
  // columns stay aligned.
  QLabel* data = AddLabel(layout, sample.join(QLatin1Char('\n')), Qt::AlignHCenter);
  data->setObjectName(QStringLiteral("sampleDataLabel"));
  AddRule(layout);
  QLabel* note = AddLabel(
      layout,
      tr(
          "衛星から得られたデータを、このように空白行のないよう編集加工して下さい。データ解析は、20組（1200個の16進数）まで処理が可能です。 詳細については、murelka.txt を参照して下さい。"));
  note->setWordWrap(true);
  layout->addStretch();
  okButton = AddOk(this, layout);
  if (ui != nullptr) {
    // The guide's button stands beside ＯＫ, which stays the default.
    layout->removeWidget(okButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    guideButton = new QPushButton(tr("murelka.txt を開く"));
    guideButton->setObjectName(QStringLiteral("guideButton"));
    // Without this, focusing the guide's button could make it the default in place of ＯＫ.
    guideButton->setAutoDefault(false);
    guideButton->setMinimumWidth(okButton->minimumWidth());
    buttons->addWidget(guideButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(guideButton, &QPushButton::clicked, this, [this, ui] {
      const QString path = QDir::toNativeSeparators(UserGuidePath());
      // Checking for the file first separates a guide that is not there from one that the system
      // could not open.
      if (!QFileInfo(path).isFile()) {
        ui->complain(this, tr("説明書が見つかりません。\n%1").arg(path));
      } else if (!ui->openDocument(path)) {
        ui->complain(this, tr("説明書を開けませんでした。\n%1").arg(path));
      }
    });
  }

  SetUpSubWindow(*this, tr("murelka ヘルプ"), 7380, 6105);
}

}  // namespace murelka
