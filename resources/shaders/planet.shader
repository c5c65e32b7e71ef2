// The planet: the day surface lit by the sun (oceans with a glint, continents, ice), clouds that
// drift slowly over it, city lights on the night side, a blue haze towards the rim. _parameters.y,
// the horror level 0..1, darkens and reddens it and puts the cities out; _light_transform turns the
// light with the star background.
#blend opaque
#depth_test on
#depth_write on
#cull back

#vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 3) in vec3 a_normal;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;

void main()
{
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(u_model) * a_normal;
    v_uv = a_uv;
    gl_Position = u_projection * u_view * world;
}

#fragment
uniform sampler2D _day;
uniform sampler2D _night;
uniform sampler2D _clouds;
uniform vec4 _parameters;
uniform mat4 _light_transform;
uniform mat4 u_model;
uniform vec4 u_camera_position;
uniform vec4 u_light_position;
uniform vec4 u_light_color;
uniform vec4 u_time;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
out vec4 o_color;

vec3 light_direction()
{
    vec3 center = u_model[3].xyz;
    vec3 toward = u_light_position.w > 0.5 ? u_light_position.xyz - center : vec3(-0.8, 0.35, -0.6);
    // An unset matrix reads as zeros: then the light is not turned.
    mat3 turn = _light_transform[3][3] != 0.0 ? mat3(_light_transform) : mat3(1.0);
    return normalize(turn * toward);
}

void main()
{
    vec3 n = normalize(v_normal);
    vec3 l = light_direction();
    vec3 v = normalize(u_camera_position.xyz - v_world);
    float horror = clamp(_parameters.y, 0.0, 1.0);
    vec3 sun = (u_light_position.w > 0.5 ? u_light_color.rgb : vec3(1.0)) * vec3(1.0, 0.97, 0.92);

    vec4 day = texture(_day, v_uv);
    float water = day.a;
    float cloud = texture(_clouds, v_uv + vec2(u_time.x * 0.0012, 0.0)).r;
    float ndl = dot(n, l);
    float lit = clamp(ndl, 0.0, 1.0);
    float day_side = smoothstep(-0.10, 0.25, ndl);

    // The end of the world shows on the ground: seas darken to red, land withers.
    vec3 surface = day.rgb;
    float grey = dot(surface, vec3(0.3, 0.5, 0.2));
    surface = mix(surface, vec3(0.32, 0.03, 0.02) * (0.6 + surface.b), horror * water * 0.85);
    surface = mix(surface, vec3(grey) * vec3(1.05, 0.62, 0.45), horror * (1.0 - water) * 0.7);

    vec3 color = surface * (sun * pow(lit, 0.85) * 1.2 + vec3(0.012, 0.014, 0.02));
    // Warm light along the line between day and night.
    float dusk = smoothstep(0.30, 0.0, abs(ndl - 0.04));
    color *= mix(vec3(1.0), vec3(1.25, 0.70, 0.45), dusk * 0.55);

    vec3 h = normalize(l + v);
    float glint = pow(max(dot(n, h), 0.0), 70.0) * water * (1.0 - cloud) * lit;
    color += sun * glint * 0.6;

    vec3 cloud_color = vec3(0.97) * (sun * pow(lit, 0.7) * 1.1 + vec3(0.015, 0.017, 0.025));
    cloud_color *= mix(vec3(1.0), vec3(1.2, 0.75, 0.55), dusk * 0.5);
    color = mix(color, cloud_color, clamp(cloud * 0.95, 0.0, 1.0));

    vec3 lights = texture(_night, v_uv).rgb;
    float night = 1.0 - day_side;
    color += lights * night * (1.0 - cloud * 0.7) * 2.2 * (1.0 - horror * 0.9);

    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.2);
    vec3 haze = mix(vec3(0.32, 0.58, 1.0), vec3(0.85, 0.22, 0.12), horror);
    color += haze * rim * (smoothstep(-0.35, 0.6, ndl) * 0.85 + 0.02);

    color *= mix(1.0, 0.5, horror);
    color = mix(color, color * vec3(1.4, 0.55, 0.45), horror * 0.6);
    o_color = vec4(color, 1.0);
}
