// Frame duration and frame-rate cap arithmetic.
#include "engine/host/frame_clock.hpp"

#include <algorithm>

namespace engine::host {

frame_clock::frame_clock(std::optional<double> fixed_delta, delta_filter filter)
    : m_fixed(fixed_delta), m_filter(std::move(filter))
{
}

double frame_clock::begin_frame(double now)
{
    if (m_fixed)
        m_delta = *m_fixed;
    else if (m_frames == 0)
        m_delta = first_delta;
    else
        m_delta = std::clamp(now - m_frame_start, 0.0, max_delta);
    // The filter gets the number of the frame being begun, as m_frames rises only below; its
    // result is not clamped again.
    if (m_filter) m_delta = m_filter(m_frames + 1, m_delta);
    // The first frame adds nothing, so with a fixed 0.02 the third frame starts at time 0.04.
    if (m_frames > 0) m_time += m_delta;
    m_frame_start = now;
    ++m_frames;
    return m_delta;
}

double frame_clock::wait_before_next(double now) const
{
    if (m_target <= 0 || m_frames == 0) return 0.0;
    return std::max(0.0, m_frame_start + 1.0 / m_target - now);
}

} // namespace engine::host
