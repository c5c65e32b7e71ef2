// The GL backend: context creation, uploads of textures, meshes and targets on first use, shader
// compilation with the version header of the API in use, draws, blits and read-back.
//
// Vertex buffers hold one block per attribute (positions, uvs, colours, normals), so a mesh refilled
// every frame goes to the GPU in one mapped write of its vertex data (plus one of its indices) and
// nothing is interleaved on the CPU. Attribute locations: 0 position, 1 uv, 2 colour, 3 normal.
#include "engine/gfx/gl/gl_renderer.hpp"

#include "engine/device/game_names.hpp"
#include "engine/device/log.hpp"
#include "engine/gfx/gl/gl_functions.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gfx::gl {
namespace {

// A linked program and its uniform locations. The three matrix uniforms are looked up at link time
// because do_draw sets them on each call; other names go into locations on first use, through
// uniform(). An id of 0 marks a failed link, and a location of -1 a uniform the program lacks.
struct program_info {
    GLuint id = 0;
    GLint model = -1, view = -1, projection = -1;
    std::unordered_map<std::string, GLint> locations;
};

// GL objects of one mesh. The capacities are the bytes allocated by glBufferData, which for a
// dynamic mesh may exceed the bytes in use; ensure_mesh compares against them to decide whether to
// allocate again.
struct mesh_info {
    GLuint vao = 0, vertices = 0, indices = 0;
    size_t vertex_capacity = 0, index_capacity = 0;
    GLsizei index_count = 0;
};

struct texture_info {
    GLuint id = 0;
};

struct target_info {
    GLuint framebuffer = 0, color = 0, depth = 0;
};

class gl_renderer final : public renderer {
public:
    // The context must be current and the functions loaded before this runs, since the body calls
    // GL straight away.
    gl_renderer(SDL_Window* window, SDL_GLContext context, bool owns_context, api used, const functions& f)
        : m_window(window), m_context(context), m_owns_context(owns_context), m_api(used), gl(f)
    {
        gl.glFrontFace(GL_CW); // clockwise with y up is the front face, as the meshes are wound
        gl.glDepthFunc(GL_LEQUAL);
        // Rows of pixel data are packed without padding, both for uploads and for read-back.
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The window's framebuffer is not number 0 on every platform, so whatever is bound at
        // construction is taken as the screen. The caller must therefore not leave an offscreen
        // framebuffer bound here.
        GLint fbo = 0;
        gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        m_screen_framebuffer = static_cast<GLuint>(fbo);
        gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_max_texture_size);
    }

    ~gl_renderer() override
    {
        // Deletes act on the current context, and another window's context may be current by now.
        // With the wrong one, equal names belonging to that context would be deleted instead.
        SDL_GL_MakeCurrent(m_window, m_context);
        for (auto& [id, p] : m_programs) gl.glDeleteProgram(p.id);
        for (auto& [id, m] : m_meshes) delete_mesh(m);
        for (auto& [id, t] : m_textures) gl.glDeleteTextures(1, &t.id);
        for (auto& [id, t] : m_targets) delete_target(t);
        // A context adopted through create_renderer_for_context stays alive for its owner; only
        // the GL objects made here are removed from it.
        if (m_owns_context) SDL_GL_DeleteContext(m_context);
    }

    const char* backend_name() const override { return m_api == api::es_3_0 ? "gl-es-3.0" : "gl-3.3-core"; }
    api used_api() const { return m_api; }

    // Size in pixels, which on a high-density display differs from the window's size in points. A
    // window reporting 0x0 yields 1x1, so callers can divide by either side.
    glm::ivec2 screen_size() const override
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        return {std::max(w, 1), std::max(h, 1)};
    }

