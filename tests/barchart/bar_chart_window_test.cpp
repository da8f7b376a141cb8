// The bar chart window: its commands, their guard messages, the life of itemTitle
// and the question that leads on to the line graph.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "analysis/items.h"
#include "analysis/chart_text.h"
#include "barchart/bar_chart_window.h"
#include "drawing/graph_drawing.h"
#include "linegraph/line_graph_window.h"
#include "chart_fixture.h"
#include "window_fixture.h"

namespace murelka {
namespace {

using testing::Q;

const QString kChooseItem = "項目選択をして下さい。";
const QString kTwoFrames = "データ数が２個以上のファイルを選択して下さい。";
const QString kItemFirst = "項目別の選択を先にして下さい。";
const QString kAskGraph = "折れ線グラフ表示をしますか？";

std::vector<UiCall> Refused(const QString& text) { return {{UiCall::Beep, {}}, {UiCall::Message, text}}; }

class BarChartWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    testing::Analyse(store, testing::kSampleDump);
  }
  // The picture that the line graph window draws first for `title`.
  QImage FirstDrawing(const QString& title) { return InitialGraphImage(store, title.toStdString()); }
  // The next modal window is the line graph: remember which picture it opened with.
  void ExpectLineGraphOf(const QString& title) {
    ui.modalSteps.push_back([this, title](QDialog& dialog) {
      auto* graph = qobject_cast<LineGraphWindow*>(&dialog);
      ASSERT_NE(graph, nullptr) << dialog.objectName().toStdString();
      EXPECT_EQ(graph->image(), FirstDrawing(title)) << title.toStdString();
    });
  }
  QAction* Entry(BarChartWindow& window, std::string_view name) { return window.findChild<QAction*>(Q(name)); }
  QString title;
};

TEST_F(BarChartWindowTest, LayoutMenusAndButtons) {
  BarChartWindow window(ctx, title, &opener);
  EXPECT_EQ(window.objectName(), "BarChartWindow");
  EXPECT_EQ(window.windowTitle(), "murelka 棒グラフ表示");
  EXPECT_EQ(window.allItemsAction->text(), "   全項目表示(&A)");
  EXPECT_EQ(window.itemMenu->title(), "項目別選択(&S)");
  EXPECT_EQ(window.lineGraphAction->text(), "折れ線(&L)");
  const QList<QAction*> bar = window.menuBar->actions();
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0], window.allItemsAction);
  EXPECT_EQ(bar[1], window.itemMenu->menuAction());
  EXPECT_EQ(bar[2], window.lineGraphAction);
  const std::vector<std::pair<QPushButton*, QString>> buttons = {
      {window.allItemsButton, "全項目"}, {window.chooseItemButton, "項目別"}, {window.saveButton, "保存"},
      {window.printButton, "印刷"},      {window.lineGraphButton, "折れ線"},  {window.backButton, "戻る"},
      {window.endButton, "終了"}};
  int previousTop = 0;
  for (const auto& [button, caption] : buttons) {
    EXPECT_EQ(button->text(), caption);
    EXPECT_GT(button->y(), previousTop) << caption.toStdString();  // one under the other
    previousTop = button->y();
  }
  EXPECT_EQ(window.fileNameLabel->text(), "：ファイル名");
  EXPECT_TRUE(window.chartTextEdit->isReadOnly());
  EXPECT_EQ(window.chartTextEdit->palette().color(QPalette::Text), QColor(0, 0, 255));

  // The item menu, in menu order, entries named and captioned from the item table.
  const std::vector<std::pair<QString, QStringList>> groups = {
      {"電流", {"SunAmp", "BatAmp"}},
      {"電圧", {"BatAVol", "BatBVol", "BusVol", "Vol5", "Vol_5", "Vol10"}},
      {"電力", {"AnalWatt", "DegiWatt"}},
      {"温度",
       {"BatTemp", "KouTemp1", "KouTemp2", "KouTemp3", "KouTemp4", "SunTemp1", "SunTemp2", "SunTemp3", "DegiTemp"}}};
  const QList<QAction*> top = window.itemMenu->actions();
  ASSERT_EQ(top.size(), 6);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    QMenu* sub = top[i]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), groups[i].first);
    QStringList names;
    for (QAction* entry : sub->actions()) names << entry->objectName();
    EXPECT_EQ(names, groups[i].second);
  }
  EXPECT_EQ(top[4]->objectName(), "Spin");
  EXPECT_EQ(top[5]->objectName(), "SunAngle");
  EXPECT_EQ(Entry(window, "BatAmp")->text(), "バッテリ充放電電流");
  EXPECT_EQ(Entry(window, "BatTemp")->text(), "バッテリセル温度");
  EXPECT_EQ(Entry(window, "ButTemp"), nullptr);
}

