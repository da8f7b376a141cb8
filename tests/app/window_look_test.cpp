// How the windows look to a user: file-name labels that keep the file name in
// sight, the chooser ready for typing and readable in deep folders, and one
// look (font, Japanese texts, no button icons) in the dialogs.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include "barchart/bar_chart_window.h"
#include "app/app_setup.h"
#include "ui/chooser.h"
#include "ui/path_label.h"
#include "app/main_window.h"
#include "listening/listening_window.h"
#include "result/result_window.h"
#include "ui/file_chooser.h"
#include "ui/window_rules.h"
#include "analysis/analysis.h"
#include "help/how_to_use_window.h"
#include "linegraph/line_graph_window.h"
#include "window_fixture.h"

namespace murelka {
namespace {

class WindowLookTest : public WindowTest {};

// Row "a long path" of the windows: the label shows the path cut in the
// middle, the file name whole at its end, within the label's width; the
// tool tip and the window keep the whole path.
TEST_F(WindowLookTest, FileNameLabelsCutLongPathsInTheMiddle) {
  QWidget opener;
  ResultWindow result(ctx, &opener);
  QString title;
  BarChartWindow chart(ctx, title, &opener);
  const QString longFolder = "/home/observer/satellite-telemetry/fo29/2026/december/passes-over-the-station-at-dawn";
  const QString paths[] = {
      "/data/dump.txt",
      longFolder + "/fo29-pass-2026-12-13-0615-utc.txt",
      "/home/観測者/テレメトリ/ふじ29号/二〇二六年十二月/夜明けの通過/ＦＯ２９パス１２月１３日.txt",
  };
  struct Label {
    const char* window;
    PathLabel* label;
    int widthPixels;
  };
  for (const Label& each :
       {Label{"result window", result.dumpPathLabel, 409}, Label{"bar chart window", chart.dumpPathLabel, 309}}) {
    EXPECT_EQ(each.label->width(), each.widthPixels) << each.window;
    for (const QString& path : paths) {
      SCOPED_TRACE(std::string(each.window) + ": " + path.toStdString());
      each.label->setPath(path);
      const QString shown = each.label->text();
      EXPECT_EQ(each.label->path(), path);
      EXPECT_EQ(each.label->toolTip(), path);
      EXPECT_LE(each.label->fontMetrics().horizontalAdvance(shown), each.label->textWidth());
      if (each.label->fontMetrics().horizontalAdvance(path) <= each.label->textWidth()) {
        EXPECT_EQ(shown, path);
        continue;
      }
      EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
      const QString fileName = path.section('/', -1);
      EXPECT_TRUE(shown.endsWith(fileName)) << shown.toStdString();
      EXPECT_TRUE(shown.startsWith(path.left(2))) << shown.toStdString();  // the start of the path too
    }
  }
  result.setFileCaption(paths[1]);
  EXPECT_EQ(result.fileCaption(), paths[1]);
}

// What the user types as soon as the chooser opens goes into nameEdit, in
// every mode.
TEST_F(WindowLookTest, TheChooserOpensWithTheFocusInTheNameBox) {
  QWidget opener;
  ResultWindow result(ctx, &opener);
  result.setReport("report\r\n");
  const std::pair<ChooserMode, ChooserTarget> modes[] = {
      {ChooserMode::OpenDump, {}},
      {ChooserMode::ReportText, {}},
      {ChooserMode::ChartText, {.text = [] { return QStringLiteral("chart\r\n"); }}},
      {ChooserMode::GraphPicture, {}},
  };
  for (const auto& [mode, target] : modes) {
    SCOPED_TRACE(ChooserModeName(mode).toStdString());
    bool looked = false;
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& chooser = As<FileChooser>(d);
      EXPECT_EQ(chooser.focusWidget(), chooser.nameEdit)
          << (chooser.focusWidget() ? chooser.focusWidget()->objectName().toStdString() : "nothing");
      looked = true;
      chooser.backButton->click();
    });
    ShowChooser(ctx, result, mode, target);
    EXPECT_TRUE(looked);
  }
}