protected:
    void do_bind_target(render_target* target) override
    {
        // ensure_target runs first, as an argument, because creating a target binds framebuffers
        // of its own; the bind made here is then the last one and holds.
        gl.glBindFramebuffer(GL_FRAMEBUFFER, target ? ensure_target(*target).framebuffer : m_screen_framebuffer);
    }

    void do_viewport(const pixel_rect& p) override { gl.glViewport(p.x, p.y, p.width, p.height); }

    // No rectangle means no clipping at all. Negative sizes become 0, which clips everything,
    // because GL rejects a negative size with an error and would keep the previous rectangle.
    void do_scissor(const std::optional<pixel_rect>& p) override
    {
        if (p) {
            gl.glEnable(GL_SCISSOR_TEST);
            gl.glScissor(p->x, p->y, std::max(p->width, 0), std::max(p->height, 0));
        } else {
            gl.glDisable(GL_SCISSOR_TEST);
        }
    }

    void do_clear(const std::optional<glm::vec4>& color, bool depth) override
    {
        GLbitfield bits = 0;
        if (color) {
            gl.glClearColor(color->r, color->g, color->b, color->a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            gl.glDepthMask(GL_TRUE); // clearing depth needs depth writes on
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        gl.glClear(bits);
        // Puts back the write mask of the last render state, which is the reason m_state is kept.
        // Without this, a clear in the middle of a frame would leave depth writes on for draws
        // that asked for none.
        if (depth) gl.glDepthMask(m_state.depth_write ? GL_TRUE : GL_FALSE);
    }

    void do_render_state(const render_state& s) override
    {
        // Remembered for do_clear, which changes the depth mask and has to restore it.
        m_state = s;
        switch (s.blend) {
        case blend_mode::opaque: gl.glDisable(GL_BLEND); break;
        case blend_mode::alpha:
            gl.glEnable(GL_BLEND);
            // Alpha has its own factors so that the target keeps correct coverage. Source alpha
            // 0.5 over an opaque pixel gives 0.5 * 1 + 1 * 0.5 = 1; using GL_SRC_ALPHA for alpha
            // too would give 0.25 + 0.5 = 0.75 and leave the target partly transparent.
            gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case blend_mode::additive:
            gl.glEnable(GL_BLEND);
            // Adds light to the colour but leaves the alpha of the target as it was (source times
            // 0, destination times 1).
            gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case blend_mode::premultiplied:
            gl.glEnable(GL_BLEND);
            // The colour already contains its alpha, so it is added unscaled; multiplying by alpha
            // again would darken soft edges.
            gl.glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
        // GL writes no depth while the test is off, whatever depth_write says.
        if (s.depth_test)
            gl.glEnable(GL_DEPTH_TEST);
        else
            gl.glDisable(GL_DEPTH_TEST);
        gl.glDepthMask(s.depth_write ? GL_TRUE : GL_FALSE);
        if (s.cull == cull_mode::none) {
            gl.glDisable(GL_CULL_FACE);
        } else {
            gl.glEnable(GL_CULL_FACE);
            gl.glCullFace(s.cull == cull_mode::back ? GL_BACK : GL_FRONT);
        }
    }

    void do_use_shader(const shader& s) override
    {
        // The pointer refers to an element of m_programs. An unordered_map keeps its elements in
        // place when it grows, so only erasing the entry invalidates it, and both places that
        // erase one clear m_program first.
        m_program = &ensure_program(s);
        gl.glUseProgram(m_program->id);
    }

    void do_bind_texture(int unit, const texture& t) override
    {
        // The unit is selected before ensure_texture, since an upload binds the texture to the
        // active unit. In the other order it would replace the texture of whichever unit was used
        // last.
        gl.glActiveTexture(GL_TEXTURE0 + unit);
        gl.glBindTexture(GL_TEXTURE_2D, ensure_texture(t).id);
    }

    // Sets the uniforms of the program in use, so do_use_shader has to come first. The units run
    // parallel to the material's parameters, with one entry for each parameter and not just for
    // the textures; -1 stands for no unit.
    void do_parameters(const material& m, std::span<const int> units) override
    {
        if (!m_program) return;
        size_t index = 0;
        for (const auto& p : m.parameters()) {
            const int unit = index < units.size() ? units[index] : -1;
            // Advanced before the skip below, so that a parameter the shader does not use still
            // takes up its place in units.
            ++index;
            const GLint location = uniform(p.name);
            if (location < 0) continue;
            switch (p.kind) {
            case parameter_kind::texture:
                // A sampler uniform holds the number of the texture unit, not the GL name of the
                // texture.
                if (unit >= 0) gl.glUniform1i(location, unit);
                break;
            case parameter_kind::vector: gl.glUniform4fv(location, 1, glm::value_ptr(p.vector)); break;
            case parameter_kind::integer: gl.glUniform1i(location, p.integer); break;
            case parameter_kind::floating: gl.glUniform1f(location, p.floating); break;
            case parameter_kind::matrix: gl.glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(p.matrix)); break;
            }
        }
        // Globals are set after the material, so a global wins over a material parameter of the
        // same name. They are passed as four-component vectors, and the shader must declare them
        // as vec4.
        for (const auto& g : globals()) {
            const GLint location = uniform(g.name);
            if (location >= 0) gl.glUniform4fv(location, 1, glm::value_ptr(g.vector));
        }
    }

    // Expects the program, textures and state to be set already. The mesh is uploaded here if it
    // is new or changed. GL ignores a uniform location of -1, so a shader may leave out matrices
    // it does not need.
    void do_draw(const mesh& m, const glm::mat4& model, const glm::mat4& view, const glm::mat4& projection) override
    {
        if (!m_program || !m_program->id) return;
        mesh_info& info = ensure_mesh(m);
        gl.glUniformMatrix4fv(m_program->model, 1, GL_FALSE, glm::value_ptr(model));
        gl.glUniformMatrix4fv(m_program->view, 1, GL_FALSE, glm::value_ptr(view));
        gl.glUniformMatrix4fv(m_program->projection, 1, GL_FALSE, glm::value_ptr(projection));
        gl.glBindVertexArray(info.vao);
        // The null pointer is an offset of 0 into the index buffer recorded in the vertex array.
        // An index count of 0 draws nothing.
        gl.glDrawElements(GL_TRIANGLES, info.index_count, GL_UNSIGNED_INT, nullptr);
        // Unbound so that a later bind of an element buffer cannot alter this mesh's vertex array,
        // which stores that binding.
        gl.glBindVertexArray(0);
    }

    // Copies colour only, stretching it to the destination's size; a null destination is the
    // screen. Both targets are prepared before the binds below, because creating one changes the
    // framebuffer bindings.
    void do_blit(const render_target& source, render_target* destination) override
    {
        const target_info& from = ensure_target(source);
        const GLuint to = destination ? ensure_target(*destination).framebuffer : m_screen_framebuffer;
        if (from.framebuffer == to) return; // the camera image is the screen already
        const glm::ivec2 to_size = destination ? destination->size() : screen_size();
        // The scissor rectangle also clips blits, so a leftover one would cut off part of the
        // copy.
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        const bool same = to_size == source.size();
        // At equal sizes each pixel maps onto exactly one other and nearest copies it unchanged;
        // linear filtering is needed only when scaling.
        gl.glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, to_size.x, to_size.y, GL_COLOR_BUFFER_BIT,
                             same ? GL_NEAREST : GL_LINEAR);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, to);
    }

    // Returns RGBA bytes with the top row first; a null source reads the screen. glReadPixels
    // waits for the pending drawing, so this call stalls the caller.
    image do_read_pixels(render_target* source) override
    {
        const glm::ivec2 size = source ? source->size() : screen_size();
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, source ? ensure_target(*source).framebuffer : m_screen_framebuffer);
        image picture;
        picture.width = size.x;
        picture.height = size.y;
        picture.pixels.resize(static_cast<size_t>(size.x) * size.y * 4);
        gl.glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
        // GL's first row is the bottom one.
        const size_t row = static_cast<size_t>(size.x) * 4;
        std::vector<std::uint8_t> swap(row);
        // Swaps rows from the outside in, up to the middle. With 5 rows, 0 trades with 4 and 1
        // with 3, and row 2 stays where it is.
        for (int y = 0; y < size.y / 2; ++y) {
            std::uint8_t* a = picture.pixels.data() + y * row;
            std::uint8_t* b = picture.pixels.data() + (size.y - 1 - y) * row;
            std::memcpy(swap.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, swap.data(), row);
        }
        // Reading changed the read framebuffer, and ensure_target may have changed the draw one
        // too, so the renderer's current target is bound again.
        rebind_current_target();
        return picture;
    }

    void do_present() override { SDL_GL_SwapWindow(m_window); }
    void do_finish() override { gl.glFinish(); }

    // Frees what was uploaded under an id; an id that is not in the map is ignored. The context is
    // made current first because a resource can be released while another window's context is
    // current.
    void do_release(resource_kind kind, std::uint32_t id) override
    {
        SDL_GL_MakeCurrent(m_window, m_context);
        switch (kind) {
        case resource_kind::texture:
            if (auto it = m_textures.find(id); it != m_textures.end()) {
                gl.glDeleteTextures(1, &it->second.id);
                m_textures.erase(it);
            }
            break;
        case resource_kind::mesh:
            if (auto it = m_meshes.find(id); it != m_meshes.end()) {
                delete_mesh(it->second);
                m_meshes.erase(it);
            }
            break;
        case resource_kind::shader:
            if (auto it = m_programs.find(id); it != m_programs.end()) {
                if (m_program == &it->second) m_program = nullptr;
                gl.glDeleteProgram(it->second.id);
                m_programs.erase(it);
            }
            break;
        case resource_kind::render_target:
            if (auto it = m_targets.find(id); it != m_targets.end()) {
                delete_target(it->second);
                m_targets.erase(it);
            }
            break;
        }
        // GL resets a binding to 0 when the bound texture or framebuffer is deleted, so state
        // remembered as already set may no longer hold.
        invalidate_state();
    }

