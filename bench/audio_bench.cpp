// Mixing cost at the device rate and the start-up cost of the synthesised clips.
#include "audio/ClipLibrary.h"
#include "audio/Mixer.h"
#include "audio/SynthesisedClips.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 32 looping sources over the built-in clips, mono and stereo, at pitches from 0.5 to 2.
void fill_with_playing_sources(dl::Mixer& mixer, int count) {
    const auto& clips = dl::ClipLibrary::standard();
    const auto names = clips.names();
    for (int i = 0; i < count; ++i) {
        const dl::SourceId id = mixer.create_source();
        mixer.set_clip(id, clips.find(names[static_cast<std::size_t>(i) % names.size()]));
        mixer.set_loop(id, true);
        mixer.set_pitch(id, 0.5f + 1.5f * static_cast<float>(i) / static_cast<float>(count - 1));
        mixer.set_volume(id, 0.1f);
        mixer.set_pan(id, static_cast<float>(i % 5) * 0.5f - 1.0f);
        mixer.play(id);
    }
}

// One iteration mixes one second of audio in device-sized buffers; "core_share" is the part of
// one core that mixing in real time takes, printed with an SI prefix (4m = 0.004 = 0.4 %).
void BM_Mix32SourcesOneSecond(benchmark::State& state) {
    dl::Mixer mixer;
    fill_with_playing_sources(mixer, static_cast<int>(state.range(0)));
    constexpr int kBuffer = 512;
    std::vector<float> out(2 * kBuffer);
    for (auto _ : state) {
        for (int done = 0; done < dl::kAudioSampleRate; done += kBuffer) {
            mixer.mix(out.data(), kBuffer);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32SourcesOneSecond)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_NullBackendFrame32Sources(benchmark::State& state) {
    dl::Mixer mixer;
    fill_with_playing_sources(mixer, 32);
    for (auto _ : state) mixer.advance(1.0 / 60.0);
}
BENCHMARK(BM_NullBackendFrame32Sources)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state) {
        auto effects = dl::synthesise_effect_clips();
        auto music = dl::synthesise_music_clip();
        benchmark::DoNotOptimize(effects.data());
        benchmark::DoNotOptimize(music.get());
    }
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dl::synthesise_music_clip().get());
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
