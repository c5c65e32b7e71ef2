// The star background: a large sphere around the scene seen from inside. Stars are placed per cell
// of a grid over the directions (two layers: many faint, few bright), over a faint band of the
// galaxy from the texture _sky; they twinkle slowly. The horror level tints the sky red.
// Drawn after the planet with the depth test on, so the pixels the planet covers cost nothing.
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
out vec2 v_uv;

void main()
{
    v_direction = a_position;
    v_uv = a_uv;
    gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
}

#fragment
uniform sampler2D _sky;
uniform vec4 _parameters;
uniform vec4 u_time;
in vec3 v_direction;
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
    float size = pixel * (0.7 + 1.1 * h.y);
    float shine = 1.0 - smoothstep(0.0, size, distance);
    float twinkle = 0.8 + 0.2 * sin(u_time.x * (1.5 + 2.0 * h.z) + h.y * 60.0);
    vec3 tint = mix(vec3(1.0, 0.82, 0.62), vec3(0.72, 0.82, 1.0), h.z);
    return tint * shine * twinkle * brightness * (0.35 + 0.65 * h.y * h.y);
}

void main()
{
    vec3 d = normalize(v_direction);
    float pixel = max(length(fwidth(d)), 1e-4) * 0.9;
    vec3 color = texture(_sky, v_uv).rgb;
    color += star_layer(d, 150.0, 0.10, pixel, 0.75);
    color += star_layer(d, 60.0, 0.07, pixel * 1.3, 1.2);
    color += star_layer(d.yzx, 24.0, 0.05, pixel * 1.9, 1.8);
    float horror = clamp(_parameters.y, 0.0, 1.0);
    color = mix(color, color * vec3(1.3, 0.5, 0.4) + vec3(0.03, 0.0, 0.0), horror * 0.7);
    o_color = vec4(color, 1.0);
}
