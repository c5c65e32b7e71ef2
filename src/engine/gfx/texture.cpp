// Texture construction, the fallback picture and the PNG resource cache.
#include "engine/gfx/texture.hpp"

#include "engine/device/log.hpp"
#include "engine/gfx/asset_cache.hpp"
#include "engine/res/resources.hpp"

#include <pthread.h>

#include <csignal>
#include <map>
#include <tuple>

namespace engine::gfx {
namespace {

// Makes textures from resource files, decodes their pixels off the calling thread where it can,
// and hands out one shared object per path and option set. load_texture checks the file and starts
// the decoding; ready() later collects the result on the thread that first needs it. After
// uploaded() drops the pixels, picture() reads them again from the resource named by m_name.
// Failure at any of these stages leaves a magenta and black checkerboard in place of the picture.
image checkerboard()
{
    image picture;
    picture.width = picture.height = 64;
    picture.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Squares are 8 pixels wide: x 0 to 7 in the top row sums to 0 and is magenta, x 8
            // gives 1 and is black.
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
// The options are part of the key, so one picture asked for with two filters gives two textures,
// each with its own decoding.
std::map<texture_key, std::shared_ptr<texture>> s_textures;
bool s_prefer_half_size = false;
constexpr std::string_view half_size_suffix = "@half";
bool s_decode_on_demand = false;

// A raw picture is found before a PNG of the same name: it loads without decoding.
std::filesystem::path locate_picture(std::string_view path)
{
    return res::locate(path, {".rgba", ".png"});
}

bool is_raw(const std::filesystem::path& file)
{
    return file.extension() == ".rgba";
}

// The picture of the resource at `path`, or nothing with the reason in `error`.
std::optional<image> decode_resource(const std::string& path, std::string& error)
{
    try {
        const std::filesystem::path file = locate_picture(path);
        std::string reason;
        // The raw reader takes the file itself, while the PNG decoder takes bytes already read.
        // Both explain a failure through reason, which is then joined to the path.
        std::optional<image> decoded =
            is_raw(file) ? read_raw_image(file, &reason) : decode_image(res::read(path, {".png"}), &reason);
        if (decoded) return decoded;
        error = "broken texture " + path + ": " + reason;
    } catch (const res::missing_resource& missing) {
        error = std::string("texture: ") + missing.what();
    }
    return std::nullopt;
}

// Runs `work` on a worker thread that blocks every signal (quitting stays the main thread's
// business).
template <class work_function>
std::shared_future<decoded_picture> in_background(work_function&& work)
{
    sigset_t all, previous;
    sigfillset(&all);
    // A new thread inherits the signal mask of its creator, so the signals are blocked before
    // std::async starts it and the caller's mask is put back straight after. Blocking inside the
    // worker would leave a gap at its start.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    auto decoding = std::async(std::launch::async, std::forward<work_function>(work)).share();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return decoding;
}

} // namespace

texture::texture(image picture, texture_options options, std::string name)
    : gpu_resource(resource_kind::texture), m_picture(std::move(picture)), m_options(options), m_name(std::move(name))
{
    // An empty picture is how callers ask for the fallback. Textures built here do not count as
    // resource pictures, so uploaded() leaves their pixels alone.
    if (m_picture.empty()) {
        m_picture = checkerboard();
        m_fallback = true;
    }
}

// The pixels stay empty until ready() takes the result. With a header size of zero, put_off() is
// false and even width() waits for the decoding.
texture::texture(std::shared_future<decoded_picture> decoding, std::string error_prefix, texture_options options,
                 std::string name, int header_width, int header_height)
    : gpu_resource(resource_kind::texture),
      m_decoding(std::move(decoding)),
      m_error_prefix(std::move(error_prefix)),
      m_header_width(header_width),
      m_header_height(header_height),
      m_from_resource(true),
      m_options(options),
      m_name(std::move(name))
{
}

const image& texture::ready() const
{
    if (m_decoding.valid()) {
        // get() on a shared future gives a const reference, so this is a copy that can be moved
        // from. It blocks until a worker is done, or runs a deferred decoding right here.
        decoded_picture decoded = m_decoding.get();
        // An invalid future marks the decoding as finished: later calls skip this block, so a
        // failure is logged once, and the shared state with its second copy of the pixels is
        // released.
        m_decoding = {};
        if (decoded.picture) {
            m_picture = std::move(*decoded.picture);
            m_mip_levels = std::move(decoded.mip_levels);
        } else {
            log::error(m_error_prefix + decoded.reason);
            m_picture = checkerboard();
            m_fallback = true;
        }
    }
    return m_picture;
}

const image& texture::picture() const
{
    // Must come first: it settles a pending decoding before m_released is looked at.
    ready();
    if (m_released) {
        std::string error;
        // Decodes on the calling thread and restores the picture alone; the mip levels that were
        // let go stay empty.
        if (auto decoded = decode_resource(m_name, error)) {
            m_picture = std::move(*decoded);
        } else {
            log::error(error);
            m_picture = checkerboard();
            // Also stops uploaded() from dropping the checkerboard, which no file could bring
            // back.
            m_fallback = true;
        }
        m_released = false;
    }
    return m_picture;
}

void texture::uploaded() const
{
    // Pixels go only if they can be read again: generated or replaced pictures and fallbacks are
    // kept, and a decoding not yet collected has nothing to drop.
    if (!m_from_resource || m_fallback || m_released || m_decoding.valid()) return;
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity. The
    // width and height in m_picture are untouched.
    std::vector<std::uint8_t>().swap(m_picture.pixels);
    std::vector<image>().swap(m_mip_levels);
    m_released = true;
}

std::shared_ptr<texture> texture::fallback()
{
    static const std::shared_ptr<texture> s_fallback =
        std::make_shared<texture>(image{}, texture_options{filter_mode::nearest}, "fallback");
    return s_fallback;
}

void texture::set_options(const texture_options& options)
{
    // Setting equal options returns before touch(), so it does not count as a change.
    if (options == m_options) return;
    m_options = options;
    touch();
}

void texture::replace(image picture)
{
    // Drops a decoding whose result would otherwise overwrite the new picture. If this is the last
    // reference to a worker's future, the assignment waits for that worker to end.
    m_decoding = {};
    m_mip_levels.clear();
    // The new pixels have no file behind them, so picture() must not reload from m_name and
    // uploaded() must not let them go.
    m_from_resource = m_released = false;
    // Read before the move on the next line, which may leave the argument empty.
    m_fallback = picture.empty();
    m_picture = m_fallback ? checkerboard() : std::move(picture);
    touch();
}

void prefer_half_size_pictures(bool prefer)
{
    s_prefer_half_size = prefer;
}

std::shared_ptr<texture> load_texture(std::string_view asked, const texture_options& options)
{
    std::string half(asked);
    half += half_size_suffix;
    // The preference matters only at this moment. From here on the chosen path serves as cache key
    // and texture name, so "planet/day@half" is cached apart from "planet/day" and is later
    // decoded again from the same file.
    const bool take_half = s_prefer_half_size && res::exists(half, {".rgba", ".png"});
    const std::string_view path = take_half ? std::string_view(half) : asked;
    const texture_key key{std::string(path), options.filter, options.mipmaps, options.wrap_u, options.wrap_v};
    if (auto found = s_textures.find(key); found != s_textures.end()) return found->second;

    // What the header tells (a missing file, not a picture, too large) is answered at once; the
    // pixels are decoded in the background, so the pictures of a scene decode side by side.
    std::shared_ptr<texture> made;
    const std::string name(path);
    const std::string error_prefix = "broken texture " + name + ": ";
    try {
        const std::filesystem::path file = locate_picture(path);
        std::string reason;
        int width = 0, height = 0;
        if (is_raw(file)) {
            // The worker may run on after this function returns, so it captures the file path and
            // the flag by value. Raw pictures take this way even when decoding on demand is set.
            made = std::make_shared<texture>(in_background([file, mipmaps = options.mipmaps] {
                                                 decoded_picture result;
                                                 result.picture = read_raw_image(file, &result.reason);
                                                 if (result.picture && mipmaps)
                                                     result.mip_levels = mip_chain(*result.picture);
                                                 return result;
                                             }),
                                             error_prefix, options, name);
        } else if (std::string bytes = res::read(path, {".png"}); image_header_ok(bytes, &reason, &width, &height)) {
            // The file's bytes are moved into the closure, which then owns them until the decoding
            // is done with them.
            auto decode = [bytes = std::move(bytes), mipmaps = options.mipmaps] {
                decoded_picture result;
                result.picture = decode_image(bytes, &result.reason);
                if (result.picture && mipmaps) result.mip_levels = mip_chain(*result.picture);
                return result;
            };
            // Deferred work runs inside the first get(), on the thread that asks, so no worker
            // starts and no signal mask is needed.
            if (s_decode_on_demand)
                made = std::make_shared<texture>(std::async(std::launch::deferred, std::move(decode)).share(),
                                                 error_prefix, options, name, width, height);
            else
                made = std::make_shared<texture>(in_background(std::move(decode)), error_prefix, options, name, width,
                                                 height);
        } else {
            log::error(error_prefix + reason);
        }
    } catch (const res::missing_resource& missing) {
        log::error(std::string("texture: ") + missing.what());
    }
    // Reached after a missing file or a refused header. The texture is a separate object with the
    // options asked for, not the shared fallback(), so changing it affects no other failed path.
    if (!made) made = std::make_shared<texture>(image{}, options, name);
    // Failures are cached as well, so a missing picture is not looked for again until the cache is
    // cleared.
    s_textures.emplace(key, made);
    return made;
}

void decode_pictures_on_demand(bool on_demand)
{
    s_decode_on_demand = on_demand;
}

namespace detail {
void clear_textures()
{
    s_textures.clear();
}
} // namespace detail

} // namespace engine::gfx

namespace engine::gfx {

// Cached sheets hold their own references to textures, so clearing the textures alone would leave
// sheets showing the old pictures. Objects still held elsewhere survive, and the next load of
// their path makes new ones.
void clear_asset_cache()
{
    detail::clear_sprite_sheets();
    detail::clear_textures();
    detail::clear_shaders();
}

} // namespace engine::gfx
