// The line graph as pixels: where the frame, the markers and the texts land in
// the 659 x 488 image, computed here from the user coordinates of the drawing
// (x from -0.1 N to 1.1 N left to right, y from 1.1 at the top to -0.2 at the
// bottom). Texts are checked by their presence in a region only: the fonts of
// one machine are not those of another.
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/items.h"
#include "analysis/textcell.h"
#include "chart_fixture.h"
#include "drawing/graph_drawing.h"

namespace murelka {
namespace {

using testing::Analyse;
using testing::kCwCopy;
using testing::kSampleDump;
using testing::kTwentyFrameDump;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

// The pixel geometry of a graph with last frame n, worked out from the coordinate window.
// An item with values of both signs has y from 1.1 down to -1.3.
struct Geometry {
  int n;
  double bottom = -0.2;
  double PX(double x) const { return (x + 0.1 * n) * 659 / (1.2 * n); }
  double PY(double y) const { return (1.1 - y) * 488 / (1.1 - bottom); }
  int Col(double x) const { return static_cast<int>(std::lround(PX(x))); }
  int Row(double y) const { return static_cast<int>(std::lround(PY(y))); }
  double Radius() const { return PX(0.01 * n) - PX(0); }
};

// The ten levels, by the same repeated subtraction that the drawing uses.
std::vector<double> Levels() {
  std::vector<double> levels;
  for (double v = 1; v >= 0.1; v -= 0.1) levels.push_back(v);
  return levels;
}

bool AnyPixel(const QImage& image, QRect region, bool (*test)(QRgb)) {
  region = region.intersected(image.rect());
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (test(image.pixel(x, y))) return true;
  return false;
}
bool IsDark(QRgb p) { return qGray(p) < 128; }
bool IsNotWhite(QRgb p) { return p != kWhite; }
bool IsRed(QRgb p) { return p == kRed; }

class GraphDrawing : public ::testing::Test {
 protected:
  // The picture that the window shows right after opening on `title`.
  QImage Initial(const TelemetryStore& store, std::string_view title) { return InitialGraphImage(store, title); }
  QImage FrameOnly(const TelemetryStore& store) { return Initial(store, ""); }

  double Ratio(const TelemetryStore& store, const ItemInfo& item, int f) {
    return NumericValue(ItemValueText(store, item, f)) / NumericValue(store.ItemMax[item.k]);
  }

