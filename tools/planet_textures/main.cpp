// Makes the planet's pictures from a seed: the day surface (oceans, continents, ice; alpha marks
// water), the night lights, the clouds and the sky band behind the stars. The same seed gives the
// same files on every machine.
//
// usage: planet_textures [--seed N] [--width W] --out DIR
//   writes DIR/day.rgba, DIR/night.rgba, DIR/clouds.rgba (W x W/2) and DIR/sky.rgba (W/2 x W/4),
//   raw pictures (engine/gfx/image.hpp) that the game loads without decoding, and copies of day,
//   clouds and sky at half the size (DIR/day@half.rgba, ...) for small windows; with --png also
//   PNGs of the full-size pictures, to look at
#include "land.hpp"
#include "noise.hpp"

#include "engine/gfx/image.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace planet_textures;
using engine::gfx::image;

// The direction through a pixel of an equirectangular map, as the sphere mesh lays it out: u once
// around from -z towards +x, the top row the north pole.
glm::vec3 direction(int x, int y, int width, int height)
{
    const float u = (x + 0.5f) / width, v = 1 - (y + 0.5f) / height;
    const float longitude = u * glm::two_pi<float>(), latitude = (v - 0.5f) * glm::pi<float>();
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude), -std::cos(latitude) * std::cos(longitude)};
}

image blank(int width, int height)
{
    image picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    return picture;
}

// Runs rows in parallel; each row is written by one thread only, so the result does not depend on
// the number of threads.
void for_rows(int height, const std::function<void(int)>& row)
{
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int y = static_cast<int>(t); y < height; y += static_cast<int>(threads)) row(y);
        });
    for (auto& thread : pool) thread.join();
}

void put(image& picture, int x, int y, const glm::vec3& rgb, float alpha = 1)
{
    std::uint8_t* p = picture.pixel(x, y);
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(saturate(rgb[c]) * 255 + 0.5f);
    p[3] = static_cast<std::uint8_t>(saturate(alpha) * 255 + 0.5f);
}

struct surface {
    image day, night;
};

surface make_surface(std::uint32_t seed, int width)
{
    const int height = width / 2;
    surface out{blank(width, height), blank(width, height)};
    const noise land(seed), warp(seed + 11), moisture(seed + 23), detail(seed + 37), cities(seed + 51);
    for_rows(height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec3 n = direction(x, y, width, height);
            const float latitude = std::abs(n.y);
            // Continents: warped sums of noise, so coasts curl instead of looking like blobs.
            const glm::vec3 q =
                n * 1.5f +
                glm::vec3(warp.fbm(n * 1.2f, 4), warp.fbm(n * 1.2f + 5.2f, 4), warp.fbm(n * 1.2f + 9.7f, 4)) * 0.55f;
            const float e = land.fbm(q, 8, 0.52f) + 0.08f * land.ridged(n * 6.0f, 5) - 0.12f;
            const float wet = moisture.fbm(n * 2.5f, 5);
            const float fine = detail.fbm(n * 24.0f, 4);
            const float ice_line = 0.935f - 0.04f * fine - 0.03f * wet;
            const bool water = e < 0;
            glm::vec3 color;
            float ice = smooth(ice_line - 0.025f, ice_line + 0.025f, latitude + (water ? 0.0f : 0.03f));
            if (water) {
                const float depth = saturate(-e * 3.0f);
                color = mix(glm::vec3(0.07f, 0.38f, 0.52f), glm::vec3(0.02f, 0.10f, 0.30f), std::sqrt(depth));
                color += glm::vec3(0.0f, 0.02f, 0.03f) * fine;
            } else {
                color = land_colour({e, wet, latitude, fine});
                // A narrow shelf of lighter sand along the coast.
                color = mix(color, glm::vec3(0.70f, 0.64f, 0.48f), smooth(0.012f, 0.0f, e) * 0.6f);
            }
            color = mix(color, glm::vec3(0.90f, 0.94f, 0.98f) - glm::vec3(0.05f) * fine, ice);
            put(out.day, x, y, color, water && ice < 0.5f ? 1.0f : 0.0f);

            // City lights: on habitable land, denser near coasts and in wet temperate bands.
            float lights = 0;
            if (!water && ice < 0.2f) {
                const float coast = smooth(0.12f, 0.0f, e);
                const float habitable =
                    saturate(1.2f - latitude * 1.6f) * saturate(0.6f + wet) * (1 - smooth(0.4f, 0.8f, e * 2.2f));
                const float cluster = cities.ridged(n * 9.0f, 3);
                const float speck = cities.at(n * 180.0f) * 0.5f + 0.5f;
                lights = habitable * (0.4f + coast) * smooth(0.45f, 0.9f, cluster) * smooth(0.3f, 0.85f, speck);
                lights += habitable * coast * 0.25f * smooth(0.7f, 1.0f, speck);
                lights = saturate(lights * 2.2f);
            }
            put(out.night, x, y, glm::vec3(1.0f, 0.78f, 0.45f) * lights);
        }
    });
    return out;
}

