// The trend of one item across many dumps: its scales, the summary of a dump,
// and the pictures that murelka-cli trend writes (probed pixel by pixel, the
// SVG parsed).
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "analysis/items.h"
#include "chart_fixture.h"
#include "tool_run.h"
#include "drawing/trend_drawing.h"
#include "analysis/trend_scale.h"

namespace murelka {
namespace {

// Seconds in one day; every time in these tests is built as kDecember1 plus whole days or hours.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kDecember1 = 1796083200;  // 2026-12-01T00:00:00Z

// ---- the scales

TEST(TrendScale, ValueTicksAreRoundStepsThatCoverTheValues) {
  // Each case is a data range and the number of ticks wanted. Zero-width ranges at 0, 29.1 and
  // 32767.5 make ValueScale widen a flat range until low < high; the others cover negative,
  // zero-crossing and tiny ranges.
  const struct {
    double low, high;
    int wanted;
  } cases[] = {{19078, 25274, 9}, {-5.5, -4.3, 9},       {0, 0, 9},         {29.1, 29.1, 9}, {-98.1, 168.4, 9},
               {0.001, 0.004, 5}, {32767.5, 32767.5, 1}, {-706.4, 469.6, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    const Scale scale = ValueScale(c.low, c.high, c.wanted);
    ASSERT_GE(scale.ticks.size(), 2u);
    // Up to three ticks over the wish are allowed, since rounding low down and high up to whole
    // steps can add a tick at either end.
    EXPECT_LE(scale.ticks.size(), static_cast<std::size_t>(c.wanted) + 3);
    EXPECT_LE(scale.low, c.low);
    EXPECT_GE(scale.high, c.high);
    EXPECT_LT(scale.low, scale.high);
    // The scale's ends are exactly its outer ticks, so the range is widened to whole steps rather
    // than padded by some margin.
    EXPECT_EQ(scale.ticks.front().at, scale.low);
    EXPECT_EQ(scale.ticks.back().at, scale.high);
    const double step = scale.ticks[1].at - scale.ticks[0].at;
    // Divides the step by its power of ten to leave the mantissa. The 1e-9 keeps log10 of an exact
    // power from flooring one too low: for step 2000, floor(3.301) = 3 and the mantissa is 2.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 5) < 1e-6)
        << "step " << step;
    for (std::size_t i = 0; i < scale.ticks.size(); ++i) {
      const Tick& tick = scale.ticks[i];
      if (i > 0) {
        // Every gap must equal the first one, up to a relative 1e-6 for floating-point error.
        EXPECT_NEAR(tick.at - scale.ticks[i - 1].at, step, step * 1e-6);
      }
      // A label may round the value, but parsing it back must land within a thousandth of a step
      // of the tick.
      EXPECT_NEAR(std::stod(tick.label), tick.at, step * 1e-3) << tick.label;
      // Fails only for a label that starts with "-0" and parses to zero, such as "-0" or "-0.0".
      EXPECT_NE(tick.label.rfind("-0", 0) == 0 && std::stod(tick.label) == 0, true) << tick.label;
    }
    // One label per tick: the decimals the step needs, no more.
    for (std::size_t i = 1; i < scale.ticks.size(); ++i) EXPECT_NE(scale.ticks[i].label, scale.ticks[i - 1].label);
  }
}

// Breaks epoch seconds into UTC calendar fields with gmtime_r; any fraction is cut off by the
// cast.
std::tm Utc(double seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts;
}

TEST(TrendScale, TimeTicksFallOnRoundTimesOfTheCalendarWithDateLabels) {
  // Each case gives the first and last dump times and a pattern every label must match. Spans grow
  // from a single instant through minutes, hours and days to sixty years, and the label form
  // changes with them.
  const struct {
    std::int64_t first, last;
    const char* labelPattern;
  } cases[] = {
      {kDecember1 + 5 * 3600, kDecember1 + 5 * 3600, R"(^12-01 0[4-6]:\d\d$)"},  // one dump
      {kDecember1, kDecember1 + 20 * 60, R"(^(11-30|12-01) \d\d:\d\d$)"},
      {kDecember1, kDecember1 + 5 * 3600, R"(^12-01 \d\d:\d\d$)"},
      {kDecember1, kDecember1 + 3 * kDay, R"(^1[12]-\d\d (00|12):00$)"},
      {kDecember1, kDecember1 + 9 * kDay, R"(^2026-1[12]-\d\d$)"},
      {kDecember1 - 83 * kDay, kDecember1, R"(^2026-\d\d-\d\d$)"},
      {kDecember1 - 400 * kDay, kDecember1, R"(^202[56]-\d\d$)"},
      {kDecember1 - 60LL * 365 * kDay, kDecember1, R"(^(19[6-9]|20[0-2])\d$)"},
  };
  // Ticks asked for; the scale may hold at most one more.
  constexpr int kWanted = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.last - c.first) + " s");
    const Scale scale = TimeScale(c.first, c.last, kWanted);
    // Strict in both directions: the scale leaves room beyond the dumps even when first equals
    // last.
    EXPECT_LT(scale.low, static_cast<double>(c.first));
    EXPECT_GT(scale.high, static_cast<double>(c.last));
    ASSERT_GE(scale.ticks.size(), 2u);
    EXPECT_LE(scale.ticks.size(), static_cast<std::size_t>(kWanted) + 1);
    const QRegularExpression pattern(c.labelPattern);
    for (std::size_t i = 0; i < scale.ticks.size(); ++i) {
      const Tick& tick = scale.ticks[i];
      EXPECT_GE(tick.at, scale.low);
      EXPECT_LE(tick.at, scale.high);
      if (i > 0) {
        EXPECT_GT(tick.at, scale.ticks[i - 1].at);
        EXPECT_NE(tick.label, scale.ticks[i - 1].label);
      }
      EXPECT_TRUE(pattern.match(QString::fromStdString(tick.label)).hasMatch()) << tick.label;
      const std::tm parts = Utc(tick.at);
      // Every time tick must fall on a whole minute.
      EXPECT_EQ(parts.tm_sec, 0) << tick.label;
      // Ticks a day or more apart fall on midnight; months on their first day.
      if (scale.ticks[1].at - scale.ticks[0].at >= kDay) {
        EXPECT_EQ(parts.tm_hour * 60 + parts.tm_min, 0) << tick.label;
      }
      // Labels of seven characters or fewer are the year-month and year-only forms, and those
      // ticks must fall on the first day of a month.
      if (tick.label.size() <= 7) {
        EXPECT_EQ(parts.tm_mday, 1) << tick.label;
      }
    }
  }
  // Weekly ticks begin on Mondays.
  const Scale weeks = TimeScale(kDecember1 - 40 * kDay, kDecember1, kWanted);
  ASSERT_GE(weeks.ticks.size(), 2u);
  // A 40-day span must choose a step of exactly one week. The test stops here otherwise, because
  // the Monday check below would mean nothing.
  ASSERT_EQ(weeks.ticks[1].at - weeks.ticks[0].at, 7.0 * kDay);
  // In the C calendar, tm_wday 1 is Monday.
  for (const Tick& tick : weeks.ticks) EXPECT_EQ(Utc(tick.at).tm_wday, 1) << tick.label;
}

