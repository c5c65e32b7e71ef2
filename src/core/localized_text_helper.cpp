// The per-frame text binding and its registration for templates.
#include "core/localized_text_helper.hpp"

#include "core/localization.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/graphic.hpp"

namespace endfall {

// Looks up the component's key, changes the case if asked and writes the result into the text
// component beside it, so a language change shows at the next update; the function below makes the
// component and its fields known to the registry.
void localized_text_helper::localize()
{
    auto* target = owner().get_component<engine::ui::text>();
    if (!target) return;
    const std::string& text = localization::text(m_localization_id);
    // Points at the table's own string unless a case is asked for, so NORMAL makes no intermediate
    // copy.
    const std::string* wanted = &text;
    if (m_case == text_case::UPPER) {
        to_upper_case(text, m_cased);
        wanted = &m_cased;
    } else if (m_case == text_case::LOWER) {
        to_lower_case(text, m_cased);
        wanted = &m_cased;
    }
    // Compared first so that an unchanged text keeps its layout.
    if (target->value != *wanted) target->value = *wanted;
}

void register_localization_components(engine::scene::component_registry& reg)
{
    // Makes a repeated call harmless: the component is added to a registry once.
    if (reg.find("localized_text_helper")) return;
    using c = localized_text_helper::text_case;
    reg.add<localized_text_helper>("localized_text_helper")
        .field("m_localization_id", &localized_text_helper::m_localization_id)
        .field("m_case", &localized_text_helper::m_case,
               {{"NORMAL", c::NORMAL}, {"UPPER", c::UPPER}, {"LOWER", c::LOWER}});
}

} // namespace endfall
