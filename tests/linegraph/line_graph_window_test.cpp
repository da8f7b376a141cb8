// The line graph window: opening on the bar chart window's itemTitle, the item menu, the BMP save, printing.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>

#include "analysis/items.h"
#include "barchart/bar_chart_window.h"
#include "drawing/bmp_file.h"
#include "drawing/graph_drawing.h"
#include "linegraph/line_graph_window.h"
#include "chart_fixture.h"
#include "window_fixture.h"

namespace murelka {
namespace {

using testing::Q;

// The notice the window shows before every save chooser, even when the chooser is then cancelled;
// the save test compares the recorded calls against it.
const QString kNotice = "BMP画像形式で保存します。ファイル名の拡張子を BMPにして下さい。";

// SetUp analyses the sample dump into store, so every window under test opens on real data.
class LineGraphWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    testing::Analyse(store, testing::kSampleDump);
  }
  // What the window holds after opening on `title` and then the item commands `ks`.
  QImage Expected(const QString& title, std::vector<int> ks = {}) {
    // Builds the reference picture by replaying the drawing code. DrawInitialGraph draws for the
    // title, then RedrawGraph runs once for each command in ks, all sharing one GraphState, so
    // each command draws on top of what came before.
    QImage image = NewGraphImage();
    QPainter painter(&image);
    GraphState state;
    DrawInitialGraph(painter, image.size(), store, title.toStdString(), state);
    for (int k : ks) RedrawGraph(painter, image.size(), store, k, state);
    return image;
  }
  // What a save under a name that does not end in .png must put on disk.
  QByteArray Bmp(const QImage& image) { return QByteArray::fromStdString(EncodeBmp24(image)); }
  const QString batteryVoltage = Q(kItems[5].title);
};

TEST_F(LineGraphWindowTest, OpensWithTheGraphOfTitleInItsClientArea) {
  LineGraphWindow window(ctx, batteryVoltage, &opener);
  EXPECT_EQ(window.objectName(), "LineGraphWindow");
  EXPECT_EQ(window.windowTitle(), "murelka 折れ線グラフ表示");
  EXPECT_EQ(window.image(), Expected(batteryVoltage));
  // The client area under the menu bar shows the picture, pixel for pixel.
  window.show();
  // 659 by 488 is also the pixel size the print test expects for the picture in the PDF.
  EXPECT_EQ(window.canvas()->size(), QSize(659, 488));
  // The canvas begins on the row right after the menu bar's bottom edge, so nothing hides the top
  // of the picture.
  EXPECT_EQ(window.canvas()->geometry().top(), window.menuBar->geometry().bottom() + 1);
  // The grab is converted to RGB32 so the comparison is pixel for pixel and not thrown off by a
  // different image format.
  EXPECT_EQ(window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32), window.image());
  // An unknown title draws the frame only.
  LineGraphWindow frameOnly(ctx, "バッテリー充放電電流", &opener);
  // A title with no matching item draws the same picture as an empty title.
  EXPECT_EQ(frameOnly.image(), Expected(""));
}

TEST_F(LineGraphWindowTest, MenusInOrder) {
  LineGraphWindow window(ctx, batteryVoltage, &opener);
  QStringList bar;
  for (QAction* action : window.menuBar->actions()) bar << action->text();
  EXPECT_EQ(bar, (QStringList{"折れ線項目選択(&L)", "保存(&S)", "印刷(&P)", "戻る(&C)", "終了(&E)"}));
  QStringList names;
  for (QAction* top : window.itemMenu->actions()) {
    if (QMenu* sub = top->menu()) {
      names << sub->objectName() + ":" + sub->title();
      for (QAction* entry : sub->actions()) names << entry->objectName();
    } else {
      names << top->objectName();
    }
  }
  // A submenu appears as objectName:title, followed by the object names of its entries, so the
  // list checks grouping and order together.
  EXPECT_EQ(names, (QStringList{"Amp:電流", "SunAmp",   "BatAmp",   "Vol:電圧",  "BatAVol",  "BatBVol",  "BusVol",
                                "Vol5",     "Vol_5",    "Vol10",    "Watt:電力", "AnalWatt", "DegiWatt", "Temp:温度",
                                "ButTemp",  "KouTemp1", "KouTemp2", "KouTemp3",  "KouTemp4", "SunTemp1", "SunTemp2",
                                "SunTemp3", "DegiTemp", "Spin",     "SunAngle"}));
  EXPECT_EQ(window.findChild<QAction*>("BatAmp")->text(), "バッテリー充放電電流");
  EXPECT_EQ(window.findChild<QAction*>("ButTemp")->text(), "バッテリセル温度");
  // There is no action named BatTemp; the cell temperature entry is named ButTemp.
  EXPECT_EQ(window.findChild<QAction*>("BatTemp"), nullptr);
}

