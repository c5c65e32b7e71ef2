// The atmosphere: a glow around the planet's rim, seen through a shell a little larger than the
// planet. Each pixel measures how close its line of sight passes to the planet: bright just above
// the surface, fading outwards, strong on the sunlit side and faint on the night side. Added onto
// what is drawn (the planet hides the far side of the shell through the depth test).
#blend additive
#depth_test on
#depth_write off
#cull front

#vertex
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_world;

void main()
{
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    gl_Position = u_projection * u_view * world;
}

#fragment
uniform vec4 _parameters;
uniform mat4 u_model;
uniform vec4 u_camera_position;
uniform vec4 u_light_position;
in vec3 v_world;
out vec4 o_color;

void main()
{
    vec3 center = u_model[3].xyz;
    float outer = length(u_model[0].xyz); // the shell's radius; the planet's is 1
    vec3 eye = u_camera_position.xyz;
    vec3 ray = normalize(v_world - eye);
    vec3 closest = eye + ray * dot(center - eye, ray);
    float height = (length(closest - center) - 1.0) / max(outer - 1.0, 1e-3);
    if (height < 0.0 || height > 1.0) discard;
    float glow = pow(1.0 - height, 2.6);
    vec3 l = u_light_position.w > 0.5 ? normalize(u_light_position.xyz - center) : normalize(vec3(-0.8, 0.35, -0.6));
    float sunward = dot(normalize(closest - center), l);
    float lit = smoothstep(-0.5, 0.55, sunward);
    vec3 color = mix(vec3(0.10, 0.22, 0.75), vec3(0.42, 0.68, 1.0), lit) * glow * (lit * 1.15 + 0.06);
    // Sunset colours where the glow crosses from day to night.
    color += vec3(0.9, 0.4, 0.15) * glow * smoothstep(0.35, 0.0, abs(sunward + 0.05)) * 0.35;
    float horror = clamp(_parameters.y, 0.0, 1.0);
    color = mix(color, vec3(length(color)) * vec3(1.0, 0.25, 0.12), horror * 0.8);
    o_color = vec4(color, 1.0);
}