// Thirty folders deep, the chooser's folder list still shows the names of the
// current folder and of its subfolders, not only their icons.
TEST_F(WindowLookTest, DeepFoldersKeepTheirNamesInSight) {
  QString deep = scratch.path();
  for (int level = 1; level <= 30; ++level) deep += QStringLiteral("/level%1").arg(level);
  ASSERT_TRUE(QDir().mkpath(deep + "/below"));
  for (const QString& start : {scratch.path(), deep}) {
    SCOPED_TRACE(start.toStdString());
    QDir::setCurrent(start);
    QWidget opener;
    FileChooser chooser(ctx, opener, ChooserMode::OpenDump, {});
    chooser.show();
    const int visible = chooser.folderList->viewport()->width();
    for (int row = chooser.folderList->currentRow(); row < chooser.folderList->count(); ++row) {
      QListWidgetItem* item = chooser.folderList->item(row);
      const QRect place = chooser.folderList->visualItemRect(item);
      const int textEnd = place.left() + chooser.folderList->iconSize().width() +
                          QFontMetrics(chooser.folderList->font()).horizontalAdvance(item->text());
      EXPECT_LE(textEnd, visible) << item->text().toStdString();
    }
    // Deeper is further in, still.
    const QString current = chooser.folderList->currentItem()->text();
    const QString parent = chooser.folderList->item(chooser.folderList->currentRow() - 1)->text();
    auto indent = [](const QString& text) { return text.size() - text.trimmed().size(); };
    EXPECT_GE(indent(current), indent(parent));
  }
}

// Message boxes and questions: no icon, the program's Japanese font and
// Japanese button texts ("ＯＫ" as the program's windows write it).
TEST_F(WindowLookTest, MessageBoxesSpeakJapaneseInTheProgramsFont) {
  const QString family = JapaneseFixedFont(9.75).family();
  QMessageBox message;
  PrepareMessageBox(message, false);
  QMessageBox question;
  PrepareMessageBox(question, true);
  for (QMessageBox* box : {&message, &question}) {
    EXPECT_EQ(box->windowTitle(), "murelka");
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->font().family(), family);
  }
  ASSERT_EQ(message.buttons().size(), 1);
  EXPECT_EQ(message.buttons()[0]->text(), "ＯＫ");
  ASSERT_EQ(question.buttons().size(), 2);
  EXPECT_EQ(question.button(QMessageBox::Yes)->text(), "はい(&Y)");
  EXPECT_EQ(question.button(QMessageBox::No)->text(), "いいえ(&N)");
  EXPECT_EQ(question.defaultButton(), question.button(QMessageBox::Yes));
}

// After the program's set-up (each test runs in a process of its own): the
// Help pop-up menu and Qt's dialogs in the program's font, and the buttons of
// a dialog button box (as in the print dialog) without icons.
TEST_F(WindowLookTest, DialogsAndMenusHaveTheProgramsLook) {
  SetUpApplication(*qApp);
  const QString family = JapaneseFixedFont(9.75).family();
  EXPECT_EQ(QApplication::font().family(), family);
  MainWindow main(ctx);
  EXPECT_EQ(main.helpMenu->font().family(), family);
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.font().family(), family);
  for (QAbstractButton* button : buttons.buttons()) {
    EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
  }
}

// Every window fits the available screen; where one would not (run once more
// under QT_SCALE_FACTOR=2, the offscreen screen then 400 x 300), its controls
// keep their places inside a scroll area: each button can be scrolled to.
TEST_F(WindowLookTest, EveryWindowFitsTheScreen) {
  RunAnalysis(store, SampleBytes().toStdString());
  MainWindow main(ctx);
  ResultWindow result(ctx, &opener);
  QString title;
  BarChartWindow chart(ctx, title, &opener);
  LineGraphWindow graph(ctx, QString(), &opener);
  FileChooser chooser(ctx, opener, ChooserMode::OpenDump, {});
  HowToUseWindow help(&opener);
  ListeningWindow listening(ctx, &opener, {{"receiver", QStringLiteral("受信機")}});
  const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
  const bool scaled = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
  for (QWidget* window : std::initializer_list<QWidget*>{&main, &result, &chart, &graph, &chooser, &help, &listening}) {
    SCOPED_TRACE(window->metaObject()->className());
    window->show();
    EXPECT_LE(window->width(), room.width());
    EXPECT_LE(window->height(), room.height());
    auto* area = window->findChild<QScrollArea*>(QStringLiteral("screenFitArea"));
    // The listening window (968 x 698 pixels, its minute of waterfall and its
    // table) fits a screen of 1024 x 768, not the offscreen one of 800 x 600.
    if (window != &listening) {
      EXPECT_EQ(area != nullptr, scaled) << "a scroll area only where the window would not fit";
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      if (button->isHidden()) continue;
      const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
      EXPECT_TRUE(window->rect().contains(place) || (area != nullptr && area->isAncestorOf(button)))
          << button->objectName().toStdString() << " out of reach";
    }
    window->hide();
  }
}

}  // namespace
}  // namespace murelka
