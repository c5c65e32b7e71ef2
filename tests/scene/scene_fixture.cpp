// Registration of the test component types.
#include "scene_fixture.hpp"

namespace scene_test {

// The static flag turns a second or later call into a no-op, so a fixture can call this before
// every test.
void register_test_types()
{
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    registry().add<recorder>("recorder");
    registry()
        .add<linked>("linked")
        .field("count", &linked::count)
        .field("target", &linked::target)
        .field("partner", &linked::partner)
        .field("group", &linked::group);
}

} // namespace scene_test