private:
    void rebind_current_target()
    {
        render_target* t = target();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, t ? ensure_target(*t).framebuffer : m_screen_framebuffer);
    }

    // Looks a location up once per program and name. A result of -1 is cached as well, so a name
    // the shader lacks costs one query to the driver and not one per draw. Needs m_program to be
    // set.
    GLint uniform(const std::string& name)
    {
        auto found = m_program->locations.find(name);
        if (found != m_program->locations.end()) return found->second;
        const GLint location = gl.glGetUniformLocation(m_program->id, name.c_str());
        m_program->locations.emplace(name, location);
        return location;
    }

    // Goes in front of each shader source, because #version must come before any other code; the
    // sources must not carry their own. ES fragment shaders have no default precision for floats,
    // so it is given here.
    std::string header() const
    {
        return m_api == api::es_3_0 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
    }

    GLuint compile(GLenum stage, const std::string& source, const std::string& name, std::string& log_text)
    {
        const std::string full = header() + source;
        const char* text = full.c_str();
        GLuint id = gl.glCreateShader(stage);
        gl.glShaderSource(id, 1, &text, nullptr);
        gl.glCompileShader(id);
        GLint ok = 0;
        gl.glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char buffer[2048] = {};
            // One byte less than the buffer, which starts out zeroed, so the text ends in a zero
            // even if the driver writes nothing.
            gl.glGetShaderInfoLog(id, sizeof buffer - 1, nullptr, buffer);
            log_text = "shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + buffer;
            gl.glDeleteShader(id);
            return 0;
        }
        return id;
    }

    // Builds a program from both stages and returns it with id 0 if any step fails, after logging
    // the reason. The fragment stage is not compiled once the vertex stage has failed, so the log
    // shows the first error.
    program_info link(const shader& s)
    {
        program_info info;
        std::string error;
        const GLuint vs = compile(GL_VERTEX_SHADER, s.vertex_source(), s.name(), error);
        const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, s.fragment_source(), s.name(), error) : 0;
        if (vs && fs) {
            info.id = gl.glCreateProgram();
            gl.glAttachShader(info.id, vs);
            gl.glAttachShader(info.id, fs);
            gl.glLinkProgram(info.id);
            GLint ok = 0;
            gl.glGetProgramiv(info.id, GL_LINK_STATUS, &ok);
            if (!ok) {
                char buffer[2048] = {};
                gl.glGetProgramInfoLog(info.id, sizeof buffer - 1, nullptr, buffer);
                error = "shader " + s.name() + " (link): " + buffer;
                gl.glDeleteProgram(info.id);
                info.id = 0;
            }
        }
        // A shader attached to a program is only marked for deletion and goes away with the
        // program, so the linked program stays usable.
        if (vs) gl.glDeleteShader(vs);
        if (fs) gl.glDeleteShader(fs);
        if (!info.id) log::error(error);
        info.model = info.id ? gl.glGetUniformLocation(info.id, "u_model") : -1;
        info.view = info.id ? gl.glGetUniformLocation(info.id, "u_view") : -1;
        info.projection = info.id ? gl.glGetUniformLocation(info.id, "u_projection") : -1;
        return info;
    }

    // Returns the program of a shader, compiling it when it is new or changed. Each new build gets
    // a new id, unlike textures, meshes and targets, which keep theirs when refilled.
    program_info& ensure_program(const shader& s)
    {
        if (!needs_upload(s)) {
            if (auto it = m_programs.find(s.m_gpu_id); it != m_programs.end()) return it->second;
        }
        // An id counts only if it was given out under the current generation; otherwise the same
        // number could belong to an unrelated program here. An id of 0 finds nothing, as ids start
        // at 1.
        if (s.m_gpu_generation == generation()) do_release_program(s.m_gpu_id);
        program_info info = link(s);
        // Draw with the fallback shader, so the fault shows as magenta instead of nothing.
        if (!info.id) info = link(*shader::fallback());
        const std::uint32_t id = ++m_next_id;
        mark_uploaded(s, id);
        // A failed shader has the fallback program stored under its own id, so later draws find a
        // usable entry without asking whether it compiled.
        return m_programs[id] = std::move(info);
    }

    // Runs during drawing, when the context is already current; do_release handles releases
    // requested from outside.
    void do_release_program(std::uint32_t id)
    {
        if (auto it = m_programs.find(id); it != m_programs.end()) {
            if (m_program == &it->second) m_program = nullptr;
            gl.glDeleteProgram(it->second.id);
            m_programs.erase(it);
        }
    }

    // Uploads a new or changed texture and leaves it bound to the active unit. A refilled texture
    // keeps its id and GL name; glTexImage2D replaces the storage, so a change of size needs no
    // new object.
    texture_info& ensure_texture(const texture& t)
    {
        if (!needs_upload(t)) {
            if (auto it = m_textures.find(t.m_gpu_id); it != m_textures.end()) return it->second;
        }
        std::uint32_t id = t.m_gpu_generation == generation() ? t.m_gpu_id : 0;
        if (!id || !m_textures.count(id)) {
            id = ++m_next_id;
            gl.glGenTextures(1, &m_textures[id].id);
        }
        texture_info& info = m_textures[id];
        gl.glBindTexture(GL_TEXTURE_2D, info.id);
        // A picture the driver cannot take would sample as black: show the fallback, so it is seen.
        const bool too_large = t.width() > m_max_texture_size || t.height() > m_max_texture_size;
        if (too_large)
            log::error("texture " + t.name() + " (" + std::to_string(t.width()) + "x" + std::to_string(t.height()) +
                       ") is larger than the " + std::to_string(m_max_texture_size) +
                       " pixels a side this driver takes; showing the fallback");
        const image& picture = too_large ? texture::fallback()->picture() : t.picture();
        upload_level(0, picture);
        const texture_options& o = t.options();
        const bool linear = o.filter == filter_mode::linear;
        // Levels made with the picture on its worker thread; llvmpipe's own generation of them
        // drew every level with a shader of its own, about 120 ms of the first frame for the
        // planet's pictures.
        const std::vector<image>& levels = too_large ? std::vector<image>() : t.mip_levels();
        // The stored levels begin with the first reduced picture, so levels[0] becomes GL level 1.
        // GL samples a mipmapped texture only if its chain is complete down to 1x1, so the list
        // has to reach that size.
        if (o.mipmaps && !levels.empty()) {
            for (size_t level = 0; level < levels.size(); ++level)
                upload_level(static_cast<GLint>(level + 1), levels[level]);
        } else if (o.mipmaps) {
            // Taken when no levels came with the picture, and also for the fallback shown in place
            // of a picture that is too large.
            gl.glGenerateMipmap(GL_TEXTURE_2D);
        }
        // The filter must match the levels present: a mipmapping filter on a texture with level 0
        // alone makes it incomplete, and it samples as black.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                           o.mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                     : (linear ? GL_LINEAR : GL_NEAREST));
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                           o.wrap_u == wrap_mode::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                           o.wrap_v == wrap_mode::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        mark_uploaded(t, id);
        t.uploaded();
        return info;
    }

    // One level of the bound texture. Rows go up bottom first, so v = 0 is the bottom of the
    // picture: they are turned over a band at a time through a small buffer, not through a second
    // copy of the whole picture.
    void upload_level(GLint level, const image& picture)
    {
        const size_t row = static_cast<size_t>(picture.width) * 4;
        // Rows that fit in the staging buffer, at least one. A picture 1024 wide has rows of 4096
        // bytes, so a band is 262144 / 4096 = 64 rows; a row larger than the buffer goes up by
        // itself.
        const int band = static_cast<int>(std::max<size_t>(1, staging_bytes / row));
        m_staging.resize(row * static_cast<size_t>(std::min(band, picture.height)));
        // Allocates the level without data; the bands below fill it.
        gl.glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        nullptr);
        // With 100 rows and a band of 64, the first pass sends picture rows 99 down to 36 to GL
        // rows 0 to 63, and the second sends rows 35 down to 0 to GL rows 64 to 99.
        for (int first = 0; first < picture.height; first += band) {
            const int rows = std::min(band, picture.height - first);
            for (int y = 0; y < rows; ++y)
                std::memcpy(m_staging.data() + y * row, picture.pixels.data() + (picture.height - 1 - first - y) * row,
                            row);
            gl.glTexSubImage2D(GL_TEXTURE_2D, level, 0, first, picture.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                               m_staging.data());
        }
    }

    // Capacity for a dynamic buffer: kept while it suffices, otherwise doubled from at least 4096
    // until it fits. Needing 10000 bytes with 4096 allocated gives 16384. It does not shrink, so a
    // mesh whose size varies from frame to frame soon stops allocating.
    static size_t grow(size_t needed, size_t capacity)
    {
        if (needed <= capacity) return capacity;
        size_t c = std::max<size_t>(capacity, 4096);
        while (c < needed) c *= 2;
        return c;
    }

    // Copies one attribute block and moves the cursor past it, so the order of the calls decides
    // the layout of the buffer.
    template <class T>
    static void put(std::uint8_t*& cursor, const std::vector<T>& data)
    {
        if (data.empty()) return;
        std::memcpy(cursor, data.data(), data.size() * sizeof(T));
        cursor += data.size() * sizeof(T);
    }

    // Uploads a new or changed mesh and describes its layout in its vertex array, so that drawing
    // needs only that one bind. A changed mesh keeps its id and buffers.
    mesh_info& ensure_mesh(const mesh& m)
    {
        std::uint32_t id = m.m_gpu_generation == generation() ? m.m_gpu_id : 0;
        if (id && !needs_upload(m)) {
            if (auto it = m_meshes.find(id); it != m_meshes.end()) return it->second;
        }
        if (!id || !m_meshes.count(id)) {
            id = ++m_next_id;
            mesh_info& made = m_meshes[id];
            gl.glGenVertexArrays(1, &made.vao);
            gl.glGenBuffers(1, &made.vertices);
            gl.glGenBuffers(1, &made.indices);
        }
        mesh_info& info = m_meshes[id];
        const size_t n = m.vertex_count();
        // An attribute counts as present only with exactly one value per vertex; a list of any
        // other length is left out, since the blocks and offsets are all computed from n.
        const bool has_uv = m.uvs().size() == n, has_color = m.colors().size() == n,
                   has_normal = m.normals().size() == n;
        const size_t bytes = n * sizeof(glm::vec3) + (has_uv ? n * sizeof(glm::vec2) : 0) +
                             (has_color ? n * sizeof(color32) : 0) + (has_normal ? n * sizeof(glm::vec3) : 0);
        const size_t index_bytes = m.triangles().size() * sizeof(std::uint32_t);
        const GLenum usage = m.dynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;

        gl.glBindVertexArray(info.vao);
        gl.glBindBuffer(GL_ARRAY_BUFFER, info.vertices);
        // Static meshes get exactly the bytes they need, dynamic ones spare room. Storage is
        // allocated again only if this size differs from the last one.
        const size_t vertex_capacity = m.dynamic() ? grow(bytes, info.vertex_capacity) : bytes;
        if (vertex_capacity != info.vertex_capacity) {
            gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity), nullptr, usage);
            info.vertex_capacity = vertex_capacity;
        }
        if (bytes) {
            // Invalidating tells the driver the old contents are not needed, so it can hand out
            // fresh memory and need not wait for draws that still read the previous vertices.
            auto* cursor = static_cast<std::uint8_t*>(gl.glMapBufferRange(
                GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
            if (cursor) {
                put(cursor, m.positions());
                if (has_uv) put(cursor, m.uvs());
                if (has_color) put(cursor, m.colors());
                if (has_normal) put(cursor, m.normals());
                gl.glUnmapBuffer(GL_ARRAY_BUFFER);
            }
        }
        // The offsets must follow the order of the put calls above. With 100 vertices, uvs and
        // colours but no normals, positions start at 0, uvs at 1200 and colours at 2000, and the
        // data ends at 2400.
        size_t offset = 0;
        auto attribute = [&](GLuint location, bool present, GLint size, GLenum type, bool normalized, size_t stride,
                             glm::vec4 otherwise) {
            if (present) {
                gl.glEnableVertexAttribArray(location);
                // Reads the buffer bound to GL_ARRAY_BUFFER at this moment and records it in the
                // vertex array. A stride of 0 means the values are tightly packed.
                gl.glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, 0,
                                         reinterpret_cast<const void*>(offset));
                offset += n * stride;
            } else {
                gl.glDisableVertexAttribArray(location);
                // The constant a shader reads when the mesh has no such data, such as white for
                // colour. GL keeps it in the context and not in the vertex array, so it has to be
                // the same for all meshes, as it is here.
                gl.glVertexAttrib4f(location, otherwise.x, otherwise.y, otherwise.z, otherwise.w);
            }
        };
        attribute(0, true, 3, GL_FLOAT, false, sizeof(glm::vec3), {});
        attribute(1, has_uv, 2, GL_FLOAT, false, sizeof(glm::vec2), {0, 0, 0, 1});
        attribute(2, has_color, 4, GL_UNSIGNED_BYTE, true, sizeof(color32), {1, 1, 1, 1});
        attribute(3, has_normal, 3, GL_FLOAT, false, sizeof(glm::vec3), {0, 0, -1, 0});

        // This binding is stored in the vertex array, so it must happen while that array is bound;
        // do_draw relies on it and binds no index buffer.
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, info.indices);
        const size_t index_capacity = m.dynamic() ? grow(index_bytes, info.index_capacity) : index_bytes;
        if (index_capacity != info.index_capacity) {
            gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_capacity), nullptr, usage);
            info.index_capacity = index_capacity;
        }
        if (index_bytes) {
            void* cursor = gl.glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(index_bytes),
                                               GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
            if (cursor) {
                std::memcpy(cursor, m.triangles().data(), index_bytes);
                gl.glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
            }
        }
        info.index_count = static_cast<GLsizei>(m.triangles().size());
        gl.glBindVertexArray(0);
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        mark_uploaded(m, id);
        return info;
    }

    void delete_mesh(mesh_info& m)
    {
        gl.glDeleteVertexArrays(1, &m.vao);
        gl.glDeleteBuffers(1, &m.vertices);
        gl.glDeleteBuffers(1, &m.indices);
    }

    // Returns the framebuffer of a target, building it when it is new or changed. Building leaves
    // the new framebuffer and its colour texture bound, so callers make their own binds
    // afterwards.
    target_info& ensure_target(const render_target& t)
    {
        if (t.is_screen()) {
            m_screen_target.framebuffer = m_screen_framebuffer;
            return m_screen_target;
        }
        std::uint32_t id = t.m_gpu_generation == generation() ? t.m_gpu_id : 0;
        if (id && !needs_upload(t)) {
            if (auto it = m_targets.find(id); it != m_targets.end()) return it->second;
        }
        // A changed target keeps its id, but its GL objects are replaced as a whole; the old ones
        // are deleted before their names are overwritten below.
        if (id && m_targets.count(id)) delete_target(m_targets[id]);
        if (!id) id = ++m_next_id;
        target_info& info = m_targets[id];
        gl.glGenFramebuffers(1, &info.framebuffer);
        gl.glGenTextures(1, &info.color);
        gl.glGenRenderbuffers(1, &info.depth);
        gl.glBindTexture(GL_TEXTURE_2D, info.color);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, which this texture does not have, so a
        // plain one must be set for it to be sampled.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, info.depth);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width(), t.height());
        gl.glBindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, info.color, 0);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, info.depth);
        if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log::error("render target " + std::to_string(t.width()) + "x" + std::to_string(t.height()) +
                       " is incomplete");
        // A texture unit may have held what was bound above.
        invalidate_state();
        mark_uploaded(t, id);
        return info;
    }

    // Leaves the old names in the struct, so the caller has to erase the entry or overwrite it at
    // once.
    void delete_target(target_info& t)
    {
        gl.glDeleteFramebuffers(1, &t.framebuffer);
        gl.glDeleteTextures(1, &t.color);
        gl.glDeleteRenderbuffers(1, &t.depth);
    }

    SDL_Window* m_window;
    SDL_GLContext m_context;
    bool m_owns_context;
    api m_api;
    // A copy of the function table, because the one passed in is a local variable of the function
    // that creates the renderer.
    functions gl;
    GLuint m_screen_framebuffer = 0;
    target_info m_screen_target;     // what a render target standing for the screen binds
    GLint m_max_texture_size = 2048; // what every OpenGL ES 3.0 driver takes, until asked
    // One counter for all four maps, raised before use, so the first id is 1 and 0 can mean not
    // uploaded.
    std::uint32_t m_next_id = 0;
    std::unordered_map<std::uint32_t, program_info> m_programs;
    std::unordered_map<std::uint32_t, mesh_info> m_meshes;
    std::unordered_map<std::uint32_t, texture_info> m_textures;
    std::unordered_map<std::uint32_t, target_info> m_targets;
    program_info* m_program = nullptr;
    render_state m_state;
    // The band of rows a texture upload turns over at a time.
    static constexpr size_t staging_bytes = 256 * 1024;
    // Kept between uploads so its memory is reused.
    std::vector<std::uint8_t> m_staging;
};

