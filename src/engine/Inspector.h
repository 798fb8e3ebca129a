#pragma once
// Hooks through which the headless driver sees what only the game knows:
// where to aim a drag, whether something is still moving or a player's
// moves are still to come, the game's own
// section of a dump, and which nodes a dump leaves out. The game sets them
// while its screen is open.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;

struct Inspector {
    std::function<Node*(const std::string& target)> dragTarget;  // node to press / aim at
    std::function<bool()> busy;                                   // e.g. a card in flight
    std::function<bool()> movesToCome;                            // e.g. a computer player's turn
    std::function<void(nlohmann::json& dump)> dump;
    std::function<bool(const Node&)> excludeFromDump;

    void clear() { *this = Inspector{}; }
};

}  // namespace engine
