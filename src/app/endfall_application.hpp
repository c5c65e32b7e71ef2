// The game application: the one concrete base_application. It grows with the game: today it reads
// the progress, sets the language and answers the fixed questions and the settings; menus, the
// running game and saving join it as their pieces arrive.
#pragma once
#include "app/application_data.hpp"
#include "app/base_application.hpp"

namespace endfall {

class canvas;

class endfall_application : public base_application {
public:
    // The one instance, for windows to reach; null before construction and after destruction.
    static endfall_application* instance;

    explicit endfall_application(canvas* shared_canvas);
    ~endfall_application() override;
    endfall_application(const endfall_application&) = delete;
    endfall_application& operator=(const endfall_application&) = delete;

    // Starts the menu music (muted when the progress says music is off).
    void start() override;
    // The progress record's settings, read at every call so a change in the settings window
    // counts at once.
    bool use_sounds() override { return m_state.sounds; }
    bool use_music() override { return m_state.music; }

    // Writes the progress record to its file; a failed write is logged and the game goes on.
    void save_state();

    bool debug() const { return false; }
    bool use_achievements() const { return true; }
    bool empty_app() const { return false; }

    canvas* m_canvas = nullptr; // the quad canvas the game views draw through
    application_data m_state;   // the progress record (app/user_files.hpp reads it)
};

} // namespace endfall