TEST_F(BarChartWindowTest, CommandsRefuseWithoutAChartOrAnItem) {
  BarChartWindow window(ctx, title, &opener);
  for (QPushButton* command : {window.saveButton, window.printButton}) {
    ui.calls.clear();
    command->click();
    EXPECT_EQ(ui.calls, Refused(kChooseItem)) << command->objectName().toStdString();
  }
  for (const std::function<void()>& lineGraph : std::vector<std::function<void()>>{
           [&] { window.lineGraphButton->click(); }, [&] { window.lineGraphAction->trigger(); }}) {
    ui.calls.clear();
    lineGraph();
    EXPECT_EQ(ui.calls, Refused(kItemFirst));
    // One frame: the line graph needs two, whether or not an item was chosen.
    store.LastFrame = 0;
    for (const QString& chosen : {QString(), Q(kItems[2].title)}) {
      title = chosen;
      ui.calls.clear();
      lineGraph();
      EXPECT_EQ(ui.calls, Refused(kTwoFrames)) << chosen.toStdString();
    }
    store.LastFrame = 1;
    title.clear();
  }
}

TEST_F(BarChartWindowTest, AllItemsButtonKeepsTitleTheMenuEntryEmptiesIt) {
  BarChartWindow window(ctx, title, &opener);
  const QString all = QString::fromStdString(BuildAllItemsChart(store));
  title = "バス電圧";
  window.allItemsButton->click();
  EXPECT_EQ(window.chartText(), all);
  EXPECT_EQ(window.chartTextEdit->toPlainText(), QString(all).replace("\r\n", "\n"));
  EXPECT_EQ(title, "バス電圧");
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Busy, {}}, {UiCall::Idle, {}}}));

  window.setChartText(QString());
  ui.calls.clear();
  window.allItemsAction->trigger();
  EXPECT_EQ(window.chartText(), all);
  EXPECT_EQ(title, "");
  EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(BarChartWindowTest, EveryItemEntryShowsItsChartAndOffersTheLineGraph) {
  BarChartWindow window(ctx, title, &opener);
  for (int k : kMenuOrder) {
    const ItemInfo& item = kItems[k];
    SCOPED_TRACE(std::string(item.barChartName));
    QAction* entry = Entry(window, item.barChartName);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), Q(item.title));

    ui.calls.clear();
    ui.answers = {false};
    entry->trigger();
    EXPECT_EQ(title, Q(item.title));
    EXPECT_EQ(window.chartText(), QString::fromStdString(BuildItemChart(store, item)));
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Ask, kAskGraph}}));

    ui.calls.clear();
    ui.answers = {true};
    ExpectLineGraphOf(Q(item.title));
    entry->trigger();
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Ask, kAskGraph}, {UiCall::Modal, "LineGraphWindow"}}));
  }
  EXPECT_TRUE(ui.modalSteps.empty());
}

TEST_F(BarChartWindowTest, OneFrameShowsTheItemWithoutAsking) {
  store.LastFrame = 0;
  BarChartWindow window(ctx, title, &opener);
  Entry(window, "Vol_5")->trigger();
  EXPECT_EQ(title, "－５Ｖ安定化電圧");
  EXPECT_EQ(window.chartText(), QString::fromStdString(BuildItemChart(store, kItems[8])));
  EXPECT_TRUE(ui.calls.empty()) << Describe(ui.calls).toStdString();
}

