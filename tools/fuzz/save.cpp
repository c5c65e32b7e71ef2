// A saved play-through or a progress file as read at start: parsed, checked, and when accepted
// played for a while, bought into, saved again; the progress climbs ranks and counts achievements.
#include "app/achievements.hpp"
#include "app/application_data.hpp"
#include "app/ranks.hpp"
#include "catalogue.hpp"
#include "core/parse_error.hpp"
#include "core/serializer.hpp"
#include "model/game.hpp"

#include <cstdint>
#include <string_view>

// Tries the same bytes twice, first as game data and then as application data. Each half has its
// own try block, so a parse_error in the first still lets the second run. A value that parses must
// also pass its reason check before it is put to use, and it is serialized once more at the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Only parse_error counts as a refusal. Another exception type leaves the function, and the
    // fuzzer reports it as a crash.
    try {
        const auto state = endfall::serializer::from_string<endfall::game_data>(text);
        if (!endfall::unplayable_reason(state, fuzz_catalogue())) {
            endfall::game g(nullptr, state, fuzz_catalogue());
            int d = 0, m = 0, y = 0;
            g.current_date(d, m, y);
            for (int i = 0; i < 200; ++i) g.tick(1.0f);
            g.increase_points(5);
            (void)g.get_horror_level();
            (void)g.escape_percentage_lable();
            (void)g.get_escaping_progress();
            g.current_date(d, m, y);
            (void)endfall::serializer::to_string(g.get_game_data());
        }
    } catch (const endfall::parse_error&) {
    }
    try {
        auto progress = endfall::serializer::from_string<endfall::application_data>(text);
        if (!endfall::unusable_reason(progress)) {
            for (int i = 0; i < 3; ++i) endfall::ranks::add_star(progress);
            (void)endfall::achievements::get_unlocked_achievements(progress);
            progress.submit_record("nowadays", 1, 100.0f);
            (void)endfall::serializer::to_string(progress);
        }
    } catch (const endfall::parse_error&) {
    }
    // Refused and accepted inputs both return 0, so either can stay in the corpus.
    return 0;
}
