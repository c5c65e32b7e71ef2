// The planet drawn by plain OpenGL calls: the same three spheres (planet 128x64 segments, stars
// 48x24 at radius 100, atmosphere 96x48 at 1.14), the same shader files and pictures, the same
// camera and render states, straight into the window each frame. What the game's planet frame is
// measured against. Run from the repository root after scripts/content.sh.
#include "reference_loop.hpp"

#include "engine/gfx/gl/gl_functions.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Sets up three shader programs, four textures and three sphere meshes once, then draws planet,
// stars and atmosphere from them every frame. The function table below is shared by the helpers,
// so it has to be loaded after a context exists and before any of them runs. Settings parsed from
// a shader file's header travel in the program record, and the draw lambda in main turns them into
// GL state just before each mesh. Failures while loading end the process with a message, so
// callers don't check results.
engine::gfx::gl::functions gl;

struct program {
    GLuint id = 0;
    // These defaults hold for any setting the shader file's header leaves out.
    bool blend_additive = false, depth_write = true;
    GLenum cull = 0; // 0: none
};

std::string read(const std::string& path)
{
    // Binary mode keeps the bytes exactly as stored, which the size check in load_texture depends
    // on.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s (run from the repository root after scripts/content.sh)\n", path.c_str());
        std::exit(1);
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

GLuint compile(GLenum stage, const std::string& source)
{
    // The version directive has to come before everything else in the source, so the shader files
    // must not carry one of their own.
    const std::string full = "#version 330 core\n" + source;
    const char* text = full.c_str();
    const GLuint id = gl.glCreateShader(stage);
    gl.glShaderSource(id, 1, &text, nullptr);
    gl.glCompileShader(id);
    GLint ok = 0;
    gl.glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.glGetShaderInfoLog(id, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        std::exit(1);
    }
    return id;
}

// A shader file: a header of render settings, then "#vertex" and "#fragment" sources.
program load_program(const std::string& path)
{
    const std::string text = read(path);
    // Both markers have to be present, with #vertex first, because the header and the two sources
    // are cut out by these positions.
    const size_t vertex = text.find("#vertex"), fragment = text.find("#fragment");
    program p;
    std::istringstream header(text.substr(0, vertex));
    for (std::string line; std::getline(header, line);) {
        // rfind with position 0 can match only at the start of the line, so an indented setting is
        // ignored while trailing text is allowed. When several #cull lines match, the last one
        // wins.
        if (line.rfind("#blend additive", 0) == 0) p.blend_additive = true;
        if (line.rfind("#depth_write off", 0) == 0) p.depth_write = false;
        if (line.rfind("#cull back", 0) == 0) p.cull = GL_BACK;
        if (line.rfind("#cull front", 0) == 0) p.cull = GL_FRONT;
    }
    // 7 and 9 are the lengths of the markers themselves. With #vertex at 40 and #fragment at 300,
    // the vertex source starts at 47 and is 253 characters long, ending just before the second
    // marker.
    const GLuint vs = compile(GL_VERTEX_SHADER, text.substr(vertex + 7, fragment - vertex - 7));
    const GLuint fs = compile(GL_FRAGMENT_SHADER, text.substr(fragment + 9));
    p.id = gl.glCreateProgram();
    gl.glAttachShader(p.id, vs);
    gl.glAttachShader(p.id, fs);
    gl.glLinkProgram(p.id);
    // Deleting an attached shader only marks it; GL keeps it until the program lets go of it, so
    // the linked program stays usable.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    return p;
}

// A raw picture as the game's generator writes it: "EFRGBA01", width, height (32-bit little-endian),
// then rows from the top; uploaded bottom row first.
GLuint load_texture(const std::string& path)
{
    const std::string bytes = read(path);
    // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise be sign-extended and fill the higher bytes with ones. The bytes 00 04 00 00 give
    // 1024.
    auto u32 = [&](size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    // A file shorter than the 16-byte header gets the size 0 x 0 without its fields being read,
    // and then fails the length check below.
    const int w = bytes.size() >= 16 ? int(u32(8)) : 0, h = bytes.size() >= 16 ? int(u32(12)) : 0;
    // The length must match exactly: a 2 x 2 picture takes 16 + 2 * 2 * 4 = 32 bytes.
    if (bytes.compare(0, 8, "EFRGBA01") != 0 || bytes.size() != 16 + size_t(w) * size_t(h) * 4) {
        std::fprintf(stderr, "%s is not a raw picture\n", path.c_str());
        std::exit(1);
    }
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    // Reverses the row order: for a height of 4, row 0 of the upload is row 3 of the file. Texture
    // coordinate v = 0 is then the bottom of the picture, matching the south pole in make_sphere.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[size_t(y) * w * 4], &bytes[16 + size_t(h - 1 - y) * w * 4], size_t(w) * 4);
    GLuint id = 0;
    gl.glGenTextures(1, &id);
    gl.glBindTexture(GL_TEXTURE_2D, id);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The minifying filter below reads the smaller levels, so without them the texture would be
    // incomplete and could not be sampled properly.
    gl.glGenerateMipmap(GL_TEXTURE_2D);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Longitude wraps around, so filtering across the seam must reach the opposite edge. Latitude
    // doesn't, and clamping keeps one pole's colours from bleeding into the other.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

struct sphere {
    GLuint vao = 0;
    // Counts indices, not triangles: the 48 x 24 sphere has 48 * 24 * 6 = 6912.
    GLsizei indices = 0;
};

// Positions (location 0), uvs (1) and normals (3) of a unit sphere, wound clockwise from outside.
sphere make_sphere(int segments, int rings)
{
    std::vector<float> positions, uvs;
    std::vector<std::uint32_t> indices;
    // Both loops include their upper bound. The seam column therefore exists twice, at the same
    // place but with u = 0 and u = 1, so that the last segment doesn't run the texture backwards.
    // 128 x 64 gives 129 * 65 = 8385 vertices.
    for (int r = 0; r <= rings; ++r) {
        const float v = float(r) / rings, latitude = (v - 0.5f) * glm::pi<float>();
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / segments, longitude = u * glm::two_pi<float>();
            positions.insert(positions.end(), {std::cos(latitude) * std::sin(longitude), std::sin(latitude),
                                               -std::cos(latitude) * std::cos(longitude)});
            uvs.insert(uvs.end(), {u, v});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is the lower corner of a cell and b the one a ring above it. With 4 segments, r =
            // 1 and s = 2 give a = 7 and b = 12, hence the triangles 7, 12, 13 and 7, 13, 8. At
            // each pole one of the two collapses, as a whole ring meets there.
            const std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    sphere made;
    made.indices = GLsizei(indices.size());
    GLuint buffers[3];
    gl.glGenVertexArrays(1, &made.vao);
    gl.glGenBuffers(3, buffers);
    // The vertex array records the attribute setup and the index buffer binding that follow, so
    // draw needs to bind nothing else of the mesh.
    gl.glBindVertexArray(made.vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * 4), positions.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glEnableVertexAttribArray(3); // the normal of a unit sphere is its position
    gl.glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Attributes 0 and 3 keep the buffer that was bound when their pointers were set, so binding
    // another here doesn't disturb them.
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uvs.size() * 4), uvs.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    // Unbound last, so that a later index buffer binding can't alter this mesh.
    gl.glBindVertexArray(0);
    return made;
}

void set_vector(GLuint p, const char* name, const glm::vec4& v)
{
    // Writes to the program in use, so p must already be current. A name the program lacks gives
    // location -1, which GL ignores; that lets draw set the same uniforms on all three programs.
    gl.glUniform4fv(gl.glGetUniformLocation(p, name), 1, glm::value_ptr(v));
}
void set_matrix(GLuint p, const char* name, const glm::mat4& m)
{
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(p, name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace

int main(int argc, char** argv)
{
    const reference::options o = reference::parse(argc, argv);
    SDL_GLContext context = nullptr;
    SDL_Window* window = reference::open_window(o, context);
    const char* missing = nullptr;
    if (!gl.load(&missing)) {
        std::fprintf(stderr, "GL function %s is missing\n", missing);
        return 1;
    }
    const program planet = load_program("resources/shaders/planet.shader");
    const program stars = load_program("resources/shaders/stars.shader");
    const program atmosphere = load_program("resources/shaders/atmosphere.shader");
    // The pictures the game takes at this size (the copies at half size below 800 pixels; the night
    // lights have none).
    const std::string size = std::min(o.width, o.height) < 800 ? "@half.rgba" : ".rgba";
    const GLuint day = load_texture("resources/planet/day" + size), night = load_texture("resources/planet/night.rgba"),
                 clouds = load_texture("resources/planet/clouds" + size),
                 sky = load_texture("resources/planet/sky" + size);
    const sphere planet_mesh = make_sphere(128, 64), stars_mesh = make_sphere(48, 24),
                 atmosphere_mesh = make_sphere(96, 48);

    // The eye is about 2.2 from the centre: outside the atmosphere at 1.14 and inside the stars at
    // 100.
    const glm::vec3 eye(1.4595f, 1.4141f, -0.8426f);
    const glm::mat4 view = glm::lookAtLH(eye, glm::vec3(0), glm::vec3(0, 1, 0));
    // The NO variant maps depth to -1 … 1, OpenGL's default clip range.
    const glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(95.0f), float(o.width) / float(o.height), 0.1f, 1000.0f);
    const glm::mat4 stars_model = glm::scale(glm::mat4(1), glm::vec3(100));
    const glm::mat4 atmosphere_model = glm::scale(glm::mat4(1), glm::vec3(1.14f));
    const glm::vec3 spin_axis = glm::normalize(glm::vec3(0.0001f, 1, 0.0001f));

    // GL's default is counter-clockwise; this makes the outside of make_sphere's triangles the
    // front, which the #cull settings refer to.
    gl.glFrontFace(GL_CW);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glClearColor(0, 0, 0, 1);
    gl.glViewport(0, 0, o.width, o.height);
    float time = 0;
    // Sets blending, depth writing and culling both ways on every call, so nothing carries over
    // from the mesh drawn before.
    auto draw = [&](const program& p, const sphere& s, const glm::mat4& model) {
        gl.glUseProgram(p.id);
        if (p.blend_additive) {
            gl.glEnable(GL_BLEND);
            // Adds the source colour times its alpha and leaves the stored alpha alone: 0.5 at
            // alpha 0.4 over 0.3 gives 0.5.
            gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            gl.glDisable(GL_BLEND);
        }
        gl.glDepthMask(p.depth_write ? GL_TRUE : GL_FALSE);
        if (p.cull) {
            gl.glEnable(GL_CULL_FACE);
            gl.glCullFace(p.cull);
        } else {
            gl.glDisable(GL_CULL_FACE);
        }
        set_matrix(p.id, "u_model", model);
        set_matrix(p.id, "u_view", view);
        set_matrix(p.id, "u_projection", projection);
        set_matrix(p.id, "_light_transform", stars_model);
        set_vector(p.id, "u_camera_position", glm::vec4(eye, 1));
        set_vector(p.id, "u_light_position", glm::vec4(-60, 45, -45, 1));
        set_vector(p.id, "u_light_color", glm::vec4(1));
        set_vector(p.id, "u_time", glm::vec4(time, 0, 0, 0));
        set_vector(p.id, "_parameters", glm::vec4(0));
        gl.glBindVertexArray(s.vao);
        gl.glDrawElements(GL_TRIANGLES, s.indices, GL_UNSIGNED_INT, nullptr);
    };
    // Gives each texture a unit of its own, so all four stay bound for the whole run and draw
    // never touches them. This must follow the last load_texture, which binds to whichever unit is
    // active.
    auto bind = [&](GLuint p, int unit, const char* name, GLuint texture) {
        gl.glUseProgram(p);
        gl.glUniform1i(gl.glGetUniformLocation(p, name), unit);
        gl.glActiveTexture(GL_TEXTURE0 + unit);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
    };
    bind(planet.id, 0, "_day", day);
    bind(planet.id, 1, "_night", night);
    bind(planet.id, 2, "_clouds", clouds);
    bind(stars.id, 3, "_sky", sky);
    reference::run(o, window, [&] {
        // A fixed step instead of the clock: frame N shows the same moment however fast the run
        // goes.
        time += 1.0f / 60;
        // Clearing depth obeys the depth mask, which the previous frame's last draw may have left
        // off.
        gl.glDepthMask(GL_TRUE);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One turn takes 24 units of time, or 1440 frames, which is 0.25 degrees a frame.
        draw(planet, planet_mesh, glm::rotate(glm::mat4(1), -glm::two_pi<float>() * time / 24, spin_axis));
        draw(stars, stars_mesh, stars_model);
        draw(atmosphere, atmosphere_mesh, atmosphere_model);
    });
    // REFERENCE_PNG=file writes the last frame, to compare the picture with the game's.
    if (const char* png = std::getenv("REFERENCE_PNG")) {
        std::vector<unsigned char> pixels(size_t(o.width) * o.height * 4);
        gl.glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // glReadPixels delivers the bottom row first, while a PNG starts at the top.
        stbi_flip_vertically_on_write(1);
        stbi_write_png(png, o.width, o.height, 4, pixels.data(), o.width * 4);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
