// The game's one audio player: one-shot effects in groups, and one looping music track.
// DOES NOT decide when anything plays: the screens and the controller call it. Main thread only.
#pragma once
#include "engine/audio/clip.hpp"
#include "engine/audio/source.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace endfall {

class sounds {
public:
    enum class sound_name {
        button_click = 0,
        story_slider = 1,
        story_buy = 2,
        story_select = 3,
        point_appeared = 4,
        point_gathered = 5,
        button_back = 6,
        sound_lose = 7,
        sound_victory = 8,
        sound_achievement = 9,
    };
    enum class music_name { intro = 0, menu = 1, game = 2 };
    enum class group { default_group = 0, scenario_ambient = 1 };

    // One playing effect.
    struct audio_source {
        std::unique_ptr<engine::audio::source> m_source;
        group m_group = group::default_group;
    };

    sounds() = delete;

    // Whether sounds are on, asked before every effect: the running game application's use_sounds.
    // With no answer set, sounds are off, as the base application's answer is.
    static void set_use_sounds(std::function<bool()> use_sounds);

    static void play(sound_name name);
    static void play_sound(sound_name name, group g);
    // An effect outside the table by resource path ("sounds/scenario/R_shield").
    static void play_sound(std::string_view name, group g);
    static void play_sound(const engine::audio::clip_ptr& clip, group g);
    // None for a value outside the table.
    static engine::audio::clip_ptr get_clip_by_name(sound_name name);
    // Once a frame: forgets every effect that has finished.
    static void tick();
    static void remove_group(group g);
    static void validate();

    static void play_ambient_music(music_name name);
    static void stop_ambient_music();
    // Plays the current track again from its start on the backend in use now (a sound device
    // opened after the music started on the null backend).
    static void restart_music();
    static void enable_music(bool value);
    static void set_ambient_music_volume(float volume);

    // The resource path of a table entry, empty outside the table.
    static std::string_view sound_path(sound_name name);
    static std::string_view music_path(music_name name);

    // State, for the tests and the debug overlay.
    static const std::optional<std::vector<audio_source>>& effects() { return m_sounds; }
    static const engine::audio::source* music() { return m_music.get(); }
    static float ambient_volume() { return m_ambient_volume; }
    // Back to the state at start: every source destroyed (quit, and between tests).
    static void reset();

private:
    static bool sounds_on();

    static inline std::unique_ptr<engine::audio::source> m_music;
    static inline std::optional<std::vector<audio_source>> m_sounds;
    static inline float m_ambient_volume = 1.0f;
    static inline std::function<bool()> s_use_sounds;
};

} // namespace endfall