  TelemetryStore sample_, twenty_;
  void SetUp() override {
    Analyse(sample_, kSampleDump);
    Analyse(twenty_, kTwentyFrameDump);
    ASSERT_EQ(sample_.LastFrame, 1);
    ASSERT_EQ(twenty_.LastFrame, 19);
  }
};

TEST_F(GraphDrawing, ImageIsTheWhiteClientAreaAt96Dpi) {
  const QImage image = NewGraphImage();
  EXPECT_EQ(image.size(), QSize(659, 488));  // 9885 x 7320 twips
  EXPECT_EQ(image.logicalDpiX(), 96);
  EXPECT_EQ(image.logicalDpiY(), 96);
  EXPECT_FALSE(AnyPixel(image, image.rect(), IsNotWhite));
}

// Values of both signs are divided by the largest magnitude and drawn on the
// axis from -1 to 1; the others by the item's maximum, from 0 to 1.
TEST_F(GraphDrawing, MarkerCentresSitAtEveryFramesRatio) {
  for (const TelemetryStore* store : {&sample_, &twenty_}) {
    for (int k : kMenuOrder) {
      const ItemInfo& item = kItems[k];
      if (NumericValue(store->ItemMax[k]) == 0) continue;
      bool positive = false, negative = false;
      double largest = 0;
      for (int f = 0; f <= store->LastFrame; ++f) {
        const double value = NumericValue(ItemValueText(*store, item, f));
        positive |= value > 0, negative |= value < 0, largest = std::max(largest, std::fabs(value));
      }
      const bool bothSigns = positive && negative;
      const Geometry g{store->LastFrame, bothSigns ? -1.3 : -0.2};
      const QImage image = Initial(*store, item.title);
      int checked = 0;
      for (int f = 0; f <= g.n; ++f) {
        const double ratio =
            bothSigns ? NumericValue(ItemValueText(*store, item, f)) / largest : Ratio(*store, item, f);
        const double cx = g.PX(f), cy = g.PY(ratio);
        if (bothSigns) {
          EXPECT_TRUE(cy >= 3 && cy <= 484) << item.barChartName << " frame " << f << ": inside";
        }
        if (cx < 3 || cx > 655 || cy < 3 || cy > 484) continue;  // cut off at the edge
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx)
            ASSERT_EQ(image.pixel(std::floor(cx) + dx, std::floor(cy) + dy), kRed)
                << item.barChartName << " frame " << f << " of " << g.n + 1 << " offset " << dx << "," << dy;
        ++checked;
      }
      if (k == 2) {
        EXPECT_EQ(checked, g.n + 1);  // the solar cell current stays inside
      }
    }
  }
}

// How far the red of a marker reaches from its centre along a row (dx = +-1)
// or a column (dy = +-1), from the coverage of the anti-aliased edge pixels
// (red over white keeps 255 - 255 * coverage in green).
double RedReach(const QImage& image, QPointF centre, int dx, int dy) {
  // Pixel (x, y) covers [x, x + 1) x [y, y + 1) of the image's coordinates.
  const int x0 = std::floor(centre.x()), y0 = std::floor(centre.y());
  const double along = dx != 0 ? centre.x() : centre.y();
  double reach = dx + dy > 0 ? (dx != 0 ? x0 : y0) + 1 - along : along - (dx != 0 ? x0 : y0);
  for (int step = 1; step < 20; ++step) {
    const QRgb p = image.pixel(x0 + step * dx, y0 + step * dy);
    if (qRed(p) != 255 || qBlue(p) != qGreen(p)) break;  // not red over white
    const double coverage = (255 - qGreen(p)) / 255.0;
    if (coverage == 0) break;
    reach += coverage;
  }
  return reach;
}

TEST_F(GraphDrawing, MarkersAreRoundWithTheSameScreenSizeForAnyFrameCount) {
  // The first and the last marker of a line that rises gently between two
  // levels: nothing but the marker lies beside them on the free side, nor
  // straight above or below.
  const ItemInfo& item = kItems[2];
  for (TelemetryStore store : {sample_, twenty_}) {
    const Geometry g{store.LastFrame};
    store.ItemMax[2] = "   100.0";
    for (int f = 0; f <= g.n; ++f)
      store.valueCells[6 * f + item.frameRow][item.column] = RightJustify(std::to_string(65 + f) + ".0");
    const QImage image = Initial(store, item.title);
    const double r = g.Radius();
    EXPECT_NEAR(r, 659.0 / 120, 1e-9);
    for (int f : {0, g.n}) {
      SCOPED_TRACE(::testing::Message() << "frame " << f << " of " << g.n + 1);
      const QPointF centre(g.PX(f), g.PY(Ratio(store, item, f)));
      // The chord through the middle of the centre's pixel row (or column).
      auto chord = [&](double offset) { return std::sqrt(r * r - offset * offset); };
      const double rowOffset = std::floor(centre.y()) + 0.5 - centre.y();
      const double columnOffset = std::floor(centre.x()) + 0.5 - centre.x();
      EXPECT_NEAR(RedReach(image, centre, f == 0 ? -1 : 1, 0), chord(rowOffset), 0.25);
      if (g.n == 1) {
        EXPECT_NEAR(RedReach(image, centre, 0, -1), chord(columnOffset), 0.25);
        EXPECT_NEAR(RedReach(image, centre, 0, 1), chord(columnOffset), 0.25);
      }
    }
  }
}

TEST_F(GraphDrawing, TenLevelTicksOnBothSidesAndNothingAcross) {
  for (const TelemetryStore* store : {&sample_, &twenty_}) {
    const Geometry g{store->LastFrame};
    const QImage image = FrameOnly(*store);
    for (double x : {-0.01 * g.n, 1.01 * g.n}) {
      const int col = g.Col(x);
      std::vector<int> tickRows;
      for (int y = 1; y < g.Row(0) - 1; ++y)
        if (image.pixel(col, y) == kBlack && image.pixel(col, y - 1) != kBlack) tickRows.push_back(y);
      std::vector<int> expected;
      for (double v : Levels()) expected.push_back(g.Row(v));
      EXPECT_EQ(tickRows, expected) << "ticks at x = " << x << " with N = " << g.n;
      for (int row : expected) {
        EXPECT_EQ(image.pixel(col, row + 1), kWhite);
        EXPECT_EQ(image.pixel(col, row - 1), kWhite);
      }
    }
    // Ticks run from -0.02 N to 0 and from N to 1.02 N: nothing beyond them.
    const int level = g.Row(0.5);
    EXPECT_EQ(image.pixel(g.Col(-0.02 * g.n) + 1, level), kBlack);
    EXPECT_EQ(image.pixel(g.Col(-0.02 * g.n) - 2, level), kWhite);
    EXPECT_EQ(image.pixel(g.Col(1.02 * g.n) - 1, level), kBlack);
    EXPECT_EQ(image.pixel(g.Col(1.02 * g.n) + 2, level), kWhite);
    // No level lines, no vertical axes, no border: the plot area is white.
    EXPECT_FALSE(AnyPixel(image, QRect(QPoint(g.Col(0) + 2, 0), QPoint(g.Col(g.n) - 2, g.Row(0.04) - 2)), IsNotWhite))
        << "N = " << g.n;
  }
}

TEST_F(GraphDrawing, AxisAndFrameTicks) {
  for (const TelemetryStore* store : {&sample_, &twenty_}) {
    const Geometry g{store->LastFrame};
    const QImage image = FrameOnly(*store);
    const int axis = g.Row(0);
    for (int f = 0; f <= g.n; ++f) {
      SCOPED_TRACE(::testing::Message() << "frame " << f << " of " << g.n + 1);
      const int col = g.Col(f);
      for (int y = g.Row(0.04); y <= axis; ++y) EXPECT_EQ(image.pixel(col, y), kBlack) << y;
      EXPECT_EQ(image.pixel(col, g.Row(0.04) - 1), kWhite);
      const int mid = g.Row(0.02);
      EXPECT_EQ(image.pixel(col - 1, mid), kWhite);
      EXPECT_EQ(image.pixel(col + 1, mid), kWhite);
      if (f < g.n) {
        const int between = g.Col(f + 0.5);
        EXPECT_EQ(image.pixel(between, axis), kBlack);
        EXPECT_EQ(image.pixel(between, axis - 1), kWhite);
        EXPECT_EQ(image.pixel(between, axis + 1), kWhite);
      }
    }
    // The axis runs from x = 0 to x = N.
    EXPECT_EQ(image.pixel(g.Col(0) - 2, axis), kWhite);
    EXPECT_EQ(image.pixel(g.Col(g.n) + 2, axis), kWhite);
  }
}

TEST_F(GraphDrawing, AwayFromThePolylineEverythingIsWhite) {
  for (const TelemetryStore* store : {&sample_, &twenty_}) {
    const Geometry g{store->LastFrame};
    for (int k : {2, 4, 8, 0}) {
      const ItemInfo& item = kItems[k];
      const QImage image = Initial(*store, item.title);
      std::vector<QPointF> points;
      for (int f = 0; f <= g.n; ++f) points.emplace_back(g.PX(f), g.PY(Ratio(*store, item, f)));
      auto nearLine = [&](double x, double y) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
          const QPointF a = points[i], b = points[i + 1];
          const double dx = b.x() - a.x(), dy = b.y() - a.y();
          double t = ((x - a.x()) * dx + (y - a.y()) * dy) / (dx * dx + dy * dy);
          t = std::clamp(t, 0.0, 1.0);
          if (std::hypot(x - a.x() - t * dx, y - a.y() - t * dy) < 8) return true;
        }
        return false;
      };
      int reds = 0;
      for (int y = g.Row(1.0) - 3; y < g.Row(0.04) - 1; ++y)
        for (int x = g.Col(0) + 2; x < g.Col(g.n) - 1; ++x) {
          const QRgb p = image.pixel(x, y);
          if (p == kRed) ++reds;
          if (!nearLine(x, y)) {
            ASSERT_EQ(p, kWhite) << item.barChartName << " at " << x << "," << y;
          }
        }
      EXPECT_GT(reds, 100) << item.barChartName;
    }
  }
}

