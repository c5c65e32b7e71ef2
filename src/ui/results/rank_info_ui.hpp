// The two windows about one rank: an earned rank (picture, name, description) and a rank not
// reached yet (name and the template's notice). Both show themselves when made.
#pragma once
#include "ui/base_ui.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine::gfx {
struct sprite;
}

namespace endfall {

class rank_info_ui : public base_ui {
public:
    rank_info_ui(std::shared_ptr<const engine::gfx::sprite> picture, const std::string& name, const std::string& desc,
                 std::function<void()> on_close);

private:
    void close();
    std::function<void()> m_on_close;
};

class rank_locked_info_ui : public base_ui {
public:
    explicit rank_locked_info_ui(const std::string& name);
};

} // namespace endfall
