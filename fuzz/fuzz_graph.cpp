// Any bytes as a dump, then the line graph of every item drawn into the
// window's picture (offscreen): whatever the values, the drawing keeps the
// picture whole and says what the data say.
//
// What must always hold:
// - the picture keeps its size and format, whatever is drawn;
// - the frame (levels, ticks, labels, caption) depends on the frame count and
//   on whether the item's values hold both signs (then from -1 to 1) only;
// - an item adds its title and red to the frame, nothing else: every pixel
//   outside the title that differs from the frame alone is red laid over the
//   frame's greys (green equals blue and red is at least green);
// - every frame whose ratio falls inside the picture has a red marker at its
//   ratio (the value over the maximum; for values of both signs over the
//   largest magnitude, and then every ratio falls inside); with no ratio (a
//   maximum of 0) nothing but the title is added;
// - a redraw over whatever the picture held gives the picture of the first
//   drawing, and the BMP of it has the size of a 659 x 488 24-bit picture
//   (one item per input, chosen by the input's bytes, to keep the runs fast);
// - items that have no graph, item numbers out of range and unknown titles
//   draw the frame only (one of them per input);
// - no frame to span (one frame, none, or a rejected dump in a fresh program)
//   draws nothing at all; after a rejection the store keeps the frame count of
//   the dump before, and drawing from it must not fail either.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "analysis/analysis.h"
#include "analysis/printable.h"
#include "analysis/items.h"
#include "analysis/textcell.h"
#include "drawing/bmp_file.h"
#include "drawing/graph_drawing.h"
#include "fuzz_support.h"

// The pixel loops steer nothing: they are kept out of the coverage that guides
// the fuzzer (and out of its comparison tracing, which would make them slow).
#define MURELKA_NO_COVERAGE __attribute__((no_sanitize("coverage")))

