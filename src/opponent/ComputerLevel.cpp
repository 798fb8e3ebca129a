/*
 * Keeps the computer's level in the store as an int and words it for the labels. Reading and
 * writing share one key, and the texts take the level as an argument, so they never touch the
 * store.
 */
#include "opponent/ComputerLevel.h"

#include "engine/store/KeyValueStore.h"

namespace opponent {

ComputerLevel computerLevel(const engine::KeyValueStore& store) {
    // A missing key, or any number but 1, gives Normal.
    return store.getInt(kComputerLevelKey, 0) == 1 ? ComputerLevel::Expert : ComputerLevel::Normal;
}

void setComputerLevel(engine::KeyValueStore& store, ComputerLevel level) {
    store.setInt(kComputerLevelKey, level == ComputerLevel::Expert ? 1 : 0);
}

std::string computerLevelText(ComputerLevel level, bool french) {
    bool expert = level == ComputerLevel::Expert;
    if (french) return expert ? "Niveau : expert" : "Niveau : normal";
    return expert ? "Level: expert" : "Level: normal";
}

std::string computerLevelTableText(ComputerLevel level, bool french) {
    bool expert = level == ComputerLevel::Expert;
    if (french) return expert ? "Ordinateur : expert" : "Ordinateur : normal";
    return expert ? "Computer: expert" : "Computer: normal";
}

}  // namespace opponent
