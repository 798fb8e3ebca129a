#pragma once
// What the headless driver sees of the table: drag targets by pile name
// ("hand1", a middle pile's name, "slotsAces[3]", "slotsExtra[0]"), whether a
// card is flying, and the "game" section of a dump.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class Engine;
class Node;
}

namespace table {

class GameManager;

engine::Node* tablePileByDriverName(const GameManager& gm, const std::string& name);
void dumpTable(const GameManager& gm, nlohmann::json& out);
void installTableInspector(engine::Engine& eng, GameManager& gm);

}  // namespace table
