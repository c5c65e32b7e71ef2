// The program: reads the command line, prepares the data directory, the log, the resources and the
// random numbers, then runs the frame loop with the entry behaviour until the game quits.
#include "app/command_line.hpp"
#include "app/content_check.hpp"
#include "app/desktop_settings.hpp"
#include "app/endfall_application.hpp"
#include "app/game_types.hpp"
#include "app/script_runner.hpp"
#include "core/localization.hpp"
#include "app/main.hpp"
#include "app/bot.hpp"
#include "app/replay.hpp"
#include "app/simulate.hpp"
#include "app/user_files.hpp"
#include "core/build_info.hpp"
#include "engine/audio/audio.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"
#include "engine/device/random.hpp"
#include "engine/gfx/scene_components.hpp"
#include "engine/gfx/texture.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/template_reader.hpp"
#include "render/planet_scene.hpp"
#include "services/services.hpp"
#include "sound/sounds.hpp"
#include "engine/ui/screen.hpp"
#include "ui/template_screenshot.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

namespace {

constexpr const char* main_camera_name = "Main Camera";
constexpr int half_size_pictures_below = 800;

// The scene file's objects, with the entry behaviour on the main camera; without a scene file the
// main camera alone. The entry behaviour wakes as its tree is built: canvas, frame driver, game
// application.
bool build_scene(engine::scene::world& world)
{
    if (engine::res::exists("scene", {".xml"})) {
        try {
            engine::scene::load_scene(world);
        } catch (const engine::scene::template_error& error) {
            engine::log::error(error.what()); // what() holds every line of the report
            return false;
        }
    }
    endfall::build_planet_scene(world);
    if (!world.find_component<endfall::main>(true)) {
        engine::scene::object* found = world.find_including_inactive(main_camera_name);
        engine::scene::object& camera = found ? *found : world.create(main_camera_name);
        if (!camera.get_component<engine::gfx::camera_component>())
            camera.add_component<engine::gfx::camera_component>();
        camera.add_component<endfall::main>();
    }
    return true;
}

// A replay plays into a fresh folder of its own unless it is given an empty one.
std::filesystem::path make_replay_directory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "endfall-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw engine::device::file_error("cannot make a folder for the replay: " + pattern);
    return pattern;
}

