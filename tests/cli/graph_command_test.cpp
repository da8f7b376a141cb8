// murelka-cli's graph command, which murelka-graph carries out: statuses,
// messages and the BMP that it writes without a display.
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/items.h"
#include "chart_fixture.h"
#include "tool_run.h"
#include "drawing/bmp_file.h"
#include "drawing/graph_drawing.h"

namespace murelka {
namespace {

using testing::ReadAll;
using testing::RunProgram;
using testing::ToolRun;

// Runs murelka-cli with the graph command put before the given arguments; the returned ToolRun
// carries the exit status and what was written to stderr.
ToolRun RunGraph(const QStringList& args) { return RunProgram(MURELKA_CLI_EXE, QStringList{"graph"} + args); }

// The ASSERT leaves only this helper when the file cannot be opened, so the calling SetUp goes on
// and the test fails later on the missing input.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Each test gets its own temporary folder, holding the inputs made in SetUp and the out.bmp path
// that every failure case checks was never written.
class GraphCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    sample_ = QString::fromStdString(testing::kSampleDump);
    out_ = dir_.filePath("out.bmp");
    const QByteArray sample = ReadAll(sample_);
    const QList<QByteArray> lines = sample.split('\n');
    QByteArray oneFrame;
    // Takes the first six lines of the sample as a one-frame dump; this needs the sample to have
    // at least six lines. Splitting on '\n' leaves any '\r' on each line, so adding '\n' back
    // keeps the sample's line endings.
    for (int i = 0; i < 6; ++i) oneFrame += lines[i] + '\n';
    WriteAll(dir_.filePath("one_frame.txt"), oneFrame);
    WriteAll(dir_.filePath("empty.txt"), "");
    QByteArray swapped = sample;  // both half-frames of frame 0 open with an even byte
    swapped.replace("D5 02 00 0A", "D4 02 00 0A");
    WriteAll(dir_.filePath("rejected.txt"), swapped);
    // Two MiB of '0' characters; the case table expects status 2 and the file name in the message
    // for it.
    WriteAll(dir_.filePath("huge.txt"), QByteArray(2 * 1024 * 1024, '0'));
  }
  QTemporaryDir dir_;
  QString sample_, out_;
};

