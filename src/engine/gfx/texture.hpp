// Textures: an RGBA picture plus how it is sampled (filtering, mipmaps, wrapping), loaded from raw
// picture (".rgba", see image.hpp) or PNG resources with a visible fallback. A picture from the resources is decoded on
// a worker thread (the first look at it waits for that; in runs that never draw, only when its
// pixels are asked for), and its pixels are let go once a renderer has its own copy; they are
// decoded again if they are asked for later. DOES NOT upload: the renderer does that on first use.
#pragma once
#include "engine/gfx/gpu_resource.hpp"
#include "engine/gfx/image.hpp"

#include <chrono>
#include <future>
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

// What a worker's decoding gives: the picture, or why there is none.
struct decoded_picture {
    std::optional<image> picture;
    std::vector<image> mip_levels; // made on the worker too, for a texture sampled with mipmaps
    std::string reason;
};

class texture : public gpu_resource {
public:
    texture(image picture, texture_options options, std::string name);
    // The picture of a resource, being decoded: `name` is the resource path it can be read from
    // again. A decoding that fails is logged when it is first waited for.
    // A PNG comes with the size its file's header gives, so that the size is known without waiting
    // for the decoding (a sprite sheet's rectangles need only the size), or without decoding at all
    // when it is put off until the pixels are asked for (decode_pictures_on_demand).
    texture(std::shared_future<decoded_picture> decoding, std::string error_prefix, texture_options options,
            std::string name, int header_width = 0, int header_height = 0);

    // The magenta and black checkerboard that stands in for a missing or broken picture.
    static std::shared_ptr<texture> fallback();

    int width() const { return put_off() ? m_header_width : ready().width; }
    int height() const { return put_off() ? m_header_height : ready().height; }
    // The pixels; for a resource picture whose pixels were let go, decoded again from the file.
    const image& picture() const;
    // The mipmap levels below the picture when they were made with it (a resource picture loaded
    // with mipmaps, until it lets its pixels go); else none, and the renderer makes them.
    const std::vector<image>& mip_levels() const
    {
        ready();
        return m_mip_levels;
    }
    const texture_options& options() const { return m_options; }
    const std::string& name() const { return m_name; }
    // A picture whose decoding is put off counts as whole until its pixels are decoded; one being
    // decoded on a worker is waited for.
    bool is_fallback() const
    {
        if (!put_off() || !deferred()) ready();
        return m_fallback;
    }
    // Whether it shows the fallback already known (a missing picture, a refused header), without
    // waiting for a decoding whose size the header gave.
    bool is_known_fallback() const { return put_off() ? false : is_fallback(); }

    void set_options(const texture_options& options);
    void replace(image picture); // new pixels (a glyph atlas that grew, a generated picture)
    // The renderer has its own copy: a resource picture lets its pixels go (at most one copy of a
    // 2048x1024 picture, 8 MiB, stays in memory: the driver's).
    void uploaded() const;
    // Whether the pixels are in memory now (false once a resource picture has let them go).
    bool holds_pixels() const { return !m_released && !m_decoding.valid(); }

private:
    // The picture once decoding is done (width and height stay known after the pixels are let go).
    const image& ready() const;
    bool put_off() const { return m_header_width > 0 && m_decoding.valid(); }
    bool deferred() const
    {
        return m_decoding.valid() && m_decoding.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
    }

    // Mutable: decoding finishes, and pixels are let go and decoded again, behind const accessors
    // (all on the main thread).
    mutable image m_picture;
    mutable std::vector<image> m_mip_levels;
    mutable std::shared_future<decoded_picture> m_decoding;
    mutable bool m_released = false;
    mutable bool m_fallback = false;
    std::string m_error_prefix;
    int m_header_width = 0;
    int m_header_height = 0;
    bool m_from_resource = false;
    texture_options m_options;
    std::string m_name;
};

// The texture at a resource path without extension (".rgba", else ".png"), cached by path and
// options. A missing
// or undecodable file is logged once and answered with a texture showing the fallback picture, so
// the fault is visible on screen and nothing crashes.
std::shared_ptr<texture> load_texture(std::string_view path, const texture_options& options = {});

// A picture may come with a copy at half its size beside it, its name followed by "@half"
// ("planet/day@half"). While half-size pictures are preferred, load_texture takes that copy where
// there is one: a small window shows the planet too small to need the full size (its mipmaps would
// sample mostly the level the copy holds), and the copy loads in a quarter of the time and memory.
// Textures loaded already keep their size. Not preferred until set.
void prefer_half_size_pictures(bool prefer);

// For runs that never draw (the bot): resource pictures loaded from now on are decoded when their
// pixels are first asked for, on the asking thread, not at once on a worker; their size comes from
// the header. PNG pictures only (raw pictures cost a read, not a decoding). Off until set.
void decode_pictures_on_demand(bool on_demand);

// Forgets every cached texture, sprite sheet and shader (tests; content reload).
void clear_asset_cache();

} // namespace engine::gfx
