// The null backend. Read-back gives the target's last clear colour, the only thing it knows.
#include "engine/gfx/null_renderer.hpp"

#include <map>

namespace engine::gfx {
namespace {

// Stands in for a GPU by handing out ids and remembering one clear colour per target. Binding a
// target gives it an id if it needs one, a clear stores the colour under the bound id, a blit
// copies it and read-back fills a picture with it. Id 0 is the screen, so the counter is raised
// before use and resources start at 1.
class null_renderer final : public renderer {
public:
    explicit null_renderer(glm::ivec2 screen_size) : m_screen(glm::max(screen_size, glm::ivec2(1))) {}

    const char* backend_name() const override { return "null"; }
    glm::ivec2 screen_size() const override { return m_screen; }

protected:
    void do_bind_target(render_target* target) override
    {
        if (target && needs_upload(*target)) mark_uploaded(*target, ++m_next_id);
        // Read after the marking above, which is what gives a new target its id.
        m_bound = target ? target->m_gpu_id : 0;
    }
    void do_viewport(const pixel_rect&) override {}
    void do_scissor(const std::optional<pixel_rect>&) override {}
    void do_clear(const std::optional<glm::vec4>& color, bool) override
    {
        if (color) m_clear_colors[m_bound] = *color;
    }
    void do_render_state(const render_state&) override {}
    void do_use_shader(const shader& s) override
    {
        if (needs_upload(s)) mark_uploaded(s, ++m_next_id);
    }
    void do_bind_texture(int, const texture& t) override
    {
        if (needs_upload(t)) mark_uploaded(t, ++m_next_id);
    }
    void do_parameters(const material&, std::span<const int>) override {}
    void do_draw(const mesh& m, const glm::mat4&, const glm::mat4&, const glm::mat4&) override
    {
        // A mesh this renderer already knows keeps its id when its data change, so one refilled
        // every frame does not use up a new id each time.
        if (needs_upload(m)) mark_uploaded(m, m.m_gpu_generation == generation() ? m.m_gpu_id : ++m_next_id);
    }
    void do_blit(const render_target& source, render_target* destination) override
    {
        const std::uint32_t from = source.m_gpu_generation == generation() ? source.m_gpu_id : 0;
        const std::uint32_t to =
            destination && destination->m_gpu_generation == generation() ? destination->m_gpu_id : 0;
        // Indexing adds a zero colour for an id that was not cleared yet. Adding to a map leaves
        // references to other entries valid, so both sides may do so in one statement.
        m_clear_colors[to] = m_clear_colors[from];
    }
    image do_read_pixels(render_target* source) override
    {
        const glm::ivec2 size = source ? source->size() : m_screen;
        // An id counts only with the generation that issued it; the same number from another
        // renderer would name a different resource here.
        const std::uint32_t id = source && source->m_gpu_generation == generation() ? source->m_gpu_id : 0;
        const color32 c = color32::from(m_clear_colors[id]);
        image picture;
        picture.width = size.x;
        picture.height = size.y;
        picture.pixels.resize(static_cast<size_t>(size.x) * size.y * 4);
        for (size_t i = 0; i < picture.pixels.size(); i += 4) {
            picture.pixels[i] = c.r;
            picture.pixels[i + 1] = c.g;
            picture.pixels[i + 2] = c.b;
            picture.pixels[i + 3] = c.a;
        }
        return picture;
    }
    void do_present() override {}
    // The kind can be ignored because all resources draw ids from one counter. Erasing an id
    // without a colour, such as a mesh's, does nothing.
    void do_release(resource_kind, std::uint32_t id) override { m_clear_colors.erase(id); }

private:
    glm::ivec2 m_screen;
    std::uint32_t m_next_id = 0;
    std::uint32_t m_bound = 0;
    std::map<std::uint32_t, glm::vec4> m_clear_colors;
};

} // namespace

std::unique_ptr<renderer> create_null_renderer(glm::ivec2 screen_size)
{
    return std::make_unique<null_renderer>(screen_size);
}

} // namespace engine::gfx
