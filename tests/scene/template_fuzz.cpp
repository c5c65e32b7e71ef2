// The template reader under arbitrary bytes: read as a template and as a scene file into a fresh
// world, every input must end in a tree or a template_error, and a failure must leave nothing in
// the world. check_template_bytes is the check; LLVMFuzzerTestOneInput lets libFuzzer drive it
// (tools/fuzz_templates/run.sh builds this file with clang), and the corpus test replays the
// inputs that once broke it (tests/data/template_corpus/).
#include "template_fuzz.hpp"

#include "engine/device/log.hpp"
#include "engine/res/resources.hpp"
#include "engine/scene/animator.hpp"
#include "engine/scene/template_reader.hpp"

#include <cstdlib>

namespace scene_test {

using namespace engine::scene;

namespace {

// Field kinds the game's components use: numbers, flags, text, vectors, colours, choices, handles.
struct sample : behaviour {
    int count = 0;
    float amount = 0.0f;
    bool flag = false;
    std::string text;
    glm::vec2 size{0.0f};
    glm::vec4 color{1.0f};
    int choice = 0;
    handle<object> target;
    handle<sample> partner;
    std::vector<handle<object>> group;
};

void register_sample()
{
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    register_components(registry());
    registry()
        .add<sample>("sample")
        .field("count", &sample::count)
        .field("amount", &sample::amount)
        .field("flag", &sample::flag)
        .field("text", &sample::text)
        .field("size", &sample::size)
        .field("color", &sample::color)
        .field("choice", &sample::choice, {{"a", 0}, {"b", 1}})
        .field("target", &sample::target)
        .field("partner", &sample::partner)
        .field("group", &sample::group);
}

} // namespace

std::string check_template_bytes(std::string_view xml)
{
    register_sample();
    world w;
    object& parent = w.create("ui");
    try {
        try {
            object& top = read_template(w, xml, "ui/fuzz.xml", &parent);
            top.set_active(true);
            w.copy(top, &parent);
            w.tick(0.1f);
        } catch (const template_error&) {
            if (parent.child_count() != 0) return "a failed template left objects behind";
        }
        try {
            read_scene(w, xml, "scene.xml");
            w.tick(0.1f);
        } catch (const template_error&) {
            if (w.root_count() != 1) return "a failed scene left objects behind";
        }
    } catch (const std::exception& e) {
        return std::string("an exception other than template_error: ") + e.what();
    }
    w.end_frame();
    return {};
}

} // namespace scene_test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#ifdef ENDFALL_FUZZING
    static const bool s_ready = [] {
        engine::log::set_threshold(static_cast<engine::log::level>(3)); // above error: silent
        // Includes resolve under the fixed corpus, as in the corpus test.
        if (const char* root = std::getenv("FUZZ_RESOURCES")) engine::res::set_root(root);
        return true;
    }();
    (void)s_ready;
#endif
    if (!scene_test::check_template_bytes(std::string_view(reinterpret_cast<const char*>(data), size)).empty())
        std::abort();
    return 0;
}
