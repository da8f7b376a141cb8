// The analysis and the bar chart text of a full 20-frame dump.
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "analysis/chart_text.h"

namespace {

using namespace murelka;

std::string TwentyFrameDump() {
  const char* lines[] = {
      "9C 03 63 08 01 5B 00 01 00 00", "00 00 30 F7 78 7E 60 93 90 B0", "AB 52 A8 01 DA 88 8B 8B 8D 8D",
      "D5 02 00 0A 20 00 C8 40 00 00", "2E A3 EC 4E 02 08 0C 8A 89 8A", "00 00 00 83 89 B3 F7 00 00 00",
      "9C 03 63 08 00 5C 00 00 00 00", "00 00 30 F8 13 5B 60 92 90 B0", "AA 52 A9 01 C4 88 8B 8C 8D 8D",
      "55 02 00 0A 20 00 C8 40 00 00", "30 A9 31 7D 65 B6 BA 8A 85 86", "00 00 00 83 8A B3 F7 00 00 00"};
  std::string dump;
  for (int f = 0; f < 20; ++f)
    for (int r = 0; r < 6; ++r) dump.append(lines[(f % 2) * 6 + r]).append("\r\n");
  return dump;
}

void BM_AnalyseTwentyFrames(benchmark::State& state) {
  const std::string dump = TwentyFrameDump();
  TelemetryStore store;
  for (auto _ : state) {
    AnalysisOutcome outcome = RunAnalysis(store, dump);
    benchmark::DoNotOptimize(outcome.report.data());
  }
}
BENCHMARK(BM_AnalyseTwentyFrames)->Unit(benchmark::kMicrosecond);

void BM_AllItemsChartTwentyFrames(benchmark::State& state) {
  TelemetryStore store;
  RunAnalysis(store, TwentyFrameDump());
  for (auto _ : state) {
    std::string chart = BuildAllItemsChart(store);
    benchmark::DoNotOptimize(chart.data());
  }
}
BENCHMARK(BM_AllItemsChartTwentyFrames)->Unit(benchmark::kMicrosecond);

// Exactly 200 calls each, for instruction counts: under callgrind with
// --toggle-collect on the function, the total divided by 200 is the count per
// call (the texts made once per process included, about 1 K per call).
BENCHMARK(BM_AnalyseTwentyFrames)->Name("Count/Analyse")->Iterations(200);
BENCHMARK(BM_AllItemsChartTwentyFrames)->Name("Count/AllItemsChart")->Iterations(200);

void BM_ReportToCodePage(benchmark::State& state) {
  TelemetryStore store;
  const std::string report = RunAnalysis(store, TwentyFrameDump()).report;
  for (auto _ : state) {
    std::string bytes = Utf8ToCp932(report);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReportToCodePage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