TEST_F(GraphDrawing, TextsHangFromTheirTopLeftCorners) {
  for (const TelemetryStore* store : {&sample_, &twenty_}) {
    const Geometry g{store->LastFrame};
    const QImage frame = FrameOnly(*store);
    const QImage plotted = Initial(*store, kItems[2].title);
    SCOPED_TRACE(::testing::Message() << "N = " << g.n);

    // Title: top-left corner at (0.3 N, 1.08), only when an item is plotted.
    const QRect title(QPoint(g.Col(0.3 * g.n), g.Row(1.08)), QSize(220, 20));
    EXPECT_TRUE(AnyPixel(plotted, title, IsDark));
    EXPECT_FALSE(AnyPixel(frame, title, IsNotWhite));
    EXPECT_FALSE(AnyPixel(plotted, QRect(0, 0, 659, g.Row(1.08)), IsNotWhite));
    EXPECT_FALSE(AnyPixel(plotted, QRect(QPoint(g.Col(0) + 2, g.Row(1.08)), QPoint(title.left() - 1, title.bottom())),
                          IsNotWhite));

    // Level labels: left from -0.1 N, right from 1.025 N, tops 0.02 above the level.
    for (double v : Levels()) {
      const int top = g.Row(v + 0.02);
      EXPECT_TRUE(
          AnyPixel(frame, QRect(QPoint(g.Col(-0.1 * g.n), top), QPoint(g.Col(-0.02 * g.n) - 2, top + 13)), IsDark));
      EXPECT_TRUE(AnyPixel(frame, QRect(QPoint(g.Col(1.025 * g.n), top), QSize(30, 14)), IsDark));
      EXPECT_FALSE(AnyPixel(frame, QRect(QPoint(0, top - 3), QPoint(g.Col(-0.02 * g.n) - 2, top - 1)), IsNotWhite))
          << v;
      EXPECT_FALSE(AnyPixel(frame, QRect(QPoint(g.Col(1.025 * g.n) - 1, top - 3), QPoint(658, top - 1)), IsNotWhite))
          << v;
    }

    // Frame labels hang below the axis from (f - 0.02 N, -0.02); the caption from (0.1 N, -0.1).
    const int labels = g.Row(-0.02);
    for (int f = 0; f <= g.n; ++f)
      EXPECT_TRUE(
          AnyPixel(frame, QRect(QPoint(g.Col(f - 0.02 * g.n), labels), QSize(g.Col(1) - g.Col(0) - 1, 14)), IsDark))
          << f;
    EXPECT_FALSE(AnyPixel(frame, QRect(QPoint(0, g.Row(0) + 1), QPoint(658, labels - 1)), IsNotWhite));
    const int caption = g.Row(-0.1);
    EXPECT_TRUE(AnyPixel(frame, QRect(QPoint(g.Col(0.1 * g.n), caption), QSize(330, 15)), IsDark));
    EXPECT_FALSE(AnyPixel(frame, QRect(QPoint(0, caption), QPoint(g.Col(0.1 * g.n) - 1, 487)), IsNotWhite));
  }
}

