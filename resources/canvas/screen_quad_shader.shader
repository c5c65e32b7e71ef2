// The quad canvas: textured, coloured quads through the camera (world space) or in viewport units
// ((0, 0) lower-left to (1, 1) upper-right of the view), optionally clipped to a disc per quad.
// The colour is texture x vertex colour x _color, clamped to 0..1, so an alpha above 1 is opaque.
// With coverage_gamma set, the texture's alpha is a glyph's coverage: it is bent as blending in
// linear light would bend it (light text on a dark ground gains weight, dark text on a light one
// loses it), by the text's own brightness, since the ground is not known here.
#blend alpha
#depth_test off
#depth_write off
#cull none

#vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform int use_camera_transform;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_corner;

void main()
{
    v_uv = a_uv;
    v_color = a_color;
    // Every quad is four consecutive vertices: lower left, upper left, upper right, lower right.
    int corner = gl_VertexID % 4;
    v_corner = vec2(corner >= 2 ? 1.0 : 0.0, (corner == 1 || corner == 2) ? 1.0 : 0.0);
    if (use_camera_transform == 1)
        gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
    else
        gl_Position = vec4(a_position.xy * 2.0 - 1.0, 0.0, 1.0);
}

#fragment
uniform sampler2D _base_texture;
uniform vec4 _color;
uniform int use_circle_clip;
uniform float coverage_gamma;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_corner;
out vec4 o_color;

void main()
{
    vec4 sampled = texture(_base_texture, v_uv);
    if (coverage_gamma > 0.0) {
        float brightness = dot(v_color.rgb, vec3(0.2126, 0.7152, 0.0722));
        float on_dark = pow(sampled.a, 1.0 / coverage_gamma);
        float on_light = 1.0 - pow(1.0 - sampled.a, 1.0 / coverage_gamma);
        sampled.a = mix(on_light, on_dark, brightness);
    }
    vec4 color = clamp(sampled * v_color * _color, 0.0, 1.0);
    if (use_circle_clip == 1) {
        float d = length(v_corner - vec2(0.5));
        float edge = max(fwidth(d), 1e-4);
        color.a *= 1.0 - smoothstep(0.5 - 0.5 * edge, 0.5 + 0.5 * edge, d);
        if (color.a <= 0.0) discard;
    }
    o_color = color;
}
