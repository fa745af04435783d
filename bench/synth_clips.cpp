// How long each synthesised clip takes to make: every clip should come in well under 100 ms, since
// the first play of a sound synthesises it on the main thread.
#include <benchmark/benchmark.h>

#include "content/audio/SynthesizedClips.h"

namespace {

void BM_SynthesizeClip(benchmark::State& state, std::string name) {
    for (auto _ : state) {
        auto clip = gx::content::SynthesizedClips::Make(name);
        benchmark::DoNotOptimize(clip);
    }
}

const bool registered = [] {
    for (const std::string& name : gx::content::SynthesizedClips::Names())
        benchmark::RegisterBenchmark(("synth/" + name).c_str(), BM_SynthesizeClip, name)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