namespace {

using namespace murelka;

constexpr QRgb kRed = 0xFFFF0000;

MURELKA_NO_COVERAGE bool SameImage(const QImage& a, const QImage& b) {
  return a.size() == b.size() && a.format() == b.format() &&
         std::memcmp(a.constBits(), b.constBits(), static_cast<std::size_t>(a.sizeInBytes())) == 0;
}

void RequireWholePicture(const QImage& image) {
  Require(image.size() == GraphImageSize() && image.format() == QImage::Format_RGB32,
          "the picture keeps its size and format");
}

MURELKA_NO_COVERAGE bool AllWhite(const QImage& image) {
  static const QImage white = NewGraphImage();
  return SameImage(image, white);
}

QImage FrameOnly(const TelemetryStore& store, bool bothSigns = false) {
  QImage image = NewGraphImage();
  QPainter painter(&image);
  GraphState state;
  DrawGraphFrame(painter, image.size(), store, state, bothSigns);
  return image;
}

QImage Initial(const TelemetryStore& store, std::string_view title) { return InitialGraphImage(store, title); }

// The smallest rectangle that holds every pixel in which the two pictures differ.
MURELKA_NO_COVERAGE QRect ChangedBox(const QImage& image, const QImage& before) {
  const int width = image.width(), height = image.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* now = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
    if (std::memcmp(now, was, sizeof(QRgb) * width) == 0) continue;
    for (int x = 0; x < width; ++x) {
      if (now[x] == was[x]) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

MURELKA_NO_COVERAGE bool RedBlock(const QImage& image, int cx, int cy) {
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x)
      if (image.pixel(x, y) != kRed) return false;
  return true;
}

struct Added {
  bool any = false;     // a pixel outside `keep` differs
  bool onlyRed = true;  // and every such pixel is red laid over a grey
};
// What `image` adds to `before` outside the rectangle `keep`.
MURELKA_NO_COVERAGE Added AddedOutside(const QImage& image, const QImage& before, QRect keep) {
  Added added;
  const int width = image.width(), height = image.height();
  for (int y = 0; y < height; ++y) {
    const auto* now = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
    if (std::memcmp(now, was, sizeof(QRgb) * width) == 0) continue;
    for (int x = 0; x < width; ++x) {
      if (now[x] == was[x] || keep.contains(x, y)) continue;
      added.any = true;
      if (qGreen(now[x]) != qBlue(now[x]) || qRed(now[x]) < qGreen(now[x])) added.onlyRed = false;
    }
  }
  return added;
}

// A store that holds frames 0 to n and no value at all: every ratio is 0 / 0.
const TelemetryStore& EmptyStore(int n) {
  static TelemetryStore store;
  store.LastFrame = static_cast<std::int16_t>(n);
  return store;
}

// The frame of n, and where each item's title lands on it: worked out once per n
// from a store without values.
struct FrameReference {
  QImage frame;
  QImage bothSignsFrame;                // the axis from -1 to 1
  std::array<QRect, kItemCount> title;  // pixels that the title changes (empty: none)
};

const FrameReference& ReferenceFor(int n) {
  static std::map<int, std::unique_ptr<FrameReference>> cache;
  auto& slot = cache[n];
  if (slot) return *slot;
  slot = std::make_unique<FrameReference>();
  const TelemetryStore& empty = EmptyStore(n);
  slot->frame = FrameOnly(empty);
  slot->bothSignsFrame = FrameOnly(empty, true);
  for (int k : kMenuOrder) {
    slot->title[k] = ChangedBox(Initial(empty, kItems[k].title), slot->frame);
  }
  return *slot;
}

void CheckFrameCountWithoutDrawing(const TelemetryStore& store) {
  // With no frame to span, neither the frame nor any item draws a pixel.
  QImage image = NewGraphImage();
  {
    QPainter painter(&image);
    GraphState state;
    DrawGraphFrame(painter, image.size(), store, state);
    for (int k : kMenuOrder) {
      DrawInitialGraph(painter, image.size(), store, kItems[k].title, state);
      RedrawGraph(painter, image.size(), store, k, state);
    }
  }
  RequireWholePicture(image);
  Require(AllWhite(image), "no frame to span: nothing is drawn");
}

void CheckItems(const TelemetryStore& store, unsigned pick) {
  const int n = store.LastFrame;
  const FrameReference& reference = ReferenceFor(n);
  for (bool bothSigns : {false, true}) {
    const QImage frame = FrameOnly(store, bothSigns);
    RequireWholePicture(frame);
    Require(SameImage(frame, bothSigns ? reference.bothSignsFrame : reference.frame),
            "the frame depends on the frame count and the signs only");
  }

  // Pixel geometry of the user coordinates: x from -0.1 n to 1.1 n, y from 1.1
  // down to -0.2 (to -1.3 for values of both signs).
  const double width = GraphImageSize().width(), height = GraphImageSize().height();
  auto pixelX = [&](double x) { return (x + 0.1 * n) * width / (1.2 * n); };
  auto pixelY = [&](double y, double bottom) { return (1.1 - y) * height / (1.1 - bottom); };

  for (int k : kMenuOrder) {
    const ItemInfo& item = kItems[k];
    bool positive = false, negative = false;
    double largest = 0;
    for (int f = 0; f <= n; ++f) {
      const double value = HoldsValue(store, item, f) ? NumericValue(ItemValueText(store, item, f)) : 0;
      if (!std::isfinite(value)) continue;
      positive |= value > 0, negative |= value < 0, largest = std::max(largest, std::fabs(value));
    }
    const bool bothSigns = positive && negative;
    const double bottom = bothSigns ? -1.3 : -0.2;
    const QImage& frame = bothSigns ? reference.bothSignsFrame : reference.frame;
    // The title lands as on the frame from 0 to 1, moved with the level 1.08.
    const int titleShift = static_cast<int>(std::lround(pixelY(1.08, bottom)) - std::lround(pixelY(1.08, -0.2)));
    const QRect title = reference.title[k].translated(0, titleShift);
    // The item over the frame: what the first drawing does after the frame.
    QImage image = frame;
    {
      QPainter painter(&image);
      GraphState state;
      PlotGraphItem(painter, image.size(), store, item, state);
      Require(state.labelPoints == kLaterLabelPoints, "labels are 10 point after a title");
    }
    RequireWholePicture(image);

    const double maximum = bothSigns ? largest : NumericValue(store.ItemMax[k]);
    bool anyRatio = false;
    for (int f = 0; f <= n; ++f) {
      if (!HoldsValue(store, item, f)) continue;  // a value that the file does not give
      const double ratio = NumericValue(ItemValueText(store, item, f)) / maximum;
      if (!std::isfinite(ratio)) continue;
      anyRatio = true;
      // The 5 x 5 pixels around the centre lie inside the marker's disc (radius
      // 5.5 pixels), and only the disc covers them all: the line is 3 wide.
      const double x = std::floor(pixelX(f)), y = std::floor(pixelY(ratio, bottom));
      const bool inside = !(x < 2 || y < 2 || x + 2 >= width || y + 2 >= height);
      if (bothSigns) Require(inside, "values of both signs lie inside the picture");
      if (!inside) continue;
      Require(RedBlock(image, static_cast<int>(x), static_cast<int>(y)), "a frame's ratio has its red marker");
    }

    const Added added = AddedOutside(image, frame, title);
    Require(added.onlyRed, "beside the title an item adds only red");
    if (!anyRatio) Require(!added.any, "with no ratio an item adds its title only");

    // One item per input (a different one for different inputs) goes the whole
    // way: the first drawing by its title, then a redraw over another picture.
    if (kMenuOrder[pick % kMenuOrder.size()] != k) continue;
    Require(SameImage(Initial(store, item.title), image), "the first drawing is the frame and the item");
    QImage previous = frame;  // another picture: the frame without the item
    {
      QPainter painter(&previous);
      painter.fillRect(QRect(0, 0, 100, 100), Qt::blue);
      GraphState state;
      RedrawGraph(painter, previous.size(), store, k, state);
    }
    Require(SameImage(previous, image), "a redraw draws what the first drawing drew");
    const std::string bmp = EncodeBmp24(previous);
    Require(bmp.size() == 54 + static_cast<std::size_t>((659 * 3 + 3) / 4 * 4) * 488 && bmp[0] == 'B' && bmp[1] == 'M',
            "the BMP holds a 659 x 488 24-bit picture");
  }

  // Items without a graph, numbers outside the table and unknown titles draw the frame only.
  QImage other = NewGraphImage();
  {
    QPainter painter(&other);
    GraphState state;
    constexpr int kNoGraph[] = {-1, 17, 18, kItemCount, 1000};
    RedrawGraph(painter, other.size(), store, kNoGraph[pick % 5], state);
  }
  Require(SameImage(other, reference.frame), "an item without a graph draws the frame only");
  if (pick % 7 == 0)
    Require(SameImage(Initial(store, "no such title"), reference.frame), "an unknown title draws the frame only");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The drawing needs fonts, hence an application object; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
  static int argc = 1;
  static char name[] = "fuzz_graph";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TelemetryStore store;  // one store for the run, as in the program
  const std::string_view dump(reinterpret_cast<const char*>(data), size);
  const AnalysisOutcome outcome = RunAnalysis(store, dump);

  if (!outcome.accepted) {
    // A rejected dump right after the start: nothing to span, nothing drawn.
    TelemetryStore fresh;
    Require(!RunAnalysis(fresh, dump).accepted, "the frame check depends on the dump only");
    CheckFrameCountWithoutDrawing(fresh);
    // The program shows no graph after a rejection, but the drawing must still
    // cope with what the store keeps from an earlier dump.
    if (store.LastFrame >= 1) (void)Initial(store, kItems[2].title);
    return 0;
  }
  if (outcome.report.empty()) return 0;  // no frame: the same store as the dump before
  Require(store.LastFrame >= 0 && store.LastFrame < kMaxFrames, "LastFrame indexes a frame");
  if (store.LastFrame == 0) {
    CheckFrameCountWithoutDrawing(store);  // one frame: the window is not opened, nothing drawn
    return 0;
  }
  unsigned pick = 0;
  for (std::size_t i = 0; i < size; ++i) pick = pick * 31 + data[i];
  CheckItems(store, pick);
  return 0;
}