int run_game(endfall::command_line options)
{
    engine::log::set_threshold(options.log_level);
    std::optional<endfall::session_recording> replay;
    if (!options.replay.empty()) {
        try {
            replay = endfall::read_recording(options.replay);
            if (options.data_dir.empty()) options.data_dir = make_replay_directory();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "endfall: --replay: %s\n", error.what());
            return 2;
        }
        if (replay->version != endfall::version())
            std::fprintf(
                stderr,
                "endfall: --replay: the recording was made by endfall %s and this is %s: it may not play the same\n",
                replay->version.c_str(), endfall::version());
        options.seed = replay->seed;
        if (replay->width > 0) {
            options.width = replay->width;
            options.height = replay->height;
        }
        options.frames = replay->last_frame();
    }
    engine::device::set_data_directory(options.data_dir);
    std::filesystem::path data;
    try {
        data = engine::device::data_directory();
    } catch (const engine::device::file_error& error) {
        engine::log::error(error.what());
        return 1;
    }
    // The log is appended to across runs; past a megabyte the older part moves to endfall.log.old,
    // so it never fills the disk and the last run before a crash is still there.
    const std::filesystem::path log_file = data / "endfall.log";
    engine::device::set_aside_if_larger(log_file, 1024 * 1024);
    if (!engine::log::open_file(log_file.c_str()))
        engine::log::warning("cannot open the log file " + log_file.string() + " (" + std::strerror(errno) +
                             "); logging to stderr only");
    if (!options.resources.empty()) engine::res::set_root(options.resources);
    endfall::user_files::remove_leftover_temporaries();

    const std::uint64_t seed = options.seed.value_or(engine::device::clock_seed());
    engine::device::seed_shared_random(seed);
    std::optional<endfall::session_recorder> recorder;
    if (replay || !options.record.empty()) {
        // Shuffles and the calendar come from the recording, so the session plays the same again.
        engine::device::derive_clock_seeds_from(seed);
        try {
            if (replay) {
                endfall::prepare_replay_directory(*replay, data);
                engine::device::freeze_local_time(replay->clock);
            } else {
                recorder.emplace(options.record, data, seed);
            }
        } catch (const std::exception& error) {
            engine::log::error(std::string(replay ? "--replay: " : "--record: ") + error.what());
            return 2;
        }
    }
    engine::log::info(std::string("endfall ") + endfall::version() + ", data in " + data.string() + ", resources in " +
                      std::filesystem::absolute(engine::res::root()).string() + ", random seed " +
                      std::to_string(seed));

    // The scene file and the templates name the components of every subsystem.
    endfall::register_game_types();
    endfall::register_game_screens();
    if (options.safe_area) {
        const auto& a = *options.safe_area;
        engine::ui::set_safe_area(
            {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]), static_cast<float>(a[3])});
    }
    if (!options.template_name.empty()) {
        if (options.screenshot.empty()) {
            engine::log::error("--template needs --screenshot FILE.png");
            return 2;
        }
        endfall::template_screenshot request;
        request.template_name = options.template_name;
        request.output = options.screenshot;
        request.width = options.width;
        request.height = options.height;
        request.language = options.language;
        return endfall::render_template_screenshot(request);
    }

    std::optional<endfall::script> script;
    if (!options.script.empty()) {
        try {
            script = endfall::load_script(options.script);
        } catch (const engine::input::script_error& error) {
            std::fprintf(stderr, "endfall: script %s\n", error.what());
            return endfall::script_runner::failure_status;
        }
    }

    engine::host::settings settings;
    settings.title = endfall::window_title;
    settings.icon = "icons/app";
    settings.headless = options.headless;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    // A window on a desktop comes back as it was closed, unless the command line says otherwise.
    const bool desktop_window = !options.headless && options.screenshot.empty() && !options.bench_frames && !replay;
    const endfall::desktop_settings desktop = endfall::desktop_settings::load(endfall::desktop_settings::file_name());
    if (desktop_window && !options.size_given && desktop.width > 0) {
        settings.width = desktop.width;
        settings.height = desktop.height;
    }
    if (desktop_window && !options.fullscreen) settings.fullscreen = desktop.fullscreen;
    settings.frames = options.frames;
    settings.fixed_delta = options.fixed_dt;
    // Screenshots and frame timing need no window on the screen.
    settings.offscreen = !options.screenshot.empty() || options.bench_frames;
    if (!options.screenshot.empty()) {
        settings.screenshot = options.screenshot;
        if (!settings.frames) settings.frames = 1;
    }
    if (options.bench_frames) {
        settings.bench = true;
        settings.frames = options.bench_frames;
    }

    endfall::service_settings services = endfall::load_service_settings();
    services.data_directory = data;
    if (options.no_analytics) services.analytics = false;
    // The network's answers are not recorded, so neither kind of session asks for them.
    if (replay || recorder) services.remote_config_url.clear();
    engine::input::input_state& input = engine::input::state();
    if (recorder) {
        input.set_observer([&](const engine::input::input_event& event) { recorder->on_event(event); });
        settings.frame_time = [&](std::int64_t frame, double delta) {
            return recorder->on_frame(frame, delta, input.screen_size());
        };
    }
    if (replay) {
        input.ignore_devices(true);
        input.set_playback([&, next = std::size_t(0)](engine::input::input_state& target, std::int64_t frame) mutable {
            while (next < replay->events.size() && replay->events[next].frame <= frame)
                target.feed(replay->events[next++]);
        });
        settings.frame_time = [&](std::int64_t frame, double delta) { return replay->delta_at(frame, delta); };
    }
    endfall::services::configure(services);

    // Headless runs play on the null backend, which still tracks every source for the tests. A window
    // opens the sound device once its first frame is shown: finding none (or a slow sound server)
    // took about 100 ms before the first picture. The music started meanwhile starts again on it.
    engine::audio::open(engine::audio::backend_kind::null);
    if (!options.headless)
        settings.after_first_frame = [] {
            engine::audio::open(engine::audio::backend_kind::automatic);
            endfall::sounds::restart_music();
        };
    int status = 1;
    try {
        engine::host::game_host host(settings);
        // Below 800 pixels on the drawable's shorter side the planet is at most about 500 pixels
        // across: its pictures at half size (1024 wide) are as sharp there as the full ones on a
        // 1080-pixel phone, and load in a quarter of the time and memory.
        const glm::ivec2 screen = host.renderer().screen_size();
        engine::gfx::prefer_half_size_pictures(std::min(screen.x, screen.y) < half_size_pictures_below);
        if (desktop_window && desktop.x >= 0 && desktop.y >= 0 && host.window())
            host.window()->set_position({desktop.x, desktop.y});
        if (!build_scene(host.world())) {
            status = 1;
        } else {
            if (options.max_fps > 0 && endfall::endfall_application::instance)
                endfall::endfall_application::instance->set_max_fps(options.max_fps);
            // For this run only: the player's own choice in the progress stays as it is.
            if (options.language) endfall::localization::set_language(*options.language);
            endfall::script_runner::reset();
            if (script) host.world().create("Script").add_component<endfall::script_runner>(std::move(*script));
            status = host.run();
            if (endfall::script_runner::failed()) status = endfall::script_runner::failure_status;
        }
    } catch (const engine::host::window_error& error) {
        engine::log::error(std::string(error.what()) + " (--headless runs without a window)");
    }
    endfall::services::shut_down();
    endfall::sounds::reset();
    engine::audio::close();
    input.set_observer({});
    input.set_playback({});
    if (recorder) recorder->finish(engine::host::frame_count());
    if (replay) {
        const std::vector<std::string> differences = endfall::compare_with_recording(*replay, data);
        for (const std::string& difference : differences)
            std::fprintf(stderr, "endfall: --replay: %s\n", difference.c_str());
        if (!replay->end_frame)
            std::printf("replay: %lld frames played in %s; the recording has no end to compare with\n",
                        static_cast<long long>(engine::host::frame_count()), data.c_str());
        else if (differences.empty())
            std::printf("replay: the progress and the saved game match the recording (%s)\n", data.c_str());
        if (!differences.empty() && status == 0) status = 4;
    }
    return status;
}

