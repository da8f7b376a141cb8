// The line graph's speed: redrawing an item of a twenty-frame dump, and
// writing the picture as a BMP file.
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/analysis.h"
#include "files/dump_file.h"
#include "analysis/items.h"
#include "analysis/store.h"
#include "drawing/bmp_file.h"
#include "drawing/graph_drawing.h"
#include "drawing/picture_file.h"

namespace murelka {
namespace {

const TelemetryStore& TwentyFrames() {
  static const TelemetryStore store = [] {
    TelemetryStore s;
    const DumpLoad load = LoadDumpFile(std::string(MURELKA_SOURCE_DIR) + "/tests/data/twenty_frames.txt");
    if (!load.ok || !RunAnalysis(s, load.bytes).accepted || s.LastFrame != 19) std::abort();
    return s;
  }();
  return store;
}

QImage DrawnGraph() { return InitialGraphImage(TwentyFrames(), kItems[2].title); }

// An item command: clear, frame, title and polyline, one item after another.
void BM_RedrawGraph(benchmark::State& state) {
  QImage image = NewGraphImage();
  QPainter painter(&image);
  GraphState graph;
  std::size_t next = 0;
  for (auto _ : state) {
    RedrawGraph(painter, image.size(), TwentyFrames(), kMenuOrder[next], graph);
    next = (next + 1) % kMenuOrder.size();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RedrawGraph)->Unit(benchmark::kMicrosecond);

// The BMP bytes of the picture.
void BM_EncodeBmp(benchmark::State& state) {
  const QImage image = DrawnGraph();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp24(image));
}
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMicrosecond);

// The save: the BMP written to a temporary file, flushed to the disk, and
// renamed over the target. Arg 0: in the system's temporary folder (a disk,
// where the flush waits for the device); arg 1: in /dev/shm (memory, where the
// flush costs nothing), which leaves the program's own share.
void BM_WriteBmpFile(benchmark::State& state) {
  const QImage image = DrawnGraph();
  QTemporaryDir dir(state.range(0) == 1 ? QStringLiteral("/dev/shm/graph_bench-XXXXXX")
                                        : QDir::tempPath() + "/graph_bench-XXXXXX");
  if (!dir.isValid()) {
    state.SkipWithError("no folder to write in");
    return;
  }
  const QString path = QDir(dir.path()).filePath("graph.bmp");
  QString reason;
  for (auto _ : state)
    if (!WriteGraphPicture(path, image, reason)) state.SkipWithError(reason.toStdString().c_str());
}
BENCHMARK(BM_WriteBmpFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace murelka

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the fonts need it
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
