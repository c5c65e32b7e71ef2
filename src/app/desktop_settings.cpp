// The desktop settings file.
#include "app/desktop_settings.hpp"

#include "core/loader.hpp"
#include "core/parse_error.hpp"
#include "engine/device/data_directory.hpp"
#include "engine/device/files.hpp"
#include "engine/device/log.hpp"

namespace endfall {

// Keeps the window's size, place and full-screen state, with the battery saver, in one XML file in
// the data directory. The binding ties each element name to its field. Loading falls back to the
// defaults when the file is missing or cannot be read or parsed, and saving reports a file error
// as false, so the game can go on without the file.
const data::record<desktop_settings>& desktop_settings::binding()
{
    using d = desktop_settings;
    // Built on the first call and kept, so the returned reference stays valid.
    static const data::record<desktop_settings> binding{
        "desktop_settings",
        data::element("width", &d::width),
        data::element("height", &d::height),
        data::element("x", &d::x),
        data::element("y", &d::y),
        data::element("fullscreen", &d::fullscreen),
        data::element("battery_saver", &d::battery_saver),
    };
    return binding;
}

std::filesystem::path desktop_settings::file_name()
{
    return engine::device::data_directory() / "desktop.xml";
}

desktop_settings desktop_settings::load(const std::filesystem::path& path)
{
    // A missing file gives the defaults without a warning, unlike an unreadable one.
    if (!engine::device::file_exists(path)) return {};
    try {
        desktop_settings stored = loader::load_serializable<desktop_settings>(path.string(), true);
        // A window that was never shown properly, or a hand-edited file, must not give a window
        // nobody can see or grab.
        if (stored.width < 200 || stored.height < 200 || stored.width > 16384 || stored.height > 16384)
            stored.width = stored.height = 0;
        // Only the size is reset when out of range: 150 by 900 becomes 0 by 0, while the place and
        // both switches keep their stored values.
        return stored;
    } catch (const parse_error& error) {
        engine::log::warning("the desktop settings " + path.string() + " cannot be read (" + error.what() +
                             "); using the defaults");
    } catch (const engine::device::file_error& error) {
        engine::log::warning("the desktop settings " + path.string() + " cannot be read (" + error.what() +
                             "); using the defaults");
    }
    // Reached only after one of the handlers above has logged its warning.
    return {};
}

bool desktop_settings::save(const std::filesystem::path& path) const
{
    try {
        loader::save_serializable(path.string(), *this);
        return true;
    } catch (const engine::device::file_error& error) {
        engine::log::error(std::string("cannot save the desktop settings: ") + error.what());
        return false;
    }
}

} // namespace endfall