// Row "a one-frame file asked for a line graph" of the bad-input table (docs/bad-input.md):
// a real one-frame dump, an item chosen, then the line graph command.
TEST_F(BarChartWindowTest, AOneFrameFileGetsNoLineGraph) {
  const AnalysisOutcome outcome = RunAnalysis(store,
                                              "9C 03 63 08 01 5B 00 01 00 00\r\n00 00 30 F7 78 7E 60 93 90 B0\r\n"
                                              "AB 52 A8 01 DA 88 8B 8B 8D 8D\r\nD5 02 00 0A 20 00 C8 40 00 00\r\n"
                                              "2E A3 EC 4E 02 08 0C 8A 89 8A\r\n00 00 00 83 89 B3 F7 00 00 00\r\n");
  ASSERT_TRUE(outcome.accepted);
  ASSERT_EQ(store.LastFrame, 0);
  BarChartWindow window(ctx, title, &opener);
  Entry(window, "BatTemp")->trigger();
  EXPECT_TRUE(ui.calls.empty()) << Describe(ui.calls).toStdString();  // no question about a line graph
  window.lineGraphButton->click();
  EXPECT_EQ(ui.calls, Refused(kTwoFrames)) << Describe(ui.calls).toStdString();
}

// A CW beacon copy holds 13 of the items: the other entries of both item menus
// are disabled, the all-items chart lists its items only, and an item it
// holds is charted and graphed as a dump's.
TEST_F(BarChartWindowTest, ACwCopyOffersTheItemsItHolds) {
  testing::Analyse(store, testing::kCwCopy);
  {
    // A title left by the chart of a dump, of an item the copy lacks, leads to no line graph.
    title = "スピン周期";
    BarChartWindow window(ctx, title, &opener);
    window.lineGraphButton->click();
    EXPECT_EQ(ui.calls, Refused(kItemFirst)) << Describe(ui.calls).toStdString();
    ui.calls.clear();
  }
  const QStringList held = {"SunAmp",  "BatAmp",   "BatAVol",  "BatBVol",  "BusVol",  "AnalWatt",
                            "BatTemp", "KouTemp1", "KouTemp2", "KouTemp3", "KouTemp4"};
  BarChartWindow window(ctx, title, &opener);
  LineGraphWindow graph(ctx, title, &opener);
  for (int k : kMenuOrder) {
    const ItemInfo& item = kItems[k];
    const bool enabled = held.contains(Q(item.barChartName));
    EXPECT_EQ(Entry(window, item.barChartName)->isEnabled(), enabled) << item.barChartName;
    EXPECT_EQ(graph.findChild<QAction*>(Q(item.lineGraphName))->isEnabled(), enabled) << item.lineGraphName;
  }
  window.allItemsButton->click();
  EXPECT_TRUE(window.chartText().contains("構体温度４ (# 1C)"));
  EXPECT_FALSE(window.chartText().contains("＋５Ｖ安定化電圧"));
  ui.calls.clear();
  ui.answers = {true};
  ExpectLineGraphOf("構体温度１");
  Entry(window, "KouTemp1")->trigger();
  EXPECT_TRUE(window.chartText().contains(" ( Data 2 )      --[C] : \r\n"));
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Ask, kAskGraph}, {UiCall::Modal, "LineGraphWindow"}}));
  EXPECT_TRUE(ui.modalSteps.empty());
}

