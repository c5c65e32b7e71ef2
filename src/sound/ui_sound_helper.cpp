// The button sound behaviour and its registration.
#include "sound/ui_sound_helper.hpp"

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"

namespace endfall {

void ui_sound_helper::start()
{
    engine::ui::button* button = owner().get_component<engine::ui::button>();
    if (!button) return;
    // The field is read at the click, and a helper removed from the button falls silent.
    button->add_listener([self = engine::scene::handle<ui_sound_helper>(this)] {
        if (const ui_sound_helper* helper = self.get()) sounds::play(helper->m_sound);
    });
}

void register_sound_components(engine::scene::component_registry& reg)
{
    if (reg.find("ui_sound_helper")) return;
    using name = sounds::sound_name;
    reg.add<ui_sound_helper>("ui_sound_helper")
        .field("m_sound", &ui_sound_helper::m_sound,
               {{"button_click", name::button_click},
                {"story_slider", name::story_slider},
                {"story_buy", name::story_buy},
                {"story_select", name::story_select},
                {"point_appeared", name::point_appeared},
                {"point_gathered", name::point_gathered},
                {"button_back", name::button_back},
                {"sound_lose", name::sound_lose},
                {"sound_victory", name::sound_victory},
                {"sound_achievement", name::sound_achievement}});
}

} // namespace endfall