TEST_F(GraphDrawing, OnlyAnExactTitleTextPlotsAnItem) {
  const QImage frame = FrameOnly(sample_);
  // The menu caption of the battery current carries a long-vowel mark; its title does not.
  EXPECT_TRUE(AnyPixel(Initial(sample_, "バッテリ充放電電流"), frame.rect(), IsRed));
  for (std::string_view title : {"", "バッテリー充放電電流", "地磁気センサーＸ軸", "BatAmp", "太陽角 "})
    EXPECT_EQ(Initial(sample_, title), frame) << title;
}

TEST_F(GraphDrawing, RedrawClearsAndDrawsLikeTheFirstDrawing) {
  for (int k : kMenuOrder) {
    GraphState first;
    QImage opened = NewGraphImage();
    {
      QPainter painter(&opened);
      DrawInitialGraph(painter, opened.size(), twenty_, kItems[k].title, first);
    }
    // Redrawn over another item's picture, with the same label size.
    QImage redrawn = Initial(twenty_, kItems[k == 2 ? 3 : 2].title);
    GraphState state;
    {
      QPainter painter(&redrawn);
      RedrawGraph(painter, redrawn.size(), twenty_, k, state);
    }
    EXPECT_EQ(redrawn, opened) << kItems[k].barChartName;
  }
}

TEST_F(GraphDrawing, LabelsTurnTenPointAfterTheFirstTitle) {
  GraphState state;
  EXPECT_EQ(state.labelPoints, 9.75);
  QImage image = NewGraphImage();
  QPainter painter(&image);
  DrawInitialGraph(painter, image.size(), sample_, "", state);
  EXPECT_EQ(state.labelPoints, 9.75);
  DrawInitialGraph(painter, image.size(), sample_, kItems[0].title, state);
  EXPECT_EQ(state.labelPoints, 10.0);
  RedrawGraph(painter, image.size(), sample_, 1, state);
  EXPECT_EQ(state.labelPoints, 10.0);
}

