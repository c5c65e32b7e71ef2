// Construction and start of the game application.
#include "app/endfall_application.hpp"

#include "engine/device/log.hpp"

namespace endfall {

endfall_application* endfall_application::instance = nullptr;

endfall_application::endfall_application(canvas* shared_canvas) : m_canvas(shared_canvas) { instance = this; }

endfall_application::~endfall_application()
{
    if (instance == this) instance = nullptr;
}

void endfall_application::start() { engine::log::info("game application started"); }

} // namespace endfall
