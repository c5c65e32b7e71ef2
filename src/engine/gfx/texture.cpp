// Texture construction, the fallback picture and the PNG resource cache.
#include "engine/gfx/texture.hpp"

#include "engine/device/log.hpp"
#include "engine/gfx/asset_cache.hpp"
#include "engine/res/resources.hpp"

#include <map>
#include <tuple>

namespace engine::gfx {
namespace {

image checkerboard()
{
    image picture;
    picture.width = picture.height = 64;
    picture.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Squares are 8 pixels wide: (0, 0) sums to 0 and is magenta, (8, 0) sums to 1 and is
            // black, (8, 8) sums to 2 and is magenta again.
            const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return picture;
}

using texture_key = std::tuple<std::string, filter_mode, bool, wrap_mode, wrap_mode>;
// The options are part of the key, so one path asked for with two filters gives two textures, each
// with its own pixels.
std::map<texture_key, std::shared_ptr<texture>> s_textures;

} // namespace

texture::texture(image picture, texture_options options, std::string name)
    : gpu_resource(resource_kind::texture), m_picture(std::move(picture)), m_options(options),
      m_name(std::move(name))
{
    // Tests the member, because the parameter has already been moved from.
    if (m_picture.empty()) {
        m_picture = checkerboard();
        m_fallback = true;
    }
}

std::shared_ptr<texture> texture::fallback()
{
    // The empty image makes the constructor supply the checkerboard, and nearest filtering keeps
    // its edges sharp. It is not in s_textures, so clearing the cache leaves it alone.
    static const std::shared_ptr<texture> s_fallback =
        std::make_shared<texture>(image{}, texture_options{filter_mode::nearest}, "fallback");
    return s_fallback;
}

void texture::set_options(const texture_options& options)
{
    // Equal options return before touch(), so setting them repeatedly does not count as a change.
    if (options == m_options) return;
    m_options = options;
    touch();
}

void texture::replace(image picture)
{
    // Emptiness is read before the picture is moved away. A later good picture also clears the
    // fallback flag.
    m_fallback = picture.empty();
    m_picture = m_fallback ? checkerboard() : std::move(picture);
    touch();
}

std::shared_ptr<texture> load_texture(std::string_view path, const texture_options& options)
{
    const texture_key key{std::string(path), options.filter, options.mipmaps, options.wrap_u, options.wrap_v};
    if (auto found = s_textures.find(key); found != s_textures.end()) return found->second;

    // Stays empty if reading or decoding fails; the constructor then turns it into the
    // checkerboard, while the texture keeps the requested path and options.
    image picture;
    try {
        const std::string bytes = res::read(path, {".png"});
        std::string reason;
        if (auto decoded = decode_image(bytes, &reason))
            picture = std::move(*decoded);
        else
            log::error("broken texture " + std::string(path) + ": " + reason);
    } catch (const res::missing_resource& missing) {
        log::error(std::string("texture: ") + missing.what());
    }
    auto made = std::make_shared<texture>(std::move(picture), options, std::string(path));
    // Failures are cached too, which is what limits the log to one message per key.
    s_textures.emplace(key, made);
    return made;
}

namespace detail {
void clear_textures() { s_textures.clear(); }
} // namespace detail

} // namespace engine::gfx

namespace engine::gfx {

void clear_asset_cache()
{
    // All caches go together: a sheet left behind would keep its old texture while load_texture
    // built a new one for the same path.
    detail::clear_sprite_sheets();
    detail::clear_textures();
    detail::clear_shaders();
}

} // namespace engine::gfx
