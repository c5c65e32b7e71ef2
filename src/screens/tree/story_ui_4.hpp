// The evolution tree screen of a running game: the tree mirrored from the scenario's adjusted tree
// with the play-through's node states, its branches side by side (one shown at a time, chosen on
// the slider), selection and buying with all a purchase brings (node states, points, kill speed or
// obstacle, news picture, sounds, achievement), the camera that frames a branch's open frontier,
// the drawing of the tree through the shared canvas, and the hooks the tutorial restricts and
// observes the player through. The controller creates one per game, shows it with `show` (index)
// and calls `tick` every frame and `draw` every rendered frame.
// DOES NOT decide the rules of buying (model/purchase does) or open the planet's kill-speed effect
// (the controller reads the kill-speed bookkeeping when the player goes back to the planet).
#pragma once
#include "app/game_screens.hpp"
#include "core/math.hpp"
#include "model/evolving_tree.hpp"
#include "model/game_data.hpp"
#include "render/camera_transform.hpp"
#include "screens/tree/tree_layout.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/base_ui.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::gfx {
struct sprite;
class texture;
} // namespace engine::gfx
namespace engine::ui {
class button;
class image;
class rect_transform;
class text;
} // namespace engine::ui

namespace endfall {

class canvas;
class endfall_application;
class game;
struct application_data;

struct node_base {
    state m_state = state::locked;
};

class story_ui_4 : public base_ui, public tree_screen {
public:
    using sprite_ref = std::shared_ptr<const engine::gfx::sprite>;

    struct node : node_base {
        glm::vec2 m_position{0}; // where it is drawn and tapped: wobbles around m_orig_pos
        glm::vec2 m_src_pos{0}, m_dst_pos{0};
        glm::vec2 m_orig_pos{0}; // rest position: data position plus the branch's offset
        float m_interp = 1;      // progress of the wobble step
        float m_speed = 0;
        float m_time = 0;       // clock of the pulse rings
        std::string m_loc_desc; // identifier and text key
        std::vector<std::unique_ptr<node>> m_children;
        node* m_parent = nullptr; // none for a top-level node
        sprite_ref m_sprite;      // the icon (shown for branch roots and bought nodes)
        sprite_ref m_news_sprite; // the planet's news picture when bought
        std::int32_t m_price = 0;
        float m_kill_speed = 0; // the tutorial raises it for its first purchase
        std::int32_t m_allowed = 0;
        std::int32_t m_option = 0; // index among its siblings
        const serialize::tree_node* m_tree_node = nullptr;

        // Within `radius` of the node, or practically on it.
        bool is_over(glm::vec2 position, float radius) const;
    };

    struct branch_entry {
        node* m_root = nullptr;
        math::bbox2d m_branch_bounds; // data positions widened by 2 on every side
        glm::vec2 m_center{0};
        engine::scene::handle<engine::ui::image> m_image; // the icon on the slider
        math::bbox2d m_node_extent; // the drawn nodes at rest, with room for a disc and its wobble

        // The subtree's nodes in `s`, parents before children.
        static void get_nodes(std::vector<node*>& nodes, node& from, state s);
        // Where the camera stands so that the branch's open frontier (its unlocked nodes, else its
        // bought ones, else the first locked node's child) lies at `center` from the camera axis.
        glm::vec2 get_camera_position(glm::vec2 center) const;
        // The zoom that shows the open frontier: at least 20.
        float get_orthographic_size() const;
    };

    // Built hidden, as every window; `on_menu` gets need_game_pause = false.
    story_ui_4(endfall_application* app, game& g, std::function<void()> on_go_gathering,
               std::function<void(bool)> on_menu);
    ~story_ui_4() override;

    // ---- per frame
    // Nothing while hidden; otherwise texts, slider, keys and wheel, camera glide, wobble, taps.
    void tick(float dt) override;
    // The tree through the tree camera; ends without a flush (the controller flushes last).
    void draw(canvas& c, float dt) override;

