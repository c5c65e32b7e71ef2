// Frame time: how long each frame lasts in engine time (measured, or fixed by --fixed-dt), and how
// long to wait so the frame rate stays under its target. Pure arithmetic on the times it is given,
// so it is tested without sleeping; the host feeds it the steady clock.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace engine::host {

class frame_clock {
public:
    // A stalled frame (a debugger stop, a slow disk) counts as this long at most, so the game
    // does not jump ahead by the whole stall.
    static constexpr double max_delta = 0.25;
    // What the first frame counts as when frame time is measured: nothing came before it.
    static constexpr double first_delta = 1.0 / 60.0;

    // Given the frame being begun (1 for the first) and its duration as measured or fixed,
    // returns the duration the frame lasts: a recording notes it, a playback replaces it.
    using delta_filter = std::function<double(std::int64_t frame, double delta)>;

    explicit frame_clock(std::optional<double> fixed_delta = std::nullopt, delta_filter filter = {});

    // Starts a frame at `now` (seconds on a steady clock) and returns its duration.
    double begin_frame(double now);
    // Seconds still to wait at `now` before the next frame may begin; 0 when uncapped or late.
    double wait_before_next(double now) const;

    // <= 0 removes the cap.
    void set_target_frame_rate(int frames_per_second) { m_target = frames_per_second; }
    int target_frame_rate() const { return m_target; }

    double delta() const { return m_delta; }
    double time() const { return m_time; }                // engine seconds since the first frame began
    std::int64_t frame_count() const { return m_frames; } // frames begun

private:
    std::optional<double> m_fixed;
    delta_filter m_filter;
    int m_target = 0;
    double m_delta = 0.0;
    double m_time = 0.0;
    double m_frame_start = 0.0;
    std::int64_t m_frames = 0;
};

} // namespace engine::host