// ---- one dump summed up

TEST(TrendScale, ADumpIsSummedUpByItsFramesAndASunAngleOnlyWhereTheSunWasSeen) {
  TelemetryStore store;
  testing::Analyse(store, testing::kTwentyFrameDump);
  const ItemInfo& spin = *FindItemByName("Spin");
  TrendPoint point;
  // SummariseItem fills the point from the analysed store and stamps it with the given time, here
  // 1234. The true result means at least one frame gave a usable value.
  ASSERT_TRUE(SummariseItem(store, spin, 1234, point));
  // The spin period reads 25274.0 ms in the odd frames and 19078.0 ms in the even ones.
  EXPECT_EQ(point.time, 1234);
  // values counts the frames that gave a number, all twenty here.
  EXPECT_EQ(point.values, 20);
  EXPECT_DOUBLE_EQ(point.low, 19078.0);
  EXPECT_DOUBLE_EQ(point.high, 25274.0);
  EXPECT_DOUBLE_EQ(point.mean, (25274.0 + 19078.0) / 2);

  const ItemInfo& sun = *FindItemByName("SunAngle");
  ASSERT_TRUE(SummariseItem(store, sun, 0, point));
  EXPECT_EQ(point.values, 20);
  EXPECT_DOUBLE_EQ(point.low, 19.5);
  EXPECT_DOUBLE_EQ(point.high, 86.5);
  // No sun in the sensor's view: the cell holds the bit pattern, which is no angle.
  store.SunData[0] = "0       ";
  store.SunData[1] = "10000000";
  ASSERT_TRUE(SummariseItem(store, sun, 0, point));
  EXPECT_EQ(point.values, 18);
  EXPECT_DOUBLE_EQ(point.high, 86.5);
  // With every frame blanked, no value is left and SummariseItem reports no point.
  for (int f = 2; f < kMaxFrames; ++f) store.SunData[f] = "0       ";
  EXPECT_FALSE(SummariseItem(store, sun, 0, point));

  // A CW copy: a garbled value is left out, an item it lacks gives no point.
  testing::Analyse(store, testing::kCwCopy);
  ASSERT_TRUE(SummariseItem(store, *FindItemByName("KouTemp1"), 0, point));
  // Only two values remain: the garbled frame is skipped, not counted as zero.
  EXPECT_EQ(point.values, 2);
  EXPECT_DOUBLE_EQ(point.low, 24.4);
  EXPECT_FALSE(SummariseItem(store, *FindItemByName("Vol5"), 0, point));
  // The spin period is absent from the CW copy, so the item yields no point.
  EXPECT_FALSE(SummariseItem(store, spin, 0, point));
}

