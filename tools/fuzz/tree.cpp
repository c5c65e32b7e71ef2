// An evolution tree as shipped content: parsed, adjusted for a level, every node priced and bought
// headless, then the game ticked and the tree written again.
#include "catalogue.hpp"
#include "core/parse_error.hpp"
#include "core/serializer.hpp"
#include "model/game.hpp"
#include "model/intermediates.hpp"
#include "model/purchase.hpp"

#include <cstdint>
#include <string_view>

namespace {

// Works depth first, trying each node before its children, so a child is attempted only after its
// parent has had its chance to be bought.
void buy_all(endfall::game& g, const endfall::serialize::evolving_tree& tree,
             const std::vector<endfall::serialize::tree_node>& nodes)
{
    for (const auto& node : nodes) {
        (void)g.can_buy(node);
        (void)node.kill_speed(g.m_scenario, 1);
        try {
            endfall::buy_node(g, tree, node.m_loc_desc);
        } catch (const endfall::purchase_error&) {
        }
        // The descent goes on even when the purchase above was refused, so nodes under an unbought
        // parent are tried too.
        buy_all(g, tree, node.m_children);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Only a parse_error counts as an expected answer to bad text; another exception type would
    // leave the function and end the fuzz run.
    try {
        const auto& s = fuzz_catalogue().m_scenarios[0];
        endfall::intermediates adjusted(endfall::serializer::from_string<endfall::serialize::evolving_tree>(text), s,
                                        1);
        // Parsing comes first, so malformed text leaves before a game is built.
        endfall::game g(nullptr, *endfall::game::new_game_data(s, 1), fuzz_catalogue());
        buy_all(g, adjusted.m_tree, adjusted.m_tree.m_roots);
        for (int i = 0; i < 10; ++i) g.tick(1.0f);
        (void)endfall::serializer::to_string(adjusted.m_tree);
    } catch (const endfall::parse_error&) {
    }
    return 0;
}
