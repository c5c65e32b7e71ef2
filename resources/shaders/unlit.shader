// A mesh with a texture (_base_texture) times a colour (_color) times its vertex colours, unlit.
#blend alpha
#depth_test on
#depth_write on
#cull none

#vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;

void main()
{
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * u_view * u_model * vec4(a_position, 1.0);
}

#fragment
uniform sampler2D _base_texture;
uniform vec4 _color;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

void main()
{
    o_color = clamp(texture(_base_texture, v_uv) * v_color * _color, 0.0, 1.0);
}
