// The figure in process: the layout with cairo's font measures, and each
// format's rendering, for the two groups of the example data's size and
// for the largest analysis (four groups of 1250 cases). Loading cairo is
// measured whole, in a process, by bench/figure_run.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "estimation/analysis_result.h"
#include "estimation/survival_steps.h"
#include "plot/cairo_library.h"
#include "plot/figure_layout.h"
#include "plot/figure_rendering.h"
#include "plot/figure_svg.h"

namespace {

// A failed load becomes an exception carrying the loader's own message, so callers use the
// reference without testing it.
const CairoLibrary& Cairo() {
  std::string detail;
  const CairoLibrary* cairo = LoadCairo(detail);
  if (!cairo) throw std::runtime_error(detail);
  return *cairo;
}

// `groups` groups of `size` cases, every third censored, with their
// product-limit rows and steps.
AnalysisResult MakeResult(int groups, int size) {
  AnalysisResult result;
  unsigned seed = 7;
  for (int g = 1; g <= groups; ++g) {
    GroupEstimates group;
    group.label = "GROUP " + std::to_string(g);
    std::vector<double> times;
    for (int i = 0; i < size; ++i) {
      // The unsigned product wraps, and the fixed seed gives the same times in every run. The
      // shift below drops the low bits, which repeat soonest in such a generator. Group g gets
      // times from 1 to 400 * g.
      seed = seed * 1103515245u + 12345u;
      times.push_back(1 + static_cast<double>((seed >> 12) % (400 * g)));
    }
    // The loop below takes a case's index as the number of cases before it, which holds only in
    // ascending order.
    std::sort(times.begin(), times.end());
    double survival = 1;
    for (int i = 0; i < size; ++i) {
      ProductLimitRow row;
      row.time = StoredReal(times[i]);
      row.censored = i % 3 == 0;
      // At index i, size - i cases are still at risk. With 21 cases, i = 0 is censored and leaves
      // 1, i = 1 gives 19/20 = 0.95, and i = 2 multiplies by 18/19 to give 0.9. The cast keeps the
      // division from being done in integers.
      if (!row.censored) survival *= static_cast<double>(size - i - 1) / (size - i);
      row.survival = StoredReal(survival);
      // A constant error, not one derived from the curve.
      row.error = StoredReal(0.02);
      row.casesAfter = size - i - 1;
      group.productLimit.rows.push_back(row);
      result.largestTime = std::max(result.largestTime, row.time);
    }
    group.steps = ComputeSurvivalSteps(group.productLimit.rows);
    result.groups.push_back(group);
  }
  return result;
}

FigureDrawing Layout(const AnalysisResult& result, bool bands) {
  FigureContent content;
  content.title = "A BENCHMARK OF THE FIGURE";
  content.timePeriod = "DAYS";
  FigureSettings settings;
  settings.confidenceBands = bands;
  return BuildFigure(result, content, settings, *CairoTextMeasure(Cairo()));
}

void BM_FigureLayout(benchmark::State& state) {
  const AnalysisResult result = MakeResult(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // The result is built before the loop, but each timed layout includes its own calls to Cairo()
  // and CairoTextMeasure.
  for (auto _ : state) benchmark::DoNotOptimize(Layout(result, true));
}
BENCHMARK(BM_FigureLayout)->Args({2, 21})->Args({4, 1250})->Unit(benchmark::kMillisecond);

void BM_FigureRender(benchmark::State& state, FigureRaster kind) {
  // Laid out once, before the timing starts, so the loop measures rendering alone.
  const FigureDrawing drawing =
      Layout(MakeResult(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), true);
  for (auto _ : state) {
    std::string bytes, problem;
    if (!RenderFigure(Cairo(), drawing, kind, "", bytes, problem)) state.SkipWithError(problem.c_str());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK_CAPTURE(BM_FigureRender, pdf, FigureRaster::Pdf)->Args({2, 21})->Args({4, 1250})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FigureRender, png, FigureRaster::Png)->Args({2, 21})->Args({4, 1250})->Unit(benchmark::kMillisecond);

void BM_FigureSvg(benchmark::State& state) {
  // The SVG text is written without the cairo library, but this layout still needs it for the font
  // measures.
  const FigureDrawing drawing =
      Layout(MakeResult(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), true);
  for (auto _ : state) benchmark::DoNotOptimize(FigureSvg(drawing, ""));
}
BENCHMARK(BM_FigureSvg)->Args({2, 21})->Args({4, 1250})->Unit(benchmark::kMillisecond);

}  // namespace
