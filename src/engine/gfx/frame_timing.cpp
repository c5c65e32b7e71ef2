// Frame timing samples and their report.
#include "engine/gfx/frame_timing.hpp"

#include "engine/gfx/renderer.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::gfx {
namespace {

// Collects four durations per frame, in seconds, and prints their median and 99th percentile in
// milliseconds plus an average CPU cost. A frame runs begin_frame, end_update, any post-render
// pairs, then end_frame, which stores the totals. The renderer's submit clock is reset at the
// frame's start and read as a running total, so its share inside the post-render step can be taken
// out.
double process_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

void frame_timing::begin_frame(renderer& r)
{
    m_renderer = &r;
    r.reset_stats();
    m_frame_start = clock::now();
    m_post = m_post_submit = 0;
}

void frame_timing::end_update()
{
    m_update.push_back(since(m_frame_start));
}

void frame_timing::begin_post_render()
{
    m_post_start = clock::now();
    // Submit time so far, so that end_post_render can add only what accrued within this step.
    m_submit_at_post = m_renderer ? m_renderer->submit_seconds() : 0;
}

void frame_timing::end_post_render()
{
    // Added rather than assigned, so several post-render steps in one frame sum up.
    m_post += since(m_post_start);
    m_post_submit += (m_renderer ? m_renderer->submit_seconds() : 0) - m_submit_at_post;
}

void frame_timing::end_frame()
{
    // A 5 ms step with 2 ms of submit counts as 3 ms of fill; max keeps clock differences from
    // giving a negative time.
    m_fill.push_back(std::max(0.0, m_post - m_post_submit));
    m_submit.push_back(m_renderer ? m_renderer->submit_seconds() : 0);
    m_frame.push_back(since(m_frame_start));
    m_cpu_last = process_cpu_seconds();
    // Process CPU time is cumulative, so its value at the end of the 30th frame is the baseline
    // report subtracts.
    if (m_frame.size() == warmup_frames) m_cpu_after_warmup = m_cpu_last;
}

double frame_timing::quantile(std::vector<double> samples, double q)
{
    if (samples.empty()) return 0;
    // samples is a by-value copy, so sorting leaves the recorded frame order alone.
    std::sort(samples.begin(), samples.end());
    // Nearest rank counts from 1: five samples at q 0.5 give ceil(2.5) = 3, hence index 2. q 0
    // gives rank 0, which maps to the first sample.
    const size_t rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * samples.size()));
    return samples[std::min(samples.size() - 1, rank == 0 ? 0 : rank - 1)];
}

std::string frame_timing::report() const
{
    std::string out;
    char line[128];
    std::snprintf(line, sizeof line, "%-12s %9s %9s\n", "ms", "median", "p99");
    out += line;
    const std::pair<const char*, const std::vector<double>*> rows[] = {
        {"update", &m_update}, {"canvas fill", &m_fill}, {"gl submit", &m_submit}, {"frame", &m_frame}};
    for (const auto& [name, samples] : rows) {
        std::snprintf(line, sizeof line, "%-12s %9.3f %9.3f\n", name, quantile(*samples, 0.5) * 1000,
                      quantile(*samples, 0.99) * 1000);
        out += line;
    }
    // Strictly greater, so counted is at least 1 and the division below is valid.
    if (m_frame.size() > warmup_frames) {
        const size_t counted = m_frame.size() - warmup_frames;
        std::snprintf(line, sizeof line, "cpu per frame: %.3f ms over %zu frames\n",
                      (m_cpu_last - m_cpu_after_warmup) * 1000 / static_cast<double>(counted), counted);
        out += line;
    }
    return out;
}

} // namespace engine::gfx
