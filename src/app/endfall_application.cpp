// Construction and start of the game application.
#include "app/endfall_application.hpp"

#include "app/user_files.hpp"
#include "core/localization.hpp"
#include "engine/device/log.hpp"
#include "sound/sounds.hpp"

#include <exception>

namespace endfall {

endfall_application* endfall_application::instance = nullptr;

endfall_application::endfall_application(canvas* shared_canvas) : m_canvas(shared_canvas)
{
    instance = this;
    // A damaged progress or saved game is moved aside here and the start goes on without it.
    m_state = user_files::start_progress();
    if (user_files::has_saved_game()) engine::log::info("a saved game can be continued");
    try {
        localization::set_language(m_state.language);
    } catch (const std::exception& error) {
        engine::log::error(std::string("no texts: ") + error.what());
    }
}

endfall_application::~endfall_application()
{
    if (instance == this) instance = nullptr;
}

void endfall_application::save_state() { user_files::save_progress(user_files::application_data_file_name(), m_state); }

void endfall_application::start()
{
    // The menu music, on or off as the player left it; the start menu joins here with the windows.
    sounds::play_ambient_music(sounds::music_name::menu);
    sounds::enable_music(m_state.music);
    engine::log::info("game application started");
}

} // namespace endfall