TEST(TrendDrawing, TimeLabelsStayInsideThePicture) {
  // Dumps of one time: the scale's last tick stands at the plot's right edge.
  TrendChart chart;
  chart.title = "bus";
  chart.unit = "V";
  // Three points share one time, so the time span is zero and TimeScale alone must supply the
  // width.
  for (int i = 0; i < 3; ++i) chart.points.push_back({kDecember1, 14.0 + i, 15.0 + i, 16.0 + i, 1});
  const QImage image = TrendImage(chart);
  // A layout rebuilt from the same chart and image size gives the positions TrendImage used, so
  // pixels can be predicted.
  const TrendLayout layout(chart, image.size());
  // The last time tick must lie within the 40 rightmost columns, which puts its label at risk of
  // clipping.
  ASSERT_GT(layout.X(layout.Times().ticks.back().at), image.width() - 40);
  // No ink in the last columns of the label row: the label is not cut off by the edge.
  const int top = static_cast<int>(layout.Plot().bottom()) + 8;
  for (int y = top; y < top + 16 && y < image.height(); ++y)
    for (int x = image.width() - 2; x < image.width(); ++x) EXPECT_GT(qGray(image.pixel(x, y)), 200) << x << "," << y;
}

// ---- the pictures of murelka-cli trend

using testing::ReadAll;
using testing::ToolRun;

// Runs the built murelka-cli with these arguments and returns its exit status and error output.
ToolRun RunCli(const QStringList& args) { return testing::RunProgram(MURELKA_CLI_EXE, args); }

// A red blob of the picture: its centre.
struct Blob {
  // Centre in image coordinates, where pixel (x, y) covers [x, x+1), so a single pixel's centre is
  // x + 0.5.
  double x, y;
};

// The mean points: the red blobs inside the plot (the legend's is above it).
std::vector<Blob> RedBlobs(const QImage& image, const QRectF& plot) {
  // Blob index of each pixel, with -1 for unvisited. An explicit stack drives the flood fill, so a
  // large blob cannot overflow the call stack.
  std::vector<std::vector<int>> label(image.height(), std::vector<int>(image.width(), -1));
  // Strong red with low green and blue. Faint anti-aliased edges, the grey grid and the range bars
  // do not pass.
  auto red = [&](int x, int y) {
    const QRgb p = image.pixel(x, y);
    return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90;
  };
  std::vector<Blob> blobs;
  // Seeds come only from inside the plot, but the fill is bounded by the image, so a blob crossing
  // the plot's edge is measured whole.
  for (int y = static_cast<int>(plot.top()); y < plot.bottom(); ++y)
    for (int x = static_cast<int>(plot.left()); x < plot.right(); ++x) {
      if (!red(x, y) || label[y][x] >= 0) continue;
      double sx = 0, sy = 0;
      int n = 0;
      std::vector<std::pair<int, int>> todo{{x, y}};
      label[y][x] = static_cast<int>(blobs.size());
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        sx += px, sy += py, ++n;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int qx = px + dx, qy = py + dy;
          if (qx < 0 || qy < 0 || qx >= image.width() || qy >= image.height()) continue;
          if (label[qy][qx] >= 0 || !red(qx, qy)) continue;
          label[qy][qx] = label[y][x];
          todo.push_back({qx, qy});
        }
      }
      // The centre is the mean pixel position plus half a pixel, matching the coordinates that
      // TrendLayout::At returns.
      blobs.push_back({sx / n + 0.5, sy / n + 0.5});
    }
  // Sorted by x, so the i-th blob pairs with the i-th point in time order.
  std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.x < b.x; });
  return blobs;
}