image make_clouds(std::uint32_t seed, int width)
{
    const int height = width / 2;
    image out = blank(width, height);
    const noise base(seed + 101), swirl(seed + 113), streak(seed + 127);
    for_rows(height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec3 n = direction(x, y, width, height);
            // Stretched along the latitude, as the winds draw them, and swirled.
            const glm::vec3 s(n.x * 1.0f, n.y * 2.2f, n.z * 1.0f);
            const glm::vec3 w =
                s * 2.0f +
                glm::vec3(swirl.fbm(s * 1.5f, 4), swirl.fbm(s * 1.5f + 3.3f, 4), swirl.fbm(s * 1.5f + 7.1f, 4)) * 0.7f;
            const float band = 0.12f * std::cos(n.y * 9.0f); // storm belts and calmer tropics
            float c = base.fbm(w, 7, 0.55f) + band + 0.12f * streak.ridged(s * 7.0f, 3) - 0.1f;
            c = smooth(0.0f, 0.55f, c);
            put(out, x, y, glm::vec3(c), 1);
        }
    });
    return out;
}

image make_sky(std::uint32_t seed, int width)
{
    const int height = width / 2;
    image out = blank(width, height);
    const noise dust(seed + 201), glow(seed + 211);
    const glm::vec3 axis = glm::normalize(glm::vec3(0.35f, 0.8f, 0.45f)); // the band's pole
    for_rows(height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec3 n = direction(x, y, width, height);
            const float off = glm::dot(n, axis);
            const float band = std::exp(-off * off / 0.035f);
            const float cloud = glow.fbm(n * 3.0f, 6) * 0.5f + 0.5f;
            const float lanes = smooth(0.15f, 0.55f, dust.ridged(n * 5.0f, 4));
            const float light = band * (0.35f + 0.9f * cloud) * (1 - 0.65f * lanes * band);
            glm::vec3 color = glm::vec3(0.30f, 0.32f, 0.45f) * light * 0.55f;
            // Faint nebulae away from the band.
            const float nebula = smooth(0.45f, 0.85f, glow.fbm(n * 1.7f + 4.0f, 5) * 0.5f + 0.5f);
            color += glm::vec3(0.22f, 0.08f, 0.20f) * nebula * 0.18f + glm::vec3(0.04f, 0.07f, 0.16f) * cloud * 0.12f;
            put(out, x, y, color, 1);
        }
    });
    return out;
}

} // namespace

// The whole of `text` as a number, or nothing: "12abc" and "abc" are refused, not read as 12 and 0.
template <class T>
bool whole_number(const char* text, T& value)
{
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end && stop != text;
}

int main(int argc, char** argv)
{
    std::uint32_t seed = 20261224;
    int width = 2048;
    bool png = false;
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--seed" && has_value && whole_number(argv[i + 1], seed))
            ++i;
        else if (a == "--width" && has_value && whole_number(argv[i + 1], width))
            ++i;
        else if (a == "--out" && has_value)
            out = argv[++i];
        else if (a == "--png")
            png = true;
        else {
            std::fprintf(stderr, "usage: planet_textures [--seed N] [--width W] [--png] --out DIR\n");
            return 2;
        }
    }
    if (out.empty() || width < 64 || width > 8192 || width % 4 != 0) {
        std::fprintf(stderr, "planet_textures: needs --out DIR and a width from 64 to 8192, a multiple of 4\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(out);
        const surface s = make_surface(seed, width);
        auto write = [&](const char* name, const engine::gfx::image& picture, bool half_copy) {
            engine::gfx::write_raw_image(out / (std::string(name) + ".rgba"), picture);
            if (half_copy)
                engine::gfx::write_raw_image(out / (std::string(name) + "@half.rgba"),
                                             engine::gfx::downscale(picture, 2));
            if (png) engine::gfx::write_png(out / (std::string(name) + ".png"), picture, 3);
        };
        // The night lights have no half-size copy: they are points of light, and at half size
        // they blur into patches even where the planet is small.
        write("day", s.day, true);
        write("night", s.night, false);
        write("clouds", make_clouds(seed, width), true);
        write("sky", make_sky(seed, width / 2), true);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "planet_textures: %s\n", error.what());
        return 1;
    }
    return 0;
}