    // ---- opening
    // 0: the disasters side (the branch last reached through the slider), 1: the last branch (the
    // resistance side), any other value: the current branch. Records the kill speed at opening.
    void show(int index);
    void show(bool recreate) override;
    void show_branch(int index) override { show(index); }
    void hide() override { base_ui::hide(); }

    // ---- buying
    void take();
    void on_evolve();
    // A tap at a world position.
    void on_select(glm::vec2 position);
    void on_current_changed();
    void sync_buy_button(bool value);
    node* pick_node(glm::vec2 position) const;

    // ---- slider and camera
    void change_branch(const branch_entry& target, float speed, std::function<void()> on_camera_movement_finished);
    bool is_over_slider_rect(glm::vec2 screen_position) const;
    // The slot under the first touch while sliding, or -1.
    int get_slider_position() const;
    void set_slider_position(int index);
    // The screen position of the centre of slot `index` (where the tutorial's hand points).
    glm::vec2 get_slider_world_position(int index) const;
    bool is_over_active_ui(glm::vec2 screen_position) const;
    // The focus panel's centre in world units from the camera axis at this zoom.
    glm::vec2 focus_center(float orthographic_size) const;
    // How the camera frames a branch: at least the zoom of its open frontier, more when the whole
    // branch would not fit the focus panel; the frontier in the panel's middle, moved as little as
    // needed to keep every node of the branch inside it.
    struct framing {
        glm::vec2 position{0};
        float orthographic_size = 20;
    };
    framing frame_branch(const branch_entry& b) const;

    // ---- the tutorial's hooks
    void block_slider(bool value) { m_slider_blocked = value; }
    void block_nodes(bool value) { m_nodes_blocked = value; }
    // The unlocked nodes of the current branch, parents before children.
    std::vector<node*> get_available_nodes() const;
    // The screen position of a node (its tree position seen through the main camera).
    glm::vec2 get_node_screen_position(const node& n) const;
    bool camera_glide_finished() const { return m_camera_moving_interp >= 2; }

    // ---- queries
    // The keys of the bought countermeasures under the first escape node, in tree order.
    std::vector<std::string> get_activated_escape_nodes_ids() const;
    bool kill_speed_added() const override { return m_kill_speed_added; }
    std::int64_t started_kill_speed() const { return m_started_kill_speed; }
    std::int64_t kill_speed_when_opened() const override { return m_started_kill_speed; }
    branch_entry& branch() { return m_branches[m_current_branch]; }
    const branch_entry& branch() const { return m_branches[m_current_branch]; }
    node* root() { return m_branches.empty() ? nullptr : branch().m_root; }
    static int num_activated(const node& n);

    // ---- building (construction calls them; public for the tests)
    void add_nodes2(std::int32_t& maximum_price, std::vector<std::unique_ptr<node>>& desc,
                    std::vector<node*>& resistance_roots, const std::vector<serialize::tree_node>& src, node* parent);
    void update_loaded_node(node& n);
    static void get_nodes(std::vector<node*>& nodes, node& from, state s) { branch_entry::get_nodes(nodes, from, s); }
    static void get_positions(const node& current, std::vector<glm::vec2>& positions);
    static void add_offset(node& current, glm::vec2 offset);

    // ---- drawing pieces
    void draw_connections(canvas& c, const node& n, bool disabled) const;
    void draw_nodes(canvas& c, const node& n, const engine::gfx::sprite* sprite, bool is_root, bool disabled) const;
    static glm::vec4 get_activated_color(const node& n);
    // Whether a branch root is drawn: a disaster root always, another root while it is for sale.
    static bool root_drawn(const node& root);
    // (u start, v start, u size, v size) of the background for a screen of this size in pixels.
    static glm::vec4 background_uv(glm::vec2 screen);
    static void tick_nodes(float dt, node& n);