TEST(GraphNumberText, BlankForTheSignNoLeadingZero) {
  std::vector<QString> levels;
  for (double v = 1; v >= 0.1; v -= 0.1) levels.push_back(GraphNumberText(v));
  EXPECT_EQ(levels,
            (std::vector<QString>{" 1 ", " .9 ", " .8 ", " .7 ", " .6 ", " .5 ", " .4 ", " .3 ", " .2 ", " .1 "}));
  EXPECT_EQ(GraphNumberText(2), " 2 ");
  EXPECT_EQ(GraphNumberText(20), " 20 ");
  EXPECT_EQ(GraphNumberText(1.25), " 1.25 ");
  EXPECT_EQ(GraphNumberText(-0.5), "-.5 ");
}

TEST_F(GraphDrawing, MaximumWithoutARatioDrawsFrameAndTitleOnly) {
  for (const char* maximum : {"     0.0", "        ", "10000000", "abc"}) {
    TelemetryStore store = sample_;
    store.ItemMax[2] = maximum;
    if (std::string_view(maximum) == "10000000") {
      // A valid maximum still plots: the control case.
      EXPECT_TRUE(AnyPixel(Initial(store, kItems[2].title), QRect(0, 0, 659, 488), IsRed));
      continue;
    }
    const Geometry g{1};
    const QImage image = Initial(store, kItems[2].title);
    EXPECT_FALSE(AnyPixel(image, image.rect(), IsRed)) << maximum;
    EXPECT_TRUE(AnyPixel(image, QRect(QPoint(g.Col(0.3), g.Row(1.08)), QSize(220, 20)), IsDark)) << maximum;
  }
}

TEST_F(GraphDrawing, NoFrameToSpanDrawsNothing) {
  for (int lastFrame : {0, -1, 20, 300}) {
    TelemetryStore store = sample_;
    store.LastFrame = static_cast<std::int16_t>(lastFrame);
    const QImage image = Initial(store, kItems[2].title);
    EXPECT_FALSE(AnyPixel(image, image.rect(), IsNotWhite)) << lastFrame;
    QImage redrawn = Initial(sample_, kItems[2].title);
    GraphState state;
    QPainter painter(&redrawn);
    RedrawGraph(painter, redrawn.size(), store, 2, state);
    painter.end();
    EXPECT_FALSE(AnyPixel(redrawn, redrawn.rect(), IsNotWhite)) << lastFrame;
  }
}

TEST_F(GraphDrawing, AValueTheFileDoesNotGiveHasNoPointAndNoSegment) {
  TelemetryStore cw;
  Analyse(cw, kCwCopy);
  const ItemInfo& item = kItems[13];  // structure temperature 1, garbled in frame 2
  ASSERT_EQ(ItemValueText(cw, item, 1), kUnknownValueCell);
  const Geometry g{2};
  const int margin = static_cast<int>(std::ceil(g.Radius())) + 3;
  const QRect between(QPoint(g.Col(0) + margin, 0), QPoint(g.Col(2) - margin, 487));
  const QImage image = Initial(cw, item.title);
  for (int f : {0, 2})
    EXPECT_EQ(image.pixel(std::floor(g.PX(f)), std::floor(g.PY(Ratio(cw, item, f)))), kRed) << "frame " << f;
  EXPECT_FALSE(AnyPixel(image, between, IsRed));
  // The control: with the value in its place, the point and both segments are drawn.
  cw.valueCells[6 + item.frameRow][item.column] = "    20.0";
  EXPECT_TRUE(AnyPixel(Initial(cw, item.title), between, IsRed));
}