TEST_F(BarChartWindowTest, TitleLivesAcrossOpeningsUntilBack) {
  WireBarChart(ctx);
  auto open = [&](std::function<void(BarChartWindow&)> inside) {
    ui.modalSteps.push_back([inside](QDialog& dialog) { inside(*qobject_cast<BarChartWindow*>(&dialog)); });
    ctx.openBarChart(opener, "/data/dump.txt");
  };
  const QString busVoltage = Q(kItems[6].title);

  // Choose an item, say No, then close by the close box: itemTitle stays.
  open([&](BarChartWindow& window) {
    EXPECT_EQ(window.dumpPathLabel->path(), "/data/dump.txt");
    EXPECT_EQ(window.chartText(), "");
    ui.answers = {false};
    window.findChild<QAction*>("BusVol")->trigger();
    window.close();
  });
  // Opened again: the text is gone, the line graph opens on that item.
  open([&](BarChartWindow& window) {
    EXPECT_EQ(window.chartText(), "");
    EXPECT_EQ(window.itemTitle, busVoltage);
    ExpectLineGraphOf(busVoltage);
    ui.calls.clear();
    window.lineGraphButton->click();
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "LineGraphWindow"}}));
    // All items by the button: the line graph still knows the item.
    window.allItemsButton->click();
    ExpectLineGraphOf(busVoltage);
    window.lineGraphAction->trigger();
    // Back empties itemTitle.
    window.backButton->click();
  });
  open([&](BarChartWindow& window) {
    EXPECT_EQ(window.itemTitle, "");
    ui.calls.clear();
    window.lineGraphButton->click();
    EXPECT_EQ(ui.calls, Refused(kItemFirst));
    // An item, then the all-items menu entry: asked for an item again.
    ui.answers = {false};
    window.findChild<QAction*>("Spin")->trigger();
    window.allItemsAction->trigger();
    ui.calls.clear();
    window.lineGraphButton->click();
    EXPECT_EQ(ui.calls, Refused(kItemFirst));
    // Esc is the back command.
    ui.answers = {false};
    window.findChild<QAction*>("SunAngle")->trigger();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.isVisible());
  });
  open([&](BarChartWindow& window) { EXPECT_EQ(window.itemTitle, ""); });
  EXPECT_TRUE(ui.modalSteps.empty());
}

TEST_F(BarChartWindowTest, SavesTheChartThroughTheChooser) {
  BarChartWindow window(ctx, title, &opener);
  window.allItemsButton->click();
  ui.calls.clear();
  ui.modalSteps.push_back([](QDialog& chooser) {
    EXPECT_EQ(chooser.windowTitle(), "murelka グラフに名前を付けて保存");
    EXPECT_EQ(chooser.property("chooserMode").toString(), "ChartText");
    chooser.findChild<QLineEdit*>("nameEdit")->setText("chart.txt");
    chooser.findChild<QPushButton*>("okButton")->click();
  });
  window.saveButton->click();
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"}}));
  const std::string expected = Utf8ToCp932(BuildAllItemsChart(store) + "\r\n");
  EXPECT_EQ(ReadFile("chart.txt").toStdString(), expected);
  EXPECT_NE(expected.find("\x91\xbe\x97\x7a"), std::string::npos);  // 太陽 in code page 932

  ChooserAnswers("");  // back: nothing written
  window.saveButton->click();
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList{"chart.txt"});
}

TEST_F(BarChartWindowTest, PrintsTheChartText) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext is not installed";
  BarChartWindow window(ctx, title, &opener);
  ui.answers = {false};
  window.findChild<QAction*>("SunAmp")->trigger();
  ui.pdfPath = PathOf("chart.pdf");
  window.printButton->click();
  const QString text = PdfText(ui.pdfPath);
  // Every line of the chart as one printed line (the text extractor guesses the
  // number of blanks from the positions: compare with runs of blanks as one).
  QStringList printed;
  for (const QString& line : text.split('\n')) printed << line.simplified();
  for (const QString& line : window.chartText().split("\r\n", Qt::SkipEmptyParts))
    EXPECT_TRUE(printed.contains(line.simplified())) << line.toStdString() << "\n" << text.toStdString();
  EXPECT_TRUE(printed.contains("( Data 2 ) 892.2[mA] : ##################")) << text.toStdString();
}

}  // namespace
}  // namespace murelka