    endfall_application* m_application = nullptr;
    game* m_game = nullptr;
    serialize::evolving_tree m_tree;
    tree_layout m_layout;
    std::vector<std::unique_ptr<node>> m_nodes; // the top-level nodes, owners of the whole tree
    std::vector<branch_entry> m_branches;       // in slider order
    std::vector<node*> m_resistance_roots;      // top-level nodes of type escape
    std::vector<node*> m_selected_array;        // one selection per branch
    node* m_selected = nullptr;
    int m_current_branch = 0;
    int m_current_disasters_branch = 0;
    float m_radius = 1;
    float m_orthographic_size = 1;
    std::unique_ptr<camera_transform> m_camera_transform;
    glm::vec2 m_camera_position{0}, m_camera_start_position{0}, m_camera_target_position{0};
    float m_camera_moving_interp = 1;
    float m_camera_moving_speed = 1;
    float m_start_orthographic_size = 1;
    std::function<void()> m_on_camera_movement_finished;
    math::bbox2d m_world_bounds;        // the focus panel in world units at the first branch's zoom
    math::bbox2d m_slider_panel_bounds; // the slider panel in screen pixels
    engine::ui::rect2 m_focus_rect;     // the focus panel in screen pixels
    std::shared_ptr<engine::gfx::texture> m_story_background_texture;
    std::string m_title_text, m_price_text, m_description_text;
    bool m_can_be_involved = false;
    bool m_kill_speed_added = false;
    std::int64_t m_started_kill_speed = 0;
    bool m_start_sliding = false;
    float m_time = 0;

    // The tutorial's hooks.
    bool m_slider_blocked = false;
    bool m_nodes_blocked = false;
    int m_acceptable_slider_position = -1;
    std::function<void()> m_on_slider_changed;
    node* m_acceptable_node = nullptr;
    std::function<void()> m_on_node_selected;
    std::function<void()> m_on_node_evolved;

    // The controller's part in a purchase, set when it creates the screen; each may stay empty.
    std::function<void(const serialize::tree_node&)> m_on_last_node_opened; // plays the closing sound
    std::function<bool()> m_developer_mode;                                 // a tap buys at once
    std::function<void()> m_save_progress;                                  // after an achievement

    // The window's parts.
    engine::ui::text* m_description = nullptr;
    engine::ui::text* m_option = nullptr;
    engine::ui::text* m_branch_title = nullptr;
    engine::ui::text* m_points = nullptr;
    engine::ui::text* m_price = nullptr;
    engine::ui::text* m_buy_text = nullptr;
    engine::ui::button* m_buy_button = nullptr;
    engine::ui::button* m_gathering_button = nullptr;
    engine::ui::rect_transform* m_slider_panel = nullptr;
    engine::ui::rect_transform* m_slider = nullptr;
    engine::ui::rect_transform* m_focus_panel = nullptr;
    engine::scene::object* m_center_panel = nullptr;

    // The windows a purchase opened (new achievement, kill speed); each goes once it has closed.
    std::vector<std::unique_ptr<base_ui>> m_windows;

private:
    void build(std::function<void()> on_go_gathering, std::function<void(bool)> on_menu);
    void look_up_window();
    void lay_out_slider_icons();
    void switch_to_branch(int index);
    void step_camera(float dt);
    void read_keys_and_wheel();
    void after_purchase(node& bought);
    void earn_achievement(const node& bought);
    // What buying the node adds, and the points it still lacks, below its description.
    std::string preview_text(const node& n) const;
    // Rewrites the window's texts when what they show has changed (no allocation otherwise).
    void refresh_texts();
    // Reads the slider's and the focus panel's screen boxes again when the screen has changed.
    void refresh_screen_boxes(bool always);
    application_data* progress() const;
    bool tutorial_running() const;

    struct text_source {
        const node* selected = nullptr;
        state selected_state = state::locked;
        int branch = 0;
        int points = 0;
        bool affordable = false;
        int language = 0;
        bool operator==(const text_source&) const = default;
    };
    text_source m_text_source;
    bool m_texts_valid = false;
    std::vector<std::string> m_title_keys; // "TITLE_" + root key, per branch
    mutable std::vector<engine::ui::raycast_hit> m_hits_scratch;
    glm::vec2 m_boxes_screen{0};
    glm::vec4 m_boxes_safe_area{0};
};

} // namespace endfall
