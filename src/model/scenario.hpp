// The scenario catalogue: every scenario with its start date, population, content folders and the
// tuning of each difficulty level, read from the resource "scenarios/scenarios" at every use.
// DOES NOT cache the catalogue and never writes it.
#pragma once
#include "core/binding_fwd.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace endfall {

struct scenario {
    // Price and strength factors of disaster nodes (`disaster`) or of the other nodes (`resistance`).
    struct disaster_type {
        float price = 3;
        float multiplier = 4;
        static const data::record<disaster_type>& binding();
    };
    struct resistance_type {
        float price = 3;
        float multiplier = 2;
        static const data::record<resistance_type>& binding();
    };

    struct humanity_type {
        float dying_speed = 10000000; // people per second of game time per unit of kill speed
        float escape_duration = 0;
        float population_percentage_to_escape = 95;
        std::int64_t population = 7591987856; // carried; the game uses the scenario's own population
        static const data::record<humanity_type>& binding();
    };

    struct points_type {
        std::int32_t initial_points_count = 0; // carried; not used by the game
        float spawn_rate_min = 0.2f;
        float spawn_rate_max = 0.333f;
        float lifetime_min = 2;
        float lifetime_max = 3;
        float spawn_per_one_min = 1;
        float spawn_per_one_max = 3;
        float price_growing_speed = 1.5f;

        // Uniform in [lifetime_min, lifetime_max] / [spawn_rate_min, spawn_rate_max], ends included.
        float generate_random_lifetime() const;
        float generate_random_spawn_rate() const;
        // Points in one marker: small counts are likelier (the draw is squared), never below 1.
        std::int32_t generate_spawn_per_one() const;
        // The same for a given draw t in [0, 1].
        std::int32_t spawn_per_one_at(float t) const;

        static const data::record<points_type>& binding();
    };

    struct difficulty_type {
        disaster_type disaster;
        resistance_type resistance;
        humanity_type humanity;
        points_type points;
        static const data::record<difficulty_type>& binding();
    };

    std::vector<difficulty_type> difficulty; // index = difficulty level (0, 1, 2)
    std::optional<std::string> directory;    // resource folder of the scenario's content
    std::optional<std::string> story_background_texture;
    std::optional<std::string> icon_sprite;
    bool use_current_date = false;
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    std::int32_t days_achievement = 400;             // carried; not used by the game
    std::int32_t achievements_for_next_scenario = 7; // carried; not used by the game
    std::int64_t population = 0;
    std::optional<std::string> name; // the key: "nowadays", "mystic", "future", "past"
    std::optional<std::string> localization_id;

    // directory + "/tree": the resource of the scenario's evolution tree.
    std::string tree_path() const;

    static const data::record<scenario>& binding();
};

struct scenarios {
    std::vector<scenario> m_scenarios; // catalogue order: the first is open from the start

    // The first entry named exactly `name`; absent when there is none.
    std::optional<scenario> get_scenario(std::string_view name) const;

    // The catalogue as the resource holds it now (read anew at every call).
    static scenarios load();

    static const data::record<scenarios>& binding();
};

} // namespace endfall
