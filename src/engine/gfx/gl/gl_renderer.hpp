// The OpenGL backend: OpenGL 3.3 core or OpenGL ES 3.0, chosen at start, on an SDL window made with
// SDL_WINDOW_OPENGL. Functions are loaded through SDL, so the program links no GL library.
#pragma once
#include "engine/gfx/renderer.hpp"

#include <memory>
#include <optional>
#include <string_view>

struct SDL_Window;

namespace engine::gfx::gl {

enum class api { core_3_3, es_3_0 };

// "core" or "es"; nothing for any other text.
std::optional<api> parse_api(std::string_view name);

// The API to try first: what the game's GL variable says (engine/device/game_names.hpp), else
// OpenGL 3.3 core.
api preferred_api();

// Makes a GL context for the window, trying `preferred` first and then the other API, loads the
// functions and returns a renderer drawing into the window. Nothing (with the reason logged) when no
// context can be made. The context is destroyed with the renderer.
std::unique_ptr<renderer> create_renderer(SDL_Window* window, api preferred = api::core_3_3);

// A renderer on the context that is current for the window (the host made it, with the API
// `used`); the context stays the host's.
std::unique_ptr<renderer> create_renderer_for_context(SDL_Window* window, api used);

// The API of a renderer made by create_renderer (nothing for other backends).
std::optional<api> api_of(const renderer& r);

} // namespace engine::gfx::gl
