// What sound and the services cost the main thread: decoding a music track, a frame of effects,
// recording an analytics event, the per-frame remote lock check.
#include "../tests/audio/generated_clips.hpp"
#include "engine/audio/audio.hpp"
#include "engine/res/resources.hpp"
#include "services/remote_config.hpp"
#include "services/remote_lock.hpp"
#include "services/service_events.hpp"
#include "sound/sounds.hpp"

#include <benchmark/benchmark.h>

namespace {

void decode_music_track(benchmark::State& state)
{
    const std::string ogg = test_clips::ogg_bytes(double(state.range(0)), 44100, 2);
    for (auto _ : state) benchmark::DoNotOptimize(engine::audio::decode_ogg("music", ogg));
    state.SetLabel(std::to_string(state.range(0)) + " s stereo Ogg Vorbis");
}
BENCHMARK(decode_music_track)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

// One frame at 60 fps of a busy gathering screen: two new quarter-second effects every frame, so
// about thirty play at once; the tick retires those that ended.
void effects_frame(benchmark::State& state)
{
    test_clips::temporary_directory resources;
    resources.write("sounds/point_appeared.wav", test_clips::wav_bytes(0.25, 44100, 2));
    resources.write("sounds/point_gathered.wav", test_clips::wav_bytes(0.25, 44100, 2));
    engine::res::set_root(resources.path());
    engine::audio::open(engine::audio::backend_kind::null);
    endfall::sounds::reset();
    endfall::sounds::set_use_sounds([] { return true; });
    for (auto _ : state) {
        endfall::sounds::play(endfall::sounds::sound_name::point_appeared);
        endfall::sounds::play(endfall::sounds::sound_name::point_gathered);
        engine::audio::advance(1.0 / 60);
        endfall::sounds::tick();
    }
    state.counters["playing"] = double(endfall::sounds::effects()->size());
    endfall::sounds::reset();
    engine::audio::clear_clip_cache();
}
BENCHMARK(effects_frame);

// Switching between the menu and the game track once both are decoded (the first switch preloads).
void switch_music_track(benchmark::State& state)
{
    test_clips::temporary_directory resources;
    resources.write("music/ambient_menu.ogg", test_clips::ogg_bytes(60, 44100, 2));
    resources.write("music/ambient_game.ogg", test_clips::ogg_bytes(45, 44100, 2));
    engine::res::set_root(resources.path());
    engine::audio::clear_clip_cache();
    engine::audio::open(engine::audio::backend_kind::null);
    endfall::sounds::reset();
    endfall::sounds::play_ambient_music(endfall::sounds::music_name::menu);
    engine::audio::wait_for_preloads();
    for (auto _ : state) {
        endfall::sounds::play_ambient_music(endfall::sounds::music_name::game);
        endfall::sounds::play_ambient_music(endfall::sounds::music_name::menu);
    }
    endfall::sounds::reset();
    engine::audio::clear_clip_cache();
}
BENCHMARK(switch_music_track)->Unit(benchmark::kMicrosecond);

void record_event(benchmark::State& state)
{
    test_clips::temporary_directory data;
    endfall::service_settings settings;
    settings.data_directory = data.path();
    endfall::service_events::open(settings);
    for (auto _ : state)
        endfall::service_events::record("analytics", "achievement_reached", {{"id", std::string("achievement_flood")}});
    endfall::service_events::close();
}
BENCHMARK(record_event);

void check_remote_lock_each_frame(benchmark::State& state)
{
    endfall::remote_config::configure("", 1);
    endfall::remote_config::initalize({{"locked", false}, {"crash", false}, {"lock_message", std::string()}}, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(endfall::check_remote_lock());
    endfall::remote_config::shut_down();
}
BENCHMARK(check_remote_lock_each_frame);

} // namespace
