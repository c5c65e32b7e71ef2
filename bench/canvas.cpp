// The quad canvas on the CPU: quads per second written into its vertex lists, next to a plain
// memcpy of the same bytes in the same run (the ratio shows how close the fill comes to memory
// bandwidth), and the flush into the mesh on the null backend. Run from the repository root (or
// with ENDFALL_RESOURCES set) so the canvas finds its shader.
#include "render/canvas.hpp"

#include "engine/gfx/null_renderer.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

using namespace engine::gfx;

constexpr double bytes_per_quad =
    4 * sizeof(glm::vec3) + 4 * sizeof(glm::vec2) + 4 * sizeof(color32) + 6 * sizeof(std::uint32_t);

std::shared_ptr<texture> quad_texture()
{
    image picture;
    picture.width = picture.height = 4;
    picture.pixels.assign(64, 255);
    static auto made = std::make_shared<texture>(std::move(picture), texture_options{}, "bench");
    return made;
}

void fill(endfall::canvas& c, int quads, const std::shared_ptr<texture>& t)
{
    // Positions walk a grid without divisions, so the loop measures the canvas, not the arithmetic.
    float x = 0, y = 0;
    for (int i = 0; i < quads; ++i) {
        c.render_quad({x, y}, {0.02f, 0.02f}, t, {1, 1, 1, 0.9f}, 0, 0, 0, 1, 1);
        x += 0.025f;
        if (x > 1) {
            x = 0;
            y = y > 1 ? 0 : y + 0.025f;
        }
    }
}

void canvas_fill(benchmark::State& state)
{
    endfall::canvas c;
    const auto t = quad_texture();
    const int quads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fill(c, quads, t);
        benchmark::DoNotOptimize(c.m_positions.data());
        c.clear();
    }
    state.SetItemsProcessed(state.iterations() * quads);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * quads * bytes_per_quad));
}

void memcpy_same_bytes(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0) * bytes_per_quad);
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Both in one loop, alternating, so they meet the same caches and clocks: the counter "ratio" is
// canvas quads per second over memcpy quads per second (1 would be as fast as copying).
void canvas_ratio_to_memcpy(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    endfall::canvas c;
    const auto t = quad_texture();
    const int quads = static_cast<int>(state.range(0));
    fill(c, quads, t);
    std::vector<char> to(static_cast<size_t>(quads * bytes_per_quad));
    double fill_seconds = 0, copy_seconds = 0;
    for (auto _ : state) {
        c.clear();
        const auto t0 = clock::now();
        fill(c, quads, t);
        benchmark::DoNotOptimize(c.m_positions.data());
        const auto t1 = clock::now();
        char* out = to.data();
        auto copy = [&out](const auto& list) {
            std::memcpy(out, list.data(), list.size() * sizeof(list[0]));
            out += list.size() * sizeof(list[0]);
        };
        copy(c.m_positions);
        copy(c.m_uvs);
        copy(c.m_colors);
        copy(c.m_indices);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = clock::now();
        fill_seconds += std::chrono::duration<double>(t1 - t0).count();
        copy_seconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations()) * quads;
    state.counters["canvas_Mquads_s"] = n / fill_seconds / 1e6;
    state.counters["memcpy_Mquads_s"] = n / copy_seconds / 1e6;
    state.counters["ratio"] = copy_seconds / fill_seconds;
}

// Fill and flush on the null backend: the copy into the mesh that every flush makes, and the
// bookkeeping of one draw.
void canvas_fill_and_flush(benchmark::State& state)
{
    auto r = create_null_renderer({540, 960});
    endfall::canvas c;
    const auto t = quad_texture();
    const int quads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fill(c, quads, t);
        c.flush(true, false);
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

} // namespace

BENCHMARK(canvas_fill)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(memcpy_same_bytes)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(canvas_ratio_to_memcpy)->Arg(1000)->Arg(10000)->Arg(50000)->UseManualTime();
BENCHMARK(canvas_fill_and_flush)->Arg(1000)->Arg(10000)->Arg(50000);
