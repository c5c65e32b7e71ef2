// The renderer interface that the host, the scene's cameras, the quad canvas and the UI draw through.
// Two backends: OpenGL (gl/gl_renderer.hpp) and null (null_renderer.hpp, draws nothing and counts).
// The base class tracks the bound state and the statistics, so both backends count the same way and a
// backend is only asked for real changes.
#pragma once
#include "engine/gfx/camera.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/render_target.hpp"
#include "engine/gfx/types.hpp"

#include <array>
#include <optional>

namespace engine::gfx {

class renderer {
public:
    virtual ~renderer();
    renderer(const renderer&) = delete;
    renderer& operator=(const renderer&) = delete;

    // The renderer made last that is still alive; resources upload to it on first use.
    static renderer* current();
    std::uint32_t generation() const { return m_generation; }
    virtual const char* backend_name() const = 0;

    // Pixels of the screen (the window's drawable).
    virtual glm::ivec2 screen_size() const = 0;

    // Where draws go: a render target, or the screen (nullptr). Resets viewport and scissor to the
    // whole target.
    void set_target(render_target* target);
    render_target* target() const { return m_target; }
    glm::ivec2 target_size() const;
    void set_viewport(const pixel_rect& pixels);
    const pixel_rect& viewport() const { return m_viewport; }
    // Draws outside the rectangle are cut away; nothing to draw everywhere.
    void set_scissor(const std::optional<pixel_rect>& pixels);
    void clear(const std::optional<glm::vec4>& color, bool depth);

    // The camera whose view and projection shaders receive ("u_view", "u_projection"), read at each
    // draw, so a camera moved during the frame is seen at once. Without a camera, the fixed matrices.
    void set_camera(const camera* c) { m_camera = c; }
    const camera* active_camera() const { return m_camera; }
    void forget_camera(const camera* c)
    {
        if (m_camera == c) m_camera = nullptr;
    }
    void set_matrices(const glm::mat4& view, const glm::mat4& projection);

    // Values every shader may read, set once a frame (camera position, light, time): shaders that
    // declare a uniform of that name get it at each set_pass.
    void set_global_vector(std::string_view name, const glm::vec4& value);
    const std::vector<material_parameter>& globals() const { return m_globals; }

    // Activates the material: its shader, render state and parameters, kept for the following
    // draws until the next set_pass. The material must stay alive that long.
    void set_pass(const material& m);
    // Draws the mesh's triangles with the active pass and the model matrix ("u_model").
    void draw_mesh(const mesh& m, const glm::mat4& model);

    // The whole source onto the whole destination (nullptr: the screen), scaled with linear filtering.
    void blit(const render_target& source, render_target* destination);
    // The contents of a target (nullptr: the screen), first row the top of the picture.
    image read_pixels(render_target* source);
    void present();
    // Waits until everything issued so far is drawn (for timing; frames never need it).
    void finish();
    // Seconds spent inside the renderer's calls since the counters were reset: what the GPU side
    // costs the CPU (uploads, draws, copies, present, finish).
    double submit_seconds() const { return m_submit_seconds; }

    const render_stats& stats() const { return m_stats; }
    void reset_stats()
    {
        m_stats = {};
        m_submit_seconds = 0;
    }

    // Called by a resource when it is destroyed; frees the backend's object for it.
    void release(resource_kind kind, std::uint32_t id) { do_release(kind, id); }

protected:
    renderer();

    // True when the resource has no backend object of this renderer yet, or an older version.
    bool needs_upload(const gpu_resource& r) const
    {
        return r.m_gpu_generation != m_generation || r.m_gpu_version != r.version();
    }
    void mark_uploaded(const gpu_resource& r, std::uint32_t id) const;
    // Forgets all bound state (after a context loss or when the backend bound things itself).
    void invalidate_state();

    virtual void do_bind_target(render_target* target) = 0;
    virtual void do_viewport(const pixel_rect& pixels) = 0;
    virtual void do_scissor(const std::optional<pixel_rect>& pixels) = 0;
    virtual void do_clear(const std::optional<glm::vec4>& color, bool depth) = 0;
    virtual void do_render_state(const render_state& state) = 0;
    virtual void do_use_shader(const shader& s) = 0;
    // Binds the texture to the unit, uploading it first when needs_upload says so.
    virtual void do_bind_texture(int unit, const texture& t) = 0;
    // Sets every parameter of the material on the shader in use (textures to their units).
    virtual void do_parameters(const material& m, std::span<const int> units) = 0;
    // Draws, uploading the mesh first when needs_upload says so.
    virtual void do_draw(const mesh& m, const glm::mat4& model, const glm::mat4& view, const glm::mat4& projection) = 0;
    virtual void do_blit(const render_target& source, render_target* destination) = 0;
    virtual image do_read_pixels(render_target* source) = 0;
    virtual void do_present() = 0;
    virtual void do_finish() {}
    virtual void do_release(resource_kind kind, std::uint32_t id) = 0;

    render_stats m_stats;
    double m_submit_seconds = 0;

private:
    std::uint32_t m_generation;
    render_target* m_target = nullptr;
    bool m_target_known = false;
    std::uint64_t m_target_version = 0;
    pixel_rect m_viewport;
    std::optional<pixel_rect> m_scissor;
    bool m_state_known = false;
    render_state m_state;
    const shader* m_shader = nullptr;
    std::uint64_t m_shader_version = 0;
    static constexpr int max_texture_units = 8;
    std::array<const texture*, max_texture_units> m_units{};
    std::array<std::uint64_t, max_texture_units> m_unit_versions{};
    const camera* m_camera = nullptr;
    glm::mat4 m_view{1};
    glm::mat4 m_projection{1};
    std::vector<material_parameter> m_globals;
};

} // namespace engine::gfx