// Loaded libraries stay mapped from now on (dlclose leaves them), so what the GL driver allocated
// can still be named by its module when the leak checker looks at the end.
int pin_library(struct dl_phdr_info* info, size_t, void*)
{
    // RTLD_NOLOAD opens only what is loaded already, and RTLD_NODELETE marks it to stay. The main
    // program has an empty name and is skipped. The handle is kept open on purpose of the pinning.
    if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Any other value would stop the walk over the libraries.
    return 0;
}

void release_gl_library()
{
    // Ends the driver's display, which joins its rendering threads before the process exits.
    SDL_GL_UnloadLibrary();
    // Comes after the unload, which works through the video subsystem that this shuts down.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// One reference to the GL library for the whole process, so windows may come and go (tests, the
// template screenshots) without the driver being started again each time; given back at exit.
void hold_gl_library()
{
    // Set only on success, so a failed load is tried again for the next window, and the exit
    // handler is registered once at most.
    static bool s_held = false;
    if (s_held || SDL_GL_LoadLibrary(nullptr) != 0) return;
    s_held = true;
    std::atexit(release_gl_library);
}

void pin_loaded_libraries()
{
    dl_iterate_phdr(pin_library, nullptr);
}

// Returns null if the driver cannot provide this API, with the reason in SDL_GetError.
SDL_GLContext make_context(SDL_Window* window, api which)
{
    // SDL's attributes are global and outlast a failed attempt, so each try starts from the
    // defaults and not from the settings of the API tried before.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene is drawn straight into the window's framebuffer, so it needs the depth of an image.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (which == api::es_3_0) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    return SDL_GL_CreateContext(window);
}

// The context must be current, as both the constructor and the strings for the log query it.
std::unique_ptr<renderer> make_renderer(SDL_Window* window, SDL_GLContext context, bool owns, api which,
                                        const functions& f)
{
    auto made = std::make_unique<gl_renderer>(window, context, owns, which, f);
    log::info(std::string("gl: ") + made->backend_name() + " on " +
              reinterpret_cast<const char*>(f.glGetString(GL_RENDERER)) + " (" +
              reinterpret_cast<const char*>(f.glGetString(GL_VERSION)) + ")");
    return made;
}

} // namespace