TEST_F(GraphCommand, FailuresGiveTheirStatusAndMessageAndWriteNothing) {
  const std::string usage = "\n       murelka-cli graph  DUMP --item NAME -o FILE\n";
  const std::string names =
      "SunAmp BatAmp BatAVol BatBVol BusVol Vol5 Vol_5 Vol10 AnalWatt DegiWatt BatTemp KouTemp1 "
      "KouTemp2 KouTemp3 KouTemp4 SunTemp1 SunTemp2 SunTemp3 DegiTemp Spin SunAngle";
  // One command line, the exit status it must give, and text that must each appear somewhere in
  // stderr; the order of these texts is not checked.
  struct Case {
    QStringList args;
    int status;
    std::vector<std::string> said;
  };
  const QString missing = dir_.filePath("missing.txt");
  // Statuses by cause: 1 for a bad command line, 2 for input that cannot be read (missing, too
  // large or a folder), 3 for a dump the analysis rejects, 4 for fewer than two frames, 5 for an
  // output that cannot be written.
  const std::vector<Case> cases = {
      {{}, 1, {usage}},
      {{sample_, "--item", "SunAmp"}, 1, {"-o", usage}},
      {{sample_, "-o", out_}, 1, {"--item", usage}},
      {{sample_, sample_, "--item", "SunAmp", "-o", out_}, 1, {usage}},
      {{sample_, "--item", "SunAmp", "-o", out_, "--utf8"}, 1, {"--utf8", usage}},
      {{sample_, "--item", "SunAmp", "--item", "Spin", "-o", out_}, 1, {usage}},
      {{sample_, "--item", "Nope", "-o", out_}, 1, {"Nope", names, usage}},
      // The battery cell temperature is BatTemp, as on the bar chart window.
      {{sample_, "--item", "ButTemp", "-o", out_}, 1, {"ButTemp", names}},
      {{missing, "--item", "SunAmp", "-o", out_}, 2, {missing.toStdString()}},
      {{dir_.filePath("huge.txt"), "--item", "SunAmp", "-o", out_}, 2, {"huge.txt"}},
      {{dir_.path(), "--item", "SunAmp", "-o", out_}, 2, {dir_.path().toStdString()}},
      {{dir_.filePath("rejected.txt"), "--item", "SunAmp", "-o", out_}, 3, {"データが正しくありません｡"}},
      {{dir_.filePath("one_frame.txt"), "--item", "SunAmp", "-o", out_},
       4,
       {"データ数が２個以上のファイルを選択して下さい。"}},
      {{dir_.filePath("empty.txt"), "--item", "SunAmp", "-o", out_},
       4,
       {"データ数が２個以上のファイルを選択して下さい。"}},
      {{sample_, "--item", "SunAmp", "-o", dir_.filePath("no/such/folder.bmp")}, 5, {"no/such/folder.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ToolRun run = RunGraph(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& text : c.said) EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
    // Checked after every case: no failure may leave even a partial picture at out_.
    EXPECT_FALSE(QFile::exists(out_));
  }
  // The helper itself reads the same command line and draws pictures only.
  const ToolRun direct = RunProgram(MURELKA_GRAPH_EXE, {"report", sample_});
  EXPECT_EQ(direct.status, 1);
  EXPECT_NE(direct.err.find(usage), std::string::npos) << direct.err;
}

TEST_F(GraphCommand, WritesTheFirstDrawingOfTheItemAsBmpOrAsPngForAPngName) {
  TelemetryStore store;
  testing::Analyse(store, testing::kSampleDump);
  // A file already sits at out_, so each run must replace it, not append to it or leave it in
  // place.
  WriteAll(out_, "an older picture");
  for (const char* name : {"SunAmp", "BatAmp", "BatTemp", "Vol_5", "Spin", "SunAngle"}) {
    SCOPED_TRACE(name);
    const ToolRun run = RunGraph({sample_, "--item", name, "-o", out_});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The expected picture is drawn in this process from the same sample analysed into a local
    // store, then encoded as 24-bit BMP and compared byte for byte.
    const QImage expected = InitialGraphImage(store, FindItemByName(name)->title);
    EXPECT_EQ(ReadAll(out_), QByteArray::fromStdString(EncodeBmp24(expected)));
  }
  // A name ending in .png gets the same drawing as PNG.
  const QString png = dir_.filePath("graph.PNG");
  ASSERT_EQ(RunGraph({sample_, "--item", "BatTemp", "-o", png}).status, 0);
  const QByteArray bytes = ReadAll(png);
  // The eight-byte PNG signature shows the .PNG ending was recognised even in capitals.
  EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n")) << bytes.left(8).toHex().toStdString();
  EXPECT_EQ(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32),
            InitialGraphImage(store, FindItemByName("BatTemp")->title));
  // A name ending in .svg gets the drawing as SVG: its texts and its red markers.
  const QString svg = dir_.filePath("graph.svg");
  ASSERT_EQ(RunGraph({sample_, "--item", "BatTemp", "-o", svg}).status, 0);
  const testing::SvgContent content = testing::ReadSvg(ReadAll(svg));
  EXPECT_EQ(content.viewBox, "0 0 659 488");
  const QString texts = content.texts.join("");  // the runs of one text follow each other
  EXPECT_TRUE(texts.contains("バッテリセル温度")) << texts.toStdString();
  EXPECT_TRUE(texts.contains("縦軸：最大値に対する比率")) << texts.toStdString();
  EXPECT_EQ(content.redCircles.size(), 2u);  // the sample's two frames
  // Options may come in any order.
  const QString other = dir_.filePath("other");
  // The output name has no extension, so the picture is written as BMP, whose files begin with the
  // bytes BM.
  EXPECT_EQ(RunGraph({"-o", other, "--item", "Spin", sample_}).status, 0);
  EXPECT_EQ(ReadAll(other).left(2), "BM");
}

}  // namespace
}  // namespace murelka