// The headless simulation: resources and random numbers as for the game, no data directory, no window.
int run_simulate(const endfall::command_line& options)
{
    engine::log::set_threshold(options.log_level);
    if (!options.resources.empty()) engine::res::set_root(options.resources);
    engine::device::seed_shared_random(options.seed.value_or(engine::device::clock_seed()));
    endfall::simulation_settings settings;
    settings.scenario = *options.simulate;
    settings.level = options.level;
    settings.buy = options.buy;
    settings.seconds = options.seconds;
    if (options.fixed_dt) settings.dt = static_cast<float>(*options.fixed_dt);
    try {
        return endfall::run_simulation(settings, stdout, stderr) ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "endfall: --simulate stopped: %s\n", error.what());
        return 1;
    }
}

// The bot: resources and the game's types as for the game, no data directory, no window, no waiting.
int run_bot(const endfall::command_line& options)
{
    engine::log::set_threshold(engine::log::level::error);
    if (!options.resources.empty()) engine::res::set_root(options.resources);
    endfall::register_game_types();
    endfall::bot_settings settings;
    settings.strategy = *endfall::parse_bot_strategy(*options.bot);
    settings.scenario = options.scenario;
    settings.level = options.level;
    settings.seed = options.seed.value_or(1);
    settings.games = options.games;
    if (options.fixed_dt) settings.dt = static_cast<float>(*options.fixed_dt);
    try {
        return endfall::run_bot(settings, stdout, stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "endfall: --bot stopped: %s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    engine::device::set_game_names(endfall::engine_names());
    engine::host::ignore_file_size_signal();
    engine::host::give_large_blocks_back();
    endfall::command_line options;
    try {
        options = endfall::parse_command_line(argc, argv);
    } catch (const endfall::command_line_error& error) {
        std::fprintf(stderr, "endfall: %s\n%s", error.what(), endfall::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(endfall::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("endfall %s\n", endfall::version());
        return 0;
    }
    if (options.simulate) return run_simulate(options);
    if (options.bot) return run_bot(options);
    if (options.check_content) {
        // Problems go to stdout as the report; the engine's own log lines (a bad sprite line) to stderr.
        engine::log::set_threshold(engine::log::level::error);
        if (!options.resources.empty()) engine::res::set_root(options.resources);
        return endfall::run_content_check(stdout);
    }
    engine::host::catch_quit_signals();
    try {
        const int status = run_game(options);
        engine::log::close_file();
        return status;
    } catch (const std::exception& error) {
        engine::log::error(std::string("stopped by an unexpected error: ") + error.what());
        engine::log::close_file();
        return 1;
    }
}