// Reads the choice from the environment variable the current game names. Without a name, or with
// the variable unset or empty, it is core; an unknown value gives a warning and core as well.
api preferred_api()
{
    const std::string variable = device::current_game_names().gl_variable;
    const char* chosen = variable.empty() ? nullptr : std::getenv(variable.c_str());
    if (!chosen || !*chosen) return api::core_3_3;
    if (auto parsed = parse_api(chosen)) return *parsed;
    log::warning(variable + "=" + chosen + " is neither core nor es; trying core first");
    return api::core_3_3;
}

// Wraps a context someone else made and made current. The renderer does not own it, yet its
// destructor still uses it, so the window and context must outlive the renderer. The api given
// must match the context, because it selects the shader header.
std::unique_ptr<renderer> create_renderer_for_context(SDL_Window* window, api used)
{
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) {
        log::error("gl: no window or no current GL context");
        return nullptr;
    }
    functions f;
    const char* missing = nullptr;
    if (!f.load(&missing)) {
        log::error(std::string("gl: function ") + missing + " is missing");
        return nullptr;
    }
    return make_renderer(window, context, false, used, f);
}

std::optional<api> parse_api(std::string_view name)
{
    if (name == "core") return api::core_3_3;
    if (name == "es") return api::es_3_0;
    return std::nullopt;
}