TEST_F(LineGraphWindowTest, ItemCommandsRedrawTheirItem) {
  LineGraphWindow window(ctx, batteryVoltage, &opener);
  std::vector<int> chosen;
  // Commands pile up: after each trigger, the expected picture replays every command chosen so
  // far. ASSERT stops at the first mismatch so later items do not report follow-on failures.
  for (int k : kMenuOrder) {
    const ItemInfo& item = kItems[k];
    window.findChild<QAction*>(Q(item.lineGraphName))->trigger();
    chosen.push_back(k);
    ASSERT_EQ(window.image(), Expected(batteryVoltage, chosen)) << item.lineGraphName;
  }
  // The battery current's title is drawn without the long-vowel mark of its entry.
  window.findChild<QAction*>("BatAmp")->trigger();
  const QImage withTitle = window.image();
  LineGraphWindow reference(ctx, "バッテリ充放電電流", &opener);
  chosen.push_back(3);
  // The reference is drawn from an empty title followed by the same commands.
  EXPECT_EQ(withTitle, Expected("", chosen));
  // Choosing items must bring up no message, question or dialog.
  EXPECT_TRUE(ui.calls.empty()) << Describe(ui.calls).toStdString();
}

TEST_F(LineGraphWindowTest, ItemCommandsLeaveTheBarChartsTitle) {
  QString title;
  // The chart writes its chosen item's title into title, which is passed by reference.
  BarChartWindow chart(ctx, title, &opener);
  // Runs inside the modal line graph that the chart opens: an item is chosen there, and it must
  // not change the chart's title.
  ui.modalSteps.push_back([](QDialog& graph) { graph.findChild<QAction*>("SunAmp")->trigger(); });
  ui.answers = {true};
  chart.findChild<QAction*>("BusVol")->trigger();
  EXPECT_EQ(title, "バス電圧");
  // Opened again: the bar chart's item, not the one chosen in the line graph.
  ui.modalSteps.push_back(
      [&](QDialog& graph) { EXPECT_EQ(qobject_cast<LineGraphWindow*>(&graph)->image(), Expected("バス電圧")); });
  // Reopening goes through the button, and the modal step checks that the picture is drawn for the
  // chart's item.
  chart.lineGraphButton->click();
  // Empty means both queued modal steps ran.
  EXPECT_TRUE(ui.modalSteps.empty());
}

