// Frame timing for --bench-frames: per frame, the update, the canvas fill (the post-render step
// without the renderer calls inside it), the GL submit (every renderer call of the frame, ending
// with a finish so the GPU's work is counted) and the whole frame; reported as median and 99th
// percentile in milliseconds; then the CPU time of a frame (every thread of the process, the GL
// driver's included) averaged over the frames after a warm-up, the figure compared with the
// reference programs under bench/.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace engine::gfx {

class renderer;

class frame_timing {
public:
    // Call at the frame's start; resets the renderer's submit clock.
    void begin_frame(renderer& r);
    void end_update();
    void begin_post_render();
    void end_post_render();
    // Call at the frame's end (after present and finish).
    void end_frame();

    size_t frames() const { return m_frame.size(); }
    // The table: one row per measure with median and p99 in ms, and the CPU line.
    std::string report() const;

    // Frames left out of the CPU figure: start-up work (uploads, shader variants) lands in them.
    static constexpr size_t warmup_frames = 30;

    // The q-th quantile (0..1) of the samples, nearest rank; 0 when empty.
    static double quantile(std::vector<double> samples, double q);

private:
    using clock = std::chrono::steady_clock;
    static double since(clock::time_point t) { return std::chrono::duration<double>(clock::now() - t).count(); }

    renderer* m_renderer = nullptr;
    clock::time_point m_frame_start, m_post_start;
    double m_submit_at_post = 0, m_post = 0, m_post_submit = 0;
    std::vector<double> m_update, m_fill, m_submit, m_frame;
    double m_cpu_after_warmup = 0, m_cpu_last = 0;
};

} // namespace engine::gfx
