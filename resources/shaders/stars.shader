// The star background: a large sphere around the scene seen from inside. Stars are placed per cell
// of a grid over the directions (two layers: many faint, few bright), over a faint band of the
// galaxy from the texture _sky; they shimmer a little, slowly. No star shows where the line of sight
// passes through the atmosphere's glow around the planet (the world origin, out to 1.14). The
// horror level tints the sky red. Drawn after the planet with the depth test on, so the pixels the
// planet covers cost nothing.
#blend opaque
#depth_test on
#depth_write off
#cull none

#vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_direction;
out vec3 v_world;
out vec2 v_uv;

void main()
{
    v_direction = a_position;
    v_uv = a_uv;
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    gl_Position = u_projection * u_view * world;
}

#fragment
uniform sampler2D _sky;
uniform vec4 _parameters;
uniform vec4 u_time;
uniform vec4 u_camera_position;
in vec3 v_direction;
in vec3 v_world;
in vec2 v_uv;
out vec4 o_color;

// A hash from multiplies and fract only (no sin: far cheaper on a software rasteriser).
vec3 hash3(vec3 p)
{
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.xxy + p.yxx) * p.zyx);
}

vec3 star_layer(vec3 d, float cells, float chance, float pixel, float brightness)
{
    vec3 cell = floor(d * cells);
    vec3 h = hash3(cell);
    if (h.x > chance) return vec3(0.0);
    // The star's place in its cell, kept away from the cell's sides so it is not cut.
    vec3 star = normalize((cell + 0.3 + 0.4 * h.yzx) / cells);
    float distance = length(d - star);
    float size = pixel * (0.7 + 0.9 * h.y);
    float shine = 1.0 - smoothstep(0.0, size, distance);
    float shimmer = 0.92 + 0.08 * sin(u_time.x * (0.6 + 0.8 * h.z) + h.y * 60.0);
    vec3 tint = mix(vec3(1.0, 0.88, 0.74), vec3(0.80, 0.87, 1.0), h.z);
    return tint * shine * shimmer * brightness * (0.3 + 0.7 * h.y * h.y);
}

// 0 where the line of sight from the eye through this pixel passes within the atmosphere's glow
// (radius 1.14 about the origin), rising to 1 a little outside it.
float outside_glow()
{
    vec3 eye = u_camera_position.xyz;
    vec3 ray = normalize(v_world - eye);
    float along = max(dot(-eye, ray), 0.0);
    return smoothstep(1.16, 1.32, length(eye + ray * along));
}

void main()
{
    vec3 d = normalize(v_direction);
    vec3 color = texture(_sky, v_uv).rgb;
    // Derivatives only outside the branch, where every pixel of a block takes them.
    float pixel = max(length(fwidth(d)), 1e-4) * 0.9;
    float visible = outside_glow();
    if (visible > 0.0) {
        vec3 stars = star_layer(d, 150.0, 0.075, pixel, 0.6);
        stars += star_layer(d.yzx, 55.0, 0.06, pixel * 1.4, 1.05);
        color += stars * visible;
    }
    float horror = clamp(_parameters.y, 0.0, 1.0);
    color = mix(color, color * vec3(1.3, 0.5, 0.4) + vec3(0.03, 0.0, 0.0), horror * 0.7);
    o_color = vec4(color, 1.0);
}
