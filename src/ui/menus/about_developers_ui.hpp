// The about window: the maker's mail and social pages; Back closes it.
#pragma once
#include "ui/base_ui.hpp"
#include "ui/menus/window_controls.hpp"

namespace endfall {

class endfall_application;

class about_developers_ui : public base_ui, public escape_closable {
public:
    explicit about_developers_ui(endfall_application& app);
    void close_by_escape() override { destroy(); }
};

} // namespace endfall
