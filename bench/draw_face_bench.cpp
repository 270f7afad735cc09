// Painting the fixed face and building the geometry tables, as each showing does.
#include <benchmark/benchmark.h>

#include "face/face.h"

namespace {

void BM_DrawFace(benchmark::State& run) {
    orvalis::FaceCanvas canvas;
    orvalis::FaceGeometry geometry;
    for (auto _ : run) {
        orvalis::DrawFace(canvas, geometry);
        benchmark::DoNotOptimize(canvas.Pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFace);

}  // namespace