TEST_F(LineGraphWindowTest, SavesThePictureAsPngForPngNamesAndAsBmpUnderAnyOtherName) {
  LineGraphWindow window(ctx, batteryVoltage, &opener);
  window.findChild<QAction*>("Spin")->trigger();
  const QByteArray expected = Bmp(window.image());
  for (const QString& name :
       {QString("graph.bmp"), QString("graph"), QString("picture.txt"), QString("graph.png"), QString("グラフ.PNG")}) {
    SCOPED_TRACE(name.toStdString());
    ui.calls.clear();
    ui.modalSteps.push_back([name](QDialog& chooser) {
      EXPECT_EQ(chooser.windowTitle(), "murelka グラフに名前を付けて保存");
      EXPECT_EQ(chooser.property("chooserMode").toString(), "GraphPicture");
      chooser.findChild<QLineEdit*>("nameEdit")->setText(name);
      chooser.findChild<QPushButton*>("okButton")->click();
    });
    window.saveAction->trigger();
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Message, kNotice}, {UiCall::Modal, "FileChooser"}}));
    const QByteArray written = ReadFile(name);
    if (name.endsWith(".png", Qt::CaseInsensitive)) {
      // The eight-byte PNG signature. On a failure, the hex of the first bytes shows what was
      // written instead.
      EXPECT_TRUE(written.startsWith("\x89PNG\r\n\x1a\n")) << written.left(8).toHex().toStdString();
      EXPECT_EQ(QImage::fromData(written, "PNG").convertToFormat(QImage::Format_RGB32), window.image());
    } else {
      EXPECT_EQ(written, expected);
    }
  }
  // Cancelled: the notice all the same, nothing written.
  ui.calls.clear();
  ChooserAnswers("");
  window.saveAction->trigger();
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Message, kNotice}, {UiCall::Modal, "FileChooser"}}));
  // Five files come from the names saved in the loop; the cancelled save adds none.
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files).size(), 5);

  // A picture of that name is there already: asked about before anything is
  // written; No, then back, keeps it; Yes replaces it.
  {
    QFile old(PathOf("old.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("BM old");
  }
  ui.calls.clear();
  // The answers are used in order: No to the first overwrite question, Yes to the second.
  ui.answers = {false, true};
  ui.modalSteps.push_back([](QDialog& chooser) {
    chooser.findChild<QLineEdit*>("nameEdit")->setText("old.bmp");
    chooser.findChild<QPushButton*>("okButton")->click();
    // After a No the chooser stays open, so the back button leaves it without writing anything.
    EXPECT_TRUE(chooser.isVisible());
    chooser.findChild<QPushButton*>("backButton")->click();
  });
  window.saveAction->trigger();
  EXPECT_EQ(ReadFile("old.bmp"), "BM old");
  ChooserAnswers("old.bmp");
  window.saveAction->trigger();
  EXPECT_EQ(ReadFile("old.bmp"), expected);
  EXPECT_EQ(ui.textsOf(UiCall::Ask), std::vector<QString>({"上書き保存しますか？", "上書き保存しますか？"}))
      << Describe(ui.calls).toStdString();
}

// On a high-resolution screen (ctest runs this once more with
// QT_SCALE_FACTOR=2) the canvas shows the graph drawn at the screen's pixel
// ratio, not the 96 dpi picture enlarged; the picture that is saved and
// printed keeps its size.
TEST_F(LineGraphWindowTest, ShowsTheGraphAtTheScreensPixelRatio) {
  LineGraphWindow window(ctx, batteryVoltage, &opener);
  const qreal ratio = window.devicePixelRatioF();
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  }
  EXPECT_EQ(window.image().size(), GraphImageSize());
  EXPECT_EQ(window.image(), Expected(batteryVoltage));
  // The expected picture is made at physical pixel size. With its pixel ratio set, the painter
  // works in the same logical coordinates, GraphImageSize, as the 96 dpi picture.
  QImage expected((QSizeF(GraphImageSize()) * ratio).toSize(), NewGraphImage().format());
  expected.setDevicePixelRatio(ratio);
  expected.fill(kGraphBackground);
  {
    QPainter painter(&expected);
    GraphState state;
    DrawInitialGraph(painter, GraphImageSize(), store, batteryVoltage.toStdString(), state);
  }
  const QImage shown = window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Checking the size first gives a clear failure before the image comparison runs.
  ASSERT_EQ(shown.size(), expected.size());
  EXPECT_TRUE(shown == expected.convertToFormat(QImage::Format_RGB32))
      << "the canvas does not show the graph drawn at ratio " << ratio;
}

TEST_F(LineGraphWindowTest, PrintsThePictureOnThePage) {
  // The test needs pdfimages and pdfinfo to look inside the printed PDF.
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  LineGraphWindow window(ctx, batteryVoltage, &opener);
  ui.pdfPath = PathOf("graph.pdf");
  window.printAction->trigger();
  QProcess images;
  images.start("pdfimages", {"-list", ui.pdfPath});
  ASSERT_TRUE(images.waitForFinished(20000));
  const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();  // heading, rule, one picture
  // simplified collapses the runs of spaces, so splitting on one space gives the columns page,
  // number, type, width and height.
  const QStringList fields = lines[2].simplified().split(' ');
  EXPECT_EQ(fields[0], "1");    // on page 1
  EXPECT_EQ(fields[3], "659");  // the picture at its own pixel size
  EXPECT_EQ(fields[4], "488");

  QProcess info;
  info.start("pdfinfo", {ui.pdfPath});
  ASSERT_TRUE(info.waitForFinished(20000));
  // Everything printed fits on a single page.
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
}

TEST_F(LineGraphWindowTest, BackCloses) {
  LineGraphWindow window(ctx, batteryVoltage, &opener);
  window.show();
  window.backAction->trigger();
  EXPECT_FALSE(window.isVisible());
  // Back closes the dialog with a Rejected result.
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace murelka