// Tries the preferred API and then the other one, so the preference sets the order and does not
// rule anything out. Returns null only when neither gives a context with all the functions needed.
std::unique_ptr<renderer> create_renderer(SDL_Window* window, api preferred)
{
    if (!window) {
        log::error("gl: no window");
        return nullptr;
    }
    hold_gl_library();
    for (api which : {preferred, preferred == api::core_3_3 ? api::es_3_0 : api::core_3_3}) {
        SDL_GLContext context = make_context(window, which);
        if (!context) {
            log::warning(std::string("gl: no ") + (which == api::es_3_0 ? "ES 3.0" : "3.3 core") +
                         " context: " + SDL_GetError());
            continue;
        }
        SDL_GL_MakeCurrent(window, context);
        // Done once a context is current, when the driver's own modules have been loaded and can
        // be found.
        pin_loaded_libraries();
        functions f;
        const char* missing = nullptr;
        if (!f.load(&missing)) {
            log::warning(std::string("gl: function ") + missing + " is missing");
            // Nothing owns the context yet, so it is deleted here before the other API is tried.
            SDL_GL_DeleteContext(context);
            continue;
        }
        // Swapping does not wait for the display's refresh, so do_present does not set the pace of
        // the frames.
        SDL_GL_SetSwapInterval(0);
        return make_renderer(window, context, true, which, f);
    }
    log::error("gl: cannot make an OpenGL 3.3 core or ES 3.0 context");
    return nullptr;
}

// Gives no value for a renderer of another backend, for which the cast yields null.
std::optional<api> api_of(const renderer& r)
{
    if (auto* g = dynamic_cast<const gl_renderer*>(&r)) return g->used_api();
    return std::nullopt;
}

} // namespace engine::gfx::gl
