// The tree screen's picture: the grid background cut to the window's shape, the link bars, the node
// discs with their pulse rings, option badges and icons, the selection marker; and the idle wobble.
// Everything goes through the shared canvas and allocates nothing per frame.
#include "app/game_config.hpp"
#include "core/helpers.hpp"
#include "engine/gfx/sprite_sheet.hpp"
#include "engine/ui/screen.hpp"
#include "model/game.hpp"
#include "render/canvas.hpp"
#include "screens/tree/story_ui_4.hpp"

#include <cmath>

namespace endfall {

namespace {

const glm::vec4 disaster_color{0.7176471f, 0.2627451f, 0.25490198f, 1};
const glm::vec4 resistance_color{0, 0.6117647f, 0.65882355f, 1};
const glm::vec4 affordable_color{0.8f, 0.8f, 0.2f, 1};
const glm::vec4 unaffordable_color{0.4f, 0.4f, 0.1f, 1};
const glm::vec4 locked_color{0.25f, 0.25f, 0.25f, 1};
const glm::vec4 disabled_color{0.125f, 0.125f, 0.125f, 1};
const glm::vec4 white{1, 1, 1, 1};
const glm::vec4 bought_icon_color{1, 1, 1, 0.3f};

// A sprite's quad centred on `centre`.
void centred(canvas& c, const engine::gfx::sprite& s, glm::vec2 centre, float size, const glm::vec4& color)
{
    c.render_quad(centre - glm::vec2(size / 2), glm::vec2(size), s, color, 0);
}

} // namespace

bool story_ui_4::root_drawn(const node& root)
{
    // The root of a resistance branch stands for the branch, whose children then act as its roots;
    // until it is bought it is the one node there to buy, so it shows like any other.
    return root.m_tree_node->m_type == serialize::tree_node_type::disaster || root.m_state == state::unlocked;
}

glm::vec4 story_ui_4::get_activated_color(const node& n)
{
    return n.m_tree_node && n.m_tree_node->m_type == serialize::tree_node_type::disaster ? disaster_color
                                                                                         : resistance_color;
}

glm::vec4 story_ui_4::background_uv(glm::vec2 screen)
{
    // The square grid cut to the window's shape around its middle: across on a tall window, up
    // and down on a wide one, so it neither stretches nor wraps.
    const float aspect = screen.x > 0 && screen.y > 0 ? screen.x / screen.y : 1.0f;
    if (aspect <= 1) return {(1 - aspect) / 2, 0, aspect, 1};
    return {0, (1 - 1 / aspect) / 2, 1, 1 / aspect};
}

void story_ui_4::draw(canvas& c, float)
{
    if (!is_visible()) return;
    if (m_camera_transform) {
        m_camera_transform->set_orthographic_size(m_orthographic_size);
        m_camera_transform->apply();
    }
    c.flush(false, false);

    if (m_story_background_texture) {
        const glm::vec4 uv = background_uv(engine::ui::screen_size());
        c.render_quad({0, 0}, {1, 1}, m_story_background_texture, white, 0, uv.x, uv.y, uv.z, uv.w);
        c.flush(true, false);
    }

    const game_config* config = game_config::instance();
    if (!config) return;
    for (const branch_entry& b : m_branches) {
        const node& r = *b.m_root;
        if (root_drawn(r))
            draw_connections(c, r, false);
        else
            for (const auto& child : r.m_children) draw_connections(c, *child, false);
    }
    for (const branch_entry& b : m_branches) {
        const node& r = *b.m_root;
        if (root_drawn(r))
            draw_nodes(c, r, r.m_sprite.get(), true, false);
        else
            for (const auto& child : r.m_children) draw_nodes(c, *child, r.m_sprite.get(), true, false);
    }
    if (m_selected && config->selection) {
        const float s = m_radius * 1.3f;
        centred(c, *config->selection, m_selected->m_position, s, white);
    }
}

void story_ui_4::draw_connections(canvas& c, const node& n, bool disabled) const
{
    const game_config* config = game_config::instance();
    for (const auto& owned : n.m_children) {
        const node& child = *owned;
        const float r = m_radius;
        const glm::vec2 along = child.m_position - n.m_position;
        const float d = glm::length(along);
        glm::vec4 color =
            n.m_state == state::activated && (child.m_state == state::unlocked || child.m_state == state::activated)
                ? get_activated_color(n)
                : disabled_color;
        if (child.m_state == state::disabled || disabled)
            color = disabled_color;
        else if (child.m_state == state::locked)
            color = locked_color;
        // A child standing on its parent has no direction to draw a bar along.
        if (d > 1e-5f && config && config->square)
            c.render_quad_oriented((n.m_position + child.m_position) / 2.0f, along / d, {r / 15, d - r / 4},
                                   *config->square, color, 0);
        draw_connections(c, child, disabled || child.m_state == state::disabled);
    }
}

void story_ui_4::draw_nodes(canvas& c, const node& n, const engine::gfx::sprite* sprite, bool is_root,
                            bool disabled) const
{
    const game_config* config = game_config::instance();
    float r = m_radius;
    glm::vec4 color = white;
    const bool affordable = n.m_state == state::unlocked && m_game->can_buy(*n.m_tree_node);
    if (n.m_state == state::unlocked) color = affordable ? affordable_color : unaffordable_color;
    if (n.m_state == state::activated) color = get_activated_color(n);
    if (n.m_state == state::locked) color = locked_color;
    const bool dark = disabled || n.m_state == state::disabled;
    if (dark) color = disabled_color;
    if (dark || n.m_state == state::locked) r *= 0.25f;

    if (config && config->circle_texture) {
        if (affordable && !dark) {
            for (float phase : {0.0f, 0.5f}) {
                float whole = 0;
                const float f = std::modf(n.m_time * 0.75f + phase, &whole);
                glm::vec4 ring = get_activated_color(n);
                ring.a = 1.3f - f;
                centred(c, *config->circle_texture, n.m_position, r * (1 + f), ring);
            }
        }
        centred(c, *config->circle_texture, n.m_position, r, color);
    }
    if (config && n.m_state == state::unlocked && !dark && n.m_parent && n.m_option >= 0 && n.m_option < 5) {
        const game_config::sprite_ref badges[] = {config->option_1, config->option_2, config->option_3,
                                                  config->option_4, config->option_5};
        if (const auto& badge = badges[n.m_option]) centred(c, *badge, n.m_position, r / 2, white);
    }
    if (sprite && !dark && (n.m_state == state::activated || is_root))
        centred(c, *sprite, n.m_position, r / 2, is_root ? white : bought_icon_color);
    for (const auto& child : n.m_children) draw_nodes(c, *child, sprite, false, dark);
}

void story_ui_4::tick_nodes(float dt, node& n)
{
    n.m_time += dt;
    n.m_position = math::lerp(n.m_src_pos, n.m_dst_pos, n.m_interp);
    if (n.m_interp >= 1) {
        n.m_src_pos = n.m_position;
        glm::vec2 direction{helpers::random(-1.0f, 1.0f), 0};
        direction.y = helpers::random(-1.0f, 1.0f);
        const float length = glm::length(direction);
        direction = length > 1e-5f ? direction / length : glm::vec2(0);
        n.m_dst_pos = n.m_orig_pos + direction * 0.15f;
        n.m_interp = 0;
        n.m_speed = helpers::random(0.1f, 0.5f) * 5;
    }
    n.m_interp += n.m_speed * dt;
    for (const auto& child : n.m_children) tick_nodes(dt, *child);
}

} // namespace endfall
