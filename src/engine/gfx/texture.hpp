// Textures: an RGBA picture plus how it is sampled (filtering, mipmaps, wrapping), loaded from PNG
// resources with a visible fallback. DOES NOT upload: the renderer does that on first use.
#pragma once
#include "engine/gfx/gpu_resource.hpp"
#include "engine/gfx/image.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace engine::gfx {

enum class filter_mode : std::uint8_t { nearest, linear };
enum class wrap_mode : std::uint8_t { clamp, repeat };

struct texture_options {
    filter_mode filter = filter_mode::linear;
    bool mipmaps = false;
    wrap_mode wrap_u = wrap_mode::clamp;
    wrap_mode wrap_v = wrap_mode::clamp;
    bool operator==(const texture_options&) const = default;
};

class texture : public gpu_resource {
public:
    texture(image picture, texture_options options, std::string name);

    // The magenta and black checkerboard that stands in for a missing or broken picture.
    static std::shared_ptr<texture> fallback();

    int width() const { return m_picture.width; }
    int height() const { return m_picture.height; }
    const image& picture() const { return m_picture; }
    const texture_options& options() const { return m_options; }
    const std::string& name() const { return m_name; }
    bool is_fallback() const { return m_fallback; }

    void set_options(const texture_options& options);
    void replace(image picture); // new pixels (a glyph atlas that grew, a generated picture)

private:
    image m_picture;
    texture_options m_options;
    std::string m_name;
    bool m_fallback = false;
};

// The texture at a resource path without extension (".png"), cached by path and options. A missing
// or undecodable file is logged once and answered with a texture showing the fallback picture, so
// the fault is visible on screen and nothing crashes.
std::shared_ptr<texture> load_texture(std::string_view path, const texture_options& options = {});

// Forgets every cached texture, sprite sheet and shader (tests; content reload).
void clear_asset_cache();

} // namespace engine::gfx
