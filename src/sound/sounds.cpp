// The sound table, effect sources and their groups, and the music source.
#include "sound/sounds.hpp"

#include <algorithm>
#include <array>

namespace endfall {
namespace {

// Plays one-shot effects and a single music track, with both tables giving resource paths by enum
// value. An effect request passes the sounds-on check, becomes a clip and then a source of its
// own, kept in a list with its group. That list owns the source until tick finds it finished or
// its group is removed. Music has one separate source, reused when the track changes, and does not
// ask the sounds-on check.
constexpr std::array<std::string_view, 10> sound_paths{
    "sounds/button_click",   "sounds/story_slider",      "sounds/story_buy",   "sounds/story_select",
    "sounds/point_appeared", "sounds/point_gathered",    "sounds/button_back", "sounds/sound_lose",
    "sounds/sound_victory",  "sounds/sound_achievement",
};
// The order must match music_name, whose value is the index: menu is 1 and gives
// "music/ambient_menu".
constexpr std::array<std::string_view, 3> music_paths{"music/music2", "music/ambient_menu", "music/ambient_game"};

// Music counts as on while its source's volume is above this.
constexpr float music_on_threshold = 0.001f;

} // namespace

void sounds::set_use_sounds(std::function<bool()> use_sounds)
{
    s_use_sounds = std::move(use_sounds);
}

bool sounds::sounds_on()
{
    return s_use_sounds && s_use_sounds();
}

std::string_view sounds::sound_path(sound_name name)
{
    // The enum value is the index, so sound_lose, 7, gives the eighth path. A negative value
    // becomes a huge unsigned index and fails the same bounds check.
    const auto index = std::size_t(name);
    return index < sound_paths.size() ? sound_paths[index] : std::string_view();
}

std::string_view sounds::music_path(music_name name)
{
    const auto index = std::size_t(name);
    return index < music_paths.size() ? music_paths[index] : std::string_view();
}

void sounds::play(sound_name name)
{
    play_sound(name, group::default_group);
}

void sounds::play_sound(sound_name name, group g)
{
    // Asked before the lookup, so no clip is loaded while sounds are off.
    if (!sounds_on()) return;
    validate();
    play_sound(get_clip_by_name(name), g);
}

void sounds::play_sound(std::string_view name, group g)
{
    if (!sounds_on()) return;
    validate();
    play_sound(engine::audio::load_effect(name), g);
}

void sounds::play_sound(const engine::audio::clip_ptr& clip, group g)
{
    if (!clip || !sounds_on()) return;
    validate();
    auto source = std::make_unique<engine::audio::source>();
    source->set_clip(clip);
    source->set_loop(false);
    source->play();
    // The list must take ownership: a source left in the local pointer would be destroyed on
    // return, just after it started.
    m_sounds->push_back(audio_source{std::move(source), g});
}

engine::audio::clip_ptr sounds::get_clip_by_name(sound_name name)
{
    const std::string_view path = sound_path(name);
    return path.empty() ? nullptr : engine::audio::load_effect(path);
}

void sounds::tick()
{
    if (!m_sounds) return;
    std::erase_if(*m_sounds, [](const audio_source& s) { return !s.m_source->is_playing(); });
}

void sounds::remove_group(group g)
{
    if (!m_sounds) return;
    std::erase_if(*m_sounds, [g](const audio_source& s) { return s.m_group == g; });
}

void sounds::validate()
{
    if (!m_sounds) m_sounds.emplace();
}

void sounds::play_ambient_music(music_name name)
{
    if (!m_music) m_music = std::make_unique<engine::audio::source>();
    // Cleared before the lookup, so a name outside the table leaves no earlier track set for
    // restart_music to play.
    m_music->set_clip(nullptr);
    m_music->set_loop(true);
    const std::string_view path = music_path(name);
    if (path.empty()) return;
    // Streamed: a track is decoded while it plays, so starting or switching one costs the frame no
    // decoding (the menu track took 80 ms to decode whole at start).
    m_music->set_clip(engine::audio::load_stream(path));
    if (m_music->get_clip()) m_music->play();
}

void sounds::restart_music()
{
    if (m_music && m_music->get_clip()) m_music->play();
}

void sounds::stop_ambient_music()
{
    m_music.reset();
}

void sounds::enable_music(bool value)
{
    if (m_music) m_music->set_volume(value ? m_ambient_volume : 0.0f);
}

void sounds::set_ambient_music_volume(float volume)
{
    if (!m_music) return;
    m_ambient_volume = volume;
    // Muted music stays muted. With the source at 0, a call with 0.5 only stores the value, and
    // enable_music(true) applies it later.
    if (m_music->volume() > music_on_threshold) m_music->set_volume(volume);
}

void sounds::reset()
{
    m_music.reset();
    m_sounds.reset();
    m_ambient_volume = 1.0f;
}

} // namespace endfall