// A battery current that charges (+185 mA) and discharges (-100 mA): the
// text-compared maximum is "  -100.0", which drew +185 at -1.85, off the
// picture. Both signs: divided by 185, on an axis from -1 to 1 with the 0 line
// and the levels below it labelled, the frame numbers under the -1 line.
TEST_F(GraphDrawing, AnItemOfBothSignsIsDrawnInsideOnAnAxisFromMinusOneToOne) {
  const ItemInfo& item = kItems[3];
  const struct {
    const char* name;
    const char* values[2];
    double ratios[2];
  } cases[] = {
      {"discharge then charge", {"  -100.0", "   185.0"}, {-100 / 185.0, 1}},
      {"charge then deep discharge", {"    50.0", "  -200.0"}, {0.25, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TelemetryStore store = sample_;
    store.ItemMax[item.k].clear();
    for (int f = 0; f < 2; ++f) {
      store.valueCells[6 * f + item.frameRow][item.column] = c.values[f];
      store.OfferItemMax(item.k, f, c.values[f]);
    }
    const GraphScale scale = ItemGraphScale(store, item);
    EXPECT_TRUE(scale.bothSigns);
    const Geometry g{1, -1.3};
    const QImage image = Initial(store, item.title);
    for (int f = 0; f < 2; ++f) {
      const double cx = g.PX(f), cy = g.PY(c.ratios[f]);
      ASSERT_TRUE(cy > 3 && cy < 484) << "frame " << f;
      for (int d = -2; d <= 2; ++d)
        EXPECT_EQ(image.pixel(std::floor(cx) + d, std::floor(cy) + d), kRed) << "frame " << f << " offset " << d;
    }
    // Labels left of the levels 0, -.5 and -1; the 0 line across; the frame
    // numbers under the -1 line, nothing under the 0 line between the markers.
    for (double level : {0.0, -0.5, -1.0})
      EXPECT_TRUE(AnyPixel(image, QRect(QPoint(g.Col(-0.1), g.Row(level + 0.02)), QSize(25, 12)), IsDark)) << level;
    EXPECT_EQ(image.pixel(g.Col(0.5), g.Row(0)), kBlack);
    EXPECT_EQ(image.pixel(g.Col(0.5), g.Row(-1)), kBlack);
    EXPECT_TRUE(AnyPixel(image, QRect(QPoint(g.Col(0) - 8, g.Row(-1.02)), QSize(16, 14)), IsDark));
    // A redraw gives the first drawing.
    QImage redrawn = FrameOnly(sample_);
    QPainter painter(&redrawn);
    GraphState state;
    RedrawGraph(painter, redrawn.size(), store, item.k, state);
    painter.end();
    EXPECT_EQ(redrawn, image);
  }
  // Values of one sign keep the item's maximum and the axis from 0 to 1.
  TelemetryStore negative = sample_;
  const ItemInfo& minus5 = *FindItemByName("Vol_5");
  EXPECT_FALSE(ItemGraphScale(negative, minus5).bothSigns);
  EXPECT_EQ(ItemGraphScale(negative, minus5).unit, NumericValue(negative.ItemMax[minus5.k]));
  EXPECT_LT(ItemGraphScale(negative, minus5).unit, 0);
}

TEST_F(GraphDrawing, PointsFarOutsideAreCutAtTheEdge) {
  // Frame 0 on level 1, frame 1 thousands of times higher: the segment leaves
  // through the top edge close to frame 0; nothing is clamped.
  TelemetryStore store = sample_;
  const ItemInfo& item = kItems[2];
  store.ItemMax[2] = ItemValueText(store, item, 0);
  store.valueCells[6 + item.frameRow][item.column] = "9999999.";
  const Geometry g{1};
  const QImage image = Initial(store, item.title);
  const double ratio1 = 9999999. / NumericValue(store.ItemMax[2]);
  const double x0 = g.PX(0), y0 = g.PY(1), x1 = g.PX(1), y1 = g.PY(ratio1);
  const double xAtTop = x0 + (0 - y0) / (y1 - y0) * (x1 - x0);
  EXPECT_EQ(image.pixel(std::lround(xAtTop), 0), kRed);
  EXPECT_EQ(image.pixel(std::floor(x0), std::floor(y0)), kRed);
  EXPECT_FALSE(AnyPixel(image, QRect(QPoint(std::lround(xAtTop) + 6, 0), QPoint(658, 30)), IsRed));

  // Far below and far above, both ends out of sight: no red at all, and no trouble.
  store.valueCells[item.frameRow][item.column] = "-9999999";
  store.valueCells[6 + item.frameRow][item.column] = "-9999990";
  store.ItemMax[2] = "0.000001";
  EXPECT_FALSE(AnyPixel(Initial(store, item.title), image.rect(), IsRed));
}

}  // namespace
}  // namespace murelka