// Each channel must be within the tolerance; a tolerance of 0 asks for an exact match.
bool Near(QRgb pixel, const QColor& colour, int tolerance = 40) {
  return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
         std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

class TrendCommand : public ::testing::Test {
 protected:
  // Dumps of the first 1, 2 and 3 frames of the twenty-frame dump, modified on
  // 1, 2 and 4 December: spin period means 25274, 22176 and 23208.67 ms, the
  // ranges one value, 19078..25274 and 19078..25274.
  void SetUp() override {
    // Each frame of the dump takes six lines, so the first 6 × n lines form an n-frame dump.
    const QList<QByteArray> lines = ReadAll(QString::fromStdString(testing::kTwentyFrameDump)).split('\n');
    const int frames[] = {1, 2, 3};
    const std::int64_t days[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
      QByteArray text;
      for (int l = 0; l < 6 * frames[i]; ++l) text += lines[l] + '\n';
      const QString path = dir_.filePath(QStringLiteral("pass%1.txt").arg(i + 1));
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(text);
      file.close();
      // The hand-made points below use this same time. Blobs can only land where predicted if the
      // tool dates each dump by the file's modification time.
      SetModified(path, kDecember1 + days[i] * kDay + 6 * 3600);
      dumps_ << path;
      // Values are placeholders, filled in below; the last field is the frame count.
      chart_.points.push_back({kDecember1 + days[i] * kDay + 6 * 3600, 0, 0, 0, frames[i]});
    }
    chart_.points[0].low = chart_.points[0].mean = chart_.points[0].high = 25274;
    chart_.points[1] = {chart_.points[1].time, 19078, 22176, 25274, 2};
    // Two frames at 25274 and one at 19078 give the mean (50548 + 19078) / 3 = 23208.67.
    chart_.points[2] = {chart_.points[2].time, 19078, (2 * 25274.0 + 19078) / 3, 25274, 3};
    chart_.title = "スピン周期";
    chart_.unit = FindItemByName("Spin")->unit;
  }
  static void SetModified(const QString& path, std::int64_t seconds) {
    const utimbuf times{static_cast<std::time_t>(seconds), static_cast<std::time_t>(seconds)};
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
  }
  // Builds "trend --item ITEM dumps... -o OUTPUT"; the item defaults to the spin period.
  ToolRun Trend(const QStringList& dumps, const QString& output, const char* item = "Spin") {
    return RunCli(QStringList{"trend", "--item", item} + dumps + QStringList{"-o", output});
  }
  QTemporaryDir dir_;
  QStringList dumps_;
  TrendChart chart_;  // what the three dumps hold, worked out by hand
};

TEST_F(TrendCommand, PointsAndBarsStandWhereTheTimesAndValuesPutThem) {
  const QString png = dir_.filePath("trend.png");
  const ToolRun run = Trend(dumps_, png);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const QByteArray bytes = ReadAll(png);
  ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
  const QImage image = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
  // The tool always draws at 960 × 600 here, and the layout below is computed for that size.
  ASSERT_EQ(image.size(), QSize(960, 600));

  const TrendLayout layout(chart_, image.size());
  const std::vector<Blob> blobs = RedBlobs(image, layout.Plot());
  ASSERT_EQ(blobs.size(), 3u);
  // Along x as the times lie (1 and 3 days after the first), along y as the means
  // (the greater value higher up).
  EXPECT_NEAR((blobs[1].x - blobs[0].x) / (blobs[2].x - blobs[0].x), 1.0 / 3, 0.01);
  // The y-ratio is (22176 − 25274) / (23208.67 − 25274) = −3098 / −2065.33 ≈ 1.5; the second mean
  // lies lowest.
  EXPECT_NEAR((blobs[1].y - blobs[0].y) / (blobs[2].y - blobs[0].y), (22176 - 25274) / (23208.67 - 25274), 0.02);
  // Image y grows downward: the largest mean, 25274, has the smallest y, and the smallest mean,
  // 22176, the largest.
  EXPECT_LT(blobs[0].y, blobs[2].y);
  EXPECT_LT(blobs[2].y, blobs[1].y);
  for (std::size_t i = 0; i < 3; ++i) {
    const QPointF at = layout.At(static_cast<double>(chart_.points[i].time), chart_.points[i].mean);
    EXPECT_NEAR(blobs[i].x, at.x(), 1.0) << "dump " << i;
    EXPECT_NEAR(blobs[i].y, at.y(), 1.0) << "dump " << i;
  }
  // The value ticks' grid lines are where their values put them, and the
  // labelled ticks take in every value.
  const int gridColumn = static_cast<int>(layout.Plot().right()) - 3;
  const Scale& values = layout.Values();
  EXPECT_LE(values.ticks.front().at, 19078);
  EXPECT_GE(values.ticks.back().at, 25274);
  for (const Tick& tick : values.ticks) {
    const int row = static_cast<int>(std::round(layout.Y(tick.at)));
    // A tick within a pixel of the top or bottom coincides with the plot border, not a grid line.
    if (row <= layout.Plot().top() + 1 || row >= layout.Plot().bottom() - 1) continue;  // on the border
    EXPECT_TRUE(Near(image.pixel(gridColumn, row), QColor(225, 225, 225), 8)) << tick.label;
    // Pure white three rows above shows the grid line is thin and not a band.
    EXPECT_TRUE(Near(image.pixel(gridColumn, row - 3), Qt::white, 0)) << tick.label;
  }
  // The range bars: from 19078 to 25274 at the second and third dump, none at the first.
  for (std::size_t i = 0; i < 3; ++i) {
    const int x = static_cast<int>(std::floor(layout.X(static_cast<double>(chart_.points[i].time))));
    // Probes 60 above the minimum, 60 below the maximum, and halfway between minimum and mean. The
    // first dump holds one value, so it has no bar and all three probes must miss.
    for (const double value : {19078.0 + 60, 25274.0 - 60, (19078.0 + 22176) / 2}) {
      const QRgb pixel = image.pixel(x, static_cast<int>(std::round(layout.Y(value))));
      EXPECT_EQ(Near(pixel, kTrendRangeColour, 60), i > 0) << "dump " << i << " at " << value;
    }
  }
  // A bound on the encoded PNG size: line art with flat colour compresses far below the raw pixel
  // data.
  EXPECT_LT(bytes.size(), 60000) << "a drawing of lines compresses well";
}

TEST_F(TrendCommand, SvgAndBmpByTheNameHoldTheSameDrawing) {
  // The upper-case ".SVG" checks that the extension is matched without regard to case. The
  // ".picture" name must fall back to PNG.
  const QString png = dir_.filePath("trend.png"), svg = dir_.filePath("trend.SVG"), bmp = dir_.filePath("trend.bmp"),
                other = dir_.filePath("trend.picture");
  for (const QString& name : {png, svg, bmp, other}) ASSERT_EQ(Trend(dumps_, name).status, 0) << name.toStdString();
  const QImage image = QImage::fromData(ReadAll(png), "PNG").convertToFormat(QImage::Format_RGB32);
  const TrendLayout layout(chart_, image.size());
  const std::vector<Blob> blobs = RedBlobs(image, layout.Plot());

  // ReadSvg collects the title, the viewBox, all text runs and the centres of red circles.
  const testing::SvgContent content = testing::ReadSvg(ReadAll(svg));
  std::vector<Blob> circles;
  for (const QPointF& centre : content.redCircles) circles.push_back({centre.x(), centre.y()});
  std::sort(circles.begin(), circles.end(), [](const Blob& a, const Blob& b) { return a.x < b.x; });
  EXPECT_EQ(content.title, "スピン周期");
  EXPECT_EQ(content.viewBox, "0 0 960 600");
  const QString allText = content.texts.join('|');
  const std::string unit = "[" + std::string(FindItemByName("Spin")->unit) + "]";
  for (const std::string& text : {unit, std::string("12-02 00:00"), std::string("12-04 00:00"), std::string("UTC"),
                                  std::string("26000"), std::string("18000")})
    EXPECT_TRUE(allText.contains(QString::fromStdString(text))) << text << " in " << allText.toStdString();
  // The legend's point stands above the plot; the others are the dumps'.
  circles.erase(
      std::remove_if(circles.begin(), circles.end(), [&](const Blob& c) { return c.y < layout.Plot().top(); }),
      circles.end());
  // After the legend circle is removed, the SVG circles pair by x order with the raster blobs.
  ASSERT_EQ(circles.size(), blobs.size());
  for (std::size_t i = 0; i < circles.size(); ++i) {
    EXPECT_NEAR(circles[i].x, blobs[i].x, 1.0);
    EXPECT_NEAR(circles[i].y, blobs[i].y, 1.0);
  }

  const QByteArray bmpBytes = ReadAll(bmp);
  EXPECT_TRUE(bmpBytes.startsWith("BM"));
  // 54 header bytes plus 2880 bytes per row; 2880 is already a multiple of 4, so there is no row
  // padding.
  EXPECT_EQ(bmpBytes.size(), 54 + 960 * 3 * 600);
  // The BMP must hold exactly the PNG's pixels.
  EXPECT_EQ(QImage::fromData(bmpBytes, "BMP").convertToFormat(QImage::Format_RGB32), image);
  EXPECT_EQ(ReadAll(other), ReadAll(png)) << "PNG for any other name";
}

TEST_F(TrendCommand, DumpsThatCannotBeUsedAreNamedAndLeftOut) {
  const QString missing = dir_.filePath("missing.txt"), rejected = dir_.filePath("rejected.txt"),
                empty = dir_.filePath("empty.txt");
  {
    QFile file(rejected);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // CRLF text with no frames, which the reader rejects.
    file.write("Dear friend,\r\nthis is a letter, not a dump.\r\n");
    // Opening for writing creates a zero-length file; both files close as the scope ends.
    QFile blank(empty);
    ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
  }
  const QString out = dir_.filePath("trend.png");
  // Good dumps first and last with three unusable ones between, so processing must go on past each
  // failure.
  const ToolRun run = Trend({dumps_[0], missing, rejected, empty, dumps_[2]}, out);
  EXPECT_EQ(run.status, 4) << run.err;  // the worst: a dump without a frame
  const std::string expected = "murelka-cli: " + missing.toStdString() +
                               ": ファイルを読み込めません (No such file or directory)\n"
                               "murelka-cli: " +
                               rejected.toStdString() +
                               ": データが正しくありません｡\n"
                               "murelka-cli: " +
                               empty.toStdString() + ": 解析できるデータがありません。\n";
  // The lines that name the dumps (the reader's findings on the letter come between).
  std::string named;
  // Only lines that start with the program prefix are kept; the reader's other messages between
  // them are dropped.
  for (const QString& said : QString::fromStdString(run.err).split('\n', Qt::SkipEmptyParts))
    if (said.startsWith("murelka-cli: ")) named += said.toStdString() + "\n";
  EXPECT_EQ(named, expected);
  const QImage image = QImage::fromData(ReadAll(out), "PNG");
  ASSERT_FALSE(image.isNull());
  TrendChart two = chart_;
  // Expected layout for the two usable dumps: the chart without the 2-frame dump.
  two.points.erase(two.points.begin() + 1);
  EXPECT_EQ(RedBlobs(image.convertToFormat(QImage::Format_RGB32), TrendLayout(two, image.size()).Plot()).size(), 2u);

  // Nothing to draw: nothing written, the worst status.
  const QString none = dir_.filePath("none.png");
  // No usable dump gives status 3, and no output file is created.
  EXPECT_EQ(Trend({missing, rejected}, none).status, 3);
  EXPECT_FALSE(QFile::exists(none));
  // A folder in the way of the picture.
  EXPECT_EQ(Trend(dumps_, dir_.filePath("no/such/folder.png")).status, 5);

  struct Case {
    QStringList args;
    const char* said;
  };
  // Each bad command line is paired with a fragment that must appear in the error output; all of
  // them exit with status 1.
  const std::vector<Case> usage = {
      {{"trend", "--item", "Spin", dumps_[0]}, "-o FILE is missing"},
      {{"trend", dumps_[0], "-o", out}, "--item NAME is missing"},
      {{"trend", "--item", "Nope", dumps_[0], "-o", out}, "valid names: SunAmp"},
      {{"trend", "--item", "Spin", "-o", out}, "the dump file is missing"},
      {{"trend", "--item", "Spin", dumps_[0], "-o", out, "--utf8"}, "unknown option '--utf8'"},
      {{"trend", "--item", "Spin", dumps_[0], dumps_[1], "-o", dumps_[1]}, "the output would replace this dump"},
  };
  for (const Case& c : usage) {
    const ToolRun bad = RunCli(c.args);
    EXPECT_EQ(bad.status, 1) << c.said;
    EXPECT_NE(bad.err.find(c.said), std::string::npos) << bad.err;
  }
  // The refused run must leave the dump named as output untouched.
  EXPECT_TRUE(ReadAll(dumps_[1]).startsWith("9C 03")) << "the dump is still a dump";
}

}  // namespace
}  // namespace murelka
