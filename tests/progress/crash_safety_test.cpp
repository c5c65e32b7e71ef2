// Killing the game while it saves: a child saves the progress and the play-through in a loop and is
// killed with SIGKILL at random moments. After every kill both files parse and each holds the last
// value the child finished writing or the one it was writing, and the start's clearing leaves no
// temporary behind. ENDFALL_CRASH_KILLS sets the number of kills (scripts/crash_safety.sh: 1,000).
#include "app/user_files.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/device/log.hpp"
#include "model/scenario.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using endfall::user_files;

namespace {

namespace fs = std::filesystem;

int kills_wanted()
{
    const char* text = std::getenv("ENDFALL_CRASH_KILLS");
    const int wanted = text ? std::atoi(text) : 0;
    return wanted > 0 ? wanted : 200;
}

// The child: from `first` on, saves value n as the progress's rank_progress and the play-through's
// point count, then tells the parent n through `report`; never returns.
[[noreturn]] void save_forever(const fs::path& progress_path, const fs::path& game_path, int first, int report)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // a parent that fails an assertion and leaves takes it along
    auto progress = endfall::application_data::fresh("nowadays", "en");
    endfall::game_data state;
    state.m_scenario_name = "nowadays";
    for (int n = first;; ++n) {
        progress.rank_progress = n;
        state.m_num_points = n;
        if (!user_files::save_progress(progress_path, progress) || !user_files::save_game(game_path, state)) ::_exit(3);
        if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
    }
}

// The last value the child reported before it died, or `none`.
int last_report(int report, int none)
{
    int last = none, n = 0;
    while (::read(report, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
    return last;
}

} // namespace

TEST(crash_safety, saves_killed_at_random_moments_leave_the_last_or_the_one_being_written)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("endfall_crash_safety_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::device::set_data_directory(dir);
    // Every round's start says what it removed; only problems are of interest here.
    const auto threshold = engine::log::threshold();
    engine::log::set_threshold(engine::log::level::warning);
    const fs::path progress_path = user_files::application_data_file_name();
    const fs::path game_path = user_files::game_data_file_name();
    endfall::scenarios catalogue;
    catalogue.m_scenarios.emplace_back().name = "nowadays";
    catalogue.m_scenarios.back().difficulty.resize(2);
    user_files::take_moved_files();

    std::mt19937 random(std::random_device{}());
    const int kills = kills_wanted();
    int stored_progress = -1, stored_game = -1; // what the files held after the last kill
    int interrupted_writes = 0;
    for (int round = 0; round < kills; ++round) {
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        const int first = round * 100000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_ends[0]);
            save_forever(progress_path, game_path, first, pipe_ends[1]);
        }
        ::close(pipe_ends[1]);
        // From "before the first save is done" to "some dozens of saves in".
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
        const int reported = last_report(pipe_ends[0], -1);
        ::close(pipe_ends[0]);

        // The files as the next start reads them: parsed, not moved aside.
        const auto progress = user_files::load_progress(progress_path);
        const auto game = user_files::load_saved_game(game_path, catalogue);
        ASSERT_TRUE(user_files::take_moved_files().empty()) << "a file was damaged after kill " << round;
        const int got_progress = progress ? progress->rank_progress : -1;
        const int got_game = game ? game->m_num_points : -1;
        // Reported n: both saves of n are done, those of n + 1 may be. Nothing reported: the files
        // hold the last round's values or this round's first.
        const int done = reported >= 0 ? reported : -1;
        const auto allowed = [&](int got, int before) {
            return done >= 0 ? got == done || got == done + 1 : got == before || got == first;
        };
        ASSERT_TRUE(allowed(got_progress, stored_progress))
            << "kill " << round << ": progress holds " << got_progress << ", last reported " << reported;
        ASSERT_TRUE(allowed(got_game, stored_game))
            << "kill " << round << ": saved game holds " << got_game << ", last reported " << reported;
        stored_progress = got_progress;
        stored_game = got_game;

        // The next start clears what the killed write left; nothing else is in the directory.
        const std::size_t before = static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
        user_files::remove_leftover_temporaries();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected;
        if (got_progress >= 0) expected.push_back("application_data.xml");
        if (got_game >= 0) expected.push_back("game_data.xml");
        ASSERT_EQ(names, expected) << "after kill " << round;
        if (before > names.size()) ++interrupted_writes;
    }
    // The kills must have landed inside writes, or the test shows nothing about them.
    EXPECT_GT(interrupted_writes, 0) << "no kill of " << kills << " interrupted a write";
    RecordProperty("interrupted_writes", interrupted_writes);
    engine::log::set_threshold(threshold);
    engine::device::set_data_directory({});
    fs::remove_all(dir);
}
