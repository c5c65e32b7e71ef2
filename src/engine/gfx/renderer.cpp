// The state tracking and statistics shared by every backend, and the release of backend objects
// when a resource dies.
#include "engine/gfx/renderer.hpp"

#include <chrono>
#include <vector>

namespace engine::gfx {
namespace {

// Keeps a record of what is bound and asks the backend for a new binding only when the record no
// longer fits, counting each change in m_stats. A resource carries the generation, id and version
// of its last upload, stamped by mark_uploaded; needs_upload compares them with the renderer and
// the resource, and release_gpu uses them to free the backend object. s_current joins the two
// sides, since a dying resource is handed no renderer. A draw uses whatever set_target, the camera
// and set_pass left behind, so those calls come first.
renderer* s_current = nullptr;

// Adds the time of one renderer call to the submit total.
class submit_clock {
public:
    explicit submit_clock(double& total) : m_total(total), m_start(std::chrono::steady_clock::now()) {}
    // Adds the time when the scope ends, so every way out of the timed call is counted.
    ~submit_clock() { m_total += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }

private:
    double& m_total;
    std::chrono::steady_clock::time_point m_start;
};
// Counted up before use, so the first renderer gets 1 and 0 stays free to mean "never uploaded".
std::uint32_t s_generations = 0;

} // namespace

// Takes over kind and version but not the backend id, so two resources never own one backend
// object; the assigned one uploads again on its next use. The release comes first because it still
// needs the old kind.
gpu_resource& gpu_resource::operator=(const gpu_resource& other)
{
    if (this != &other) {
        release_gpu();
        m_kind = other.m_kind;
        m_version = other.m_version;
    }
    return *this;
}

gpu_resource::~gpu_resource()
{
    release_gpu();
}

void gpu_resource::release_gpu()
{
    // An id means something only to the renderer that gave it out. If a resource was uploaded
    // under generation 1 and generation 2 is current, nothing is released, as the same number
    // could name another object there.
    if (m_gpu_generation != 0 && s_current && s_current->generation() == m_gpu_generation)
        s_current->release(m_kind, m_gpu_id);
    m_gpu_generation = 0;
    m_gpu_id = 0;
    m_gpu_version = 0;
}

renderer::renderer() : m_generation(++s_generations)
{
    s_current = this;
}

renderer::~renderer()
{
    // An older renderer that dies must not unset a newer one that has taken over.
    if (s_current == this) s_current = nullptr;
}

renderer* renderer::current()
{
    return s_current;
}

void renderer::mark_uploaded(const gpu_resource& r, std::uint32_t id) const
{
    // Draw calls take resources as const, yet the upload stamp is kept inside the resource, so the
    // const is cast away for these three fields only.
    auto& mutable_r = const_cast<gpu_resource&>(r);
    mutable_r.m_gpu_generation = m_generation;
    mutable_r.m_gpu_id = id;
    mutable_r.m_gpu_version = r.version();
}

void renderer::invalidate_state()
{
    m_state_known = false;
    m_target_known = false;
    // Without a shader, draw_mesh draws nothing until the next set_pass. The null units match no
    // texture, so each texture is bound anew.
    m_shader = nullptr;
    m_units.fill(nullptr);
}

glm::ivec2 renderer::target_size() const
{
    return m_target ? m_target->size() : screen_size();
}

void renderer::set_target(render_target* target)
{
    // The pointer alone is not enough: the same target is bound again when its version has moved
    // on or its backend object is out of date.
    if (!m_target_known || target != m_target || (target && needs_upload(*target)) ||
        (target && m_target_version != target->version())) {
        m_target = target;
        m_target_known = true;
        m_target_version = target ? target->version() : 0;
        ++m_stats.state_changes;
        do_bind_target(target);
    }
    // Runs even when the binding was skipped, because an earlier camera may have narrowed the
    // viewport. The size is read after m_target is set, as target_size looks at it.
    const glm::ivec2 size = target_size();
    set_viewport({0, 0, size.x, size.y});
    set_scissor(std::nullopt);
}

void renderer::set_viewport(const pixel_rect& pixels)
{
    if (pixels == m_viewport) return;
    m_viewport = pixels;
    ++m_stats.state_changes;
    do_viewport(pixels);
}

void renderer::set_scissor(const std::optional<pixel_rect>& pixels)
{
    if (pixels == m_scissor) return;
    m_scissor = pixels;
    ++m_stats.state_changes;
    do_scissor(pixels);
}

void renderer::clear(const std::optional<glm::vec4>& color, bool depth)
{
    if (!color && !depth) return;
    ++m_stats.clears;
    const submit_clock clock(m_submit_seconds);
    do_clear(color, depth);
}

void renderer::set_matrices(const glm::mat4& view, const glm::mat4& projection)
{
    // draw_mesh prefers a camera to the fixed matrices, so the camera has to go for these to take
    // effect.
    m_camera = nullptr;
    m_view = view;
    m_projection = projection;
}

void renderer::set_global_vector(std::string_view name, const glm::vec4& value)
{
    // A known name is overwritten in place, so each name occurs once and the list stops growing
    // when the same names are set every frame.
    for (auto& g : m_globals) {
        if (g.name == name) {
            g.vector = value;
            return;
        }
    }
    material_parameter& added = m_globals.emplace_back();
    added.name = std::string(name);
    added.kind = parameter_kind::vector;
    added.vector = value;
}

void renderer::set_pass(const material& m)
{
    const shader& s = *m.shader();
    if (&s != m_shader || m_shader_version != s.version() || needs_upload(s)) {
        m_shader = &s;
        m_shader_version = s.version();
        ++m_stats.state_changes;
        do_use_shader(s);
    }
    if (!m_state_known || s.state() != m_state) {
        m_state = s.state();
        m_state_known = true;
        ++m_stats.state_changes;
        do_render_state(s.state());
    }
    // One entry per parameter, in the material's order: vector, texture, texture gives -1, 0, 1. A
    // texture after the eighth also gets -1, and only the first 16 parameters have an entry.
    std::array<int, 16> units{};
    int next_unit = 0, index = 0;
    for (const auto& p : m.parameters()) {
        int unit = -1;
        if (p.kind == parameter_kind::texture && next_unit < max_texture_units) {
            unit = next_unit++;
            const texture& t = p.texture ? *p.texture : *texture::fallback();
            if (m_units[unit] != &t || m_unit_versions[unit] != t.version() || needs_upload(t)) {
                // Counted before the bind, because do_bind_texture uploads and needs_upload would
                // then say no.
                if (needs_upload(t)) ++m_stats.texture_uploads;
                m_units[unit] = &t;
                m_unit_versions[unit] = t.version();
                ++m_stats.state_changes;
                do_bind_texture(unit, t);
            }
        }
        if (index < static_cast<int>(units.size())) units[index++] = unit;
    }
    const submit_clock clock(m_submit_seconds);
    do_parameters(m, std::span<const int>(units.data(), static_cast<size_t>(index)));
}

void renderer::draw_mesh(const mesh& m, const glm::mat4& model)
{
    if (!m_shader || m.triangles().empty() || m.positions().empty()) return;
    const submit_clock clock(m_submit_seconds);
    if (needs_upload(m)) m_stats.buffer_uploads += 2; // the vertex buffer and the index buffer
    ++m_stats.draws;
    m_stats.vertices += m.vertex_count();
    m_stats.indices += m.triangles().size();
    if (m_camera)
        do_draw(m, model, m_camera->world_to_camera(), m_camera->projection());
    else
        do_draw(m, model, m_view, m_projection);
}

void renderer::blit(const render_target& source, render_target* destination)
{
    ++m_stats.blits;
    {
        // The inner scope stops the clock before set_target runs.
        const submit_clock clock(m_submit_seconds);
        do_blit(source, destination);
    }
    // The backend binds targets of its own for the copy.
    m_target_known = false;
    set_target(destination);
}

image renderer::read_pixels(render_target* source)
{
    // The returned image is made before the clock is destroyed, so the whole read is timed.
    const submit_clock clock(m_submit_seconds);
    return do_read_pixels(source);
}

void renderer::finish()
{
    const submit_clock clock(m_submit_seconds);
    do_finish();
}

void renderer::present()
{
    const submit_clock clock(m_submit_seconds);
    do_present();
}

} // namespace engine::gfx
