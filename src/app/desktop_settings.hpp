// What a desktop player expects the game to remember apart from the progress record: the window's
// size, position and full-screen state, and the battery saver. Kept in its own small file in the
// data directory ("desktop.xml"), so the progress record's format stays as it is.
#pragma once
#include "core/binding.hpp"

#include <cstdint>
#include <filesystem>

namespace endfall {

struct desktop_settings {
    std::int32_t width = 0; // 0: the window's size comes from the command line
    std::int32_t height = 0;
    std::int32_t x = -1; // -1: the desktop places the window
    std::int32_t y = -1;
    bool fullscreen = false;
    bool battery_saver = false;

    static const data::record<desktop_settings>& binding();

    static std::filesystem::path file_name(); // data directory + "/desktop.xml"
    // The stored settings; the defaults when there is no file, or when it cannot be read (logged;
    // the damaged file is replaced at the next save).
    static desktop_settings load(const std::filesystem::path& path);
    // false (logged) when it cannot be written.
    bool save(const std::filesystem::path& path) const;

    // The frame-rate cap that holds: the battery saver's 30, else the command line's cap, else 0
    // (the frame driver's own target).
    static constexpr int battery_saver_fps = 30;
};

} // namespace endfall
