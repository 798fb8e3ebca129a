// The saved-game record as the store can hold it after damage outside the
// program: the input is a set of store keys and values, one per line,
//
//   KEY i 36        an integer
//   KEY f 12.0      a float (inf and nan included)
//   KEY s hand1     a string, the rest of the line
//
// put into an empty store with the slot of "LoadSolo" flagged; then the card
// table opens on it, as choosing the mode in the menu does. Either the record
// is refused (its flag cleared, one log line, a new deal) or the restored
// table holds the 104 distinct cards of two decks, the same ones in the same
// piles as the record, and stays so while the game runs a few frames.
//
// Opening the table costs far more than checking the record, and most
// inputs are damaged records whose refusal does not depend on the damage;
// so a refused record opens the table only one time in kRefusalsPerTable
// (chosen by its length, so a given input always does the same).
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "savegame/RecordCheck.h"
#include "savegame/RecordKeys.h"
#include "savegame/RecordReader.h"
#include "savegame/SaveLoad.h"
#include "savegame/TableSnapshot.h"
#include "screens/Screens.h"
#include "table/GameManager.h"

namespace {

using namespace savegame;

constexpr std::size_t kRefusalsPerTable = 16;

struct Table {
    Table() {
        engine::EngineServices s;
        s.store = std::make_unique<engine::KeyValueStore>("");
        s.seed = 7;
        s.seeded = true;
        eng = std::make_unique<engine::Engine>(std::move(s));
        eng->setHeadless(true);
        screens::addScreens(*eng, {fuzz::assetDir(), {}, {}, {}});
        engine::setTraceEnabled(true);  // "Load 1" tells that the table restored the slot
    }
    fuzz::LogLines log;
    std::unique_ptr<engine::Engine> eng;
};

// The frame boundaries around the deletes keep the store's list of keys
// changed this frame short, as frames do in the game.
void clearStore(engine::KeyValueStore& store) {
    store.endFrame();
    std::vector<std::string> keys;
    for (const auto& [key, value] : store.all()) keys.push_back(key);
    for (const std::string& key : keys) store.deleteKey(key);
    store.endFrame();
}

// One "KEY TYPE VALUE" line into the store; lines of any other shape are ignored.
void putLine(engine::KeyValueStore& store, std::string_view line) {
    std::size_t a = line.find(' ');
    if (a == std::string_view::npos || a == 0 || a + 2 >= line.size() || line[a + 2] != ' ') return;
    const std::string key(line.substr(0, a));
    const char type = line[a + 1];
    std::string_view value = line.substr(a + 3);
    if (type == 's') {
        store.setString(key, std::string(value));
    } else if (type == 'i') {
        int32_t v = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec == std::errc() && end == value.data() + value.size()) store.setInt(key, v);
    } else if (type == 'f') {
        float v = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec == std::errc() && end == value.data() + value.size()) store.setFloat(key, v);
    }
}

void putRecord(engine::KeyValueStore& store, std::string_view text) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        putLine(store, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Every card of the table (those in flight on their destination) is one of
// the 104 of two decks, each exactly once, with a rank equal to its value.
void expectWholeDecks(const SavedTable& t, const char* when) {
    std::array<bool, 2 * 4 * 13> seen{};
    std::size_t total = 0;
    auto visit = [&](const SavedPile& pile) {
        for (const SavedCard& c : pile) {
            fuzz::check(c.cardValue >= 0 && c.cardValue <= 12 && c.cardSuit >= 0 && c.cardSuit <= 3 &&
                            (c.playerNo == 1 || c.playerNo == 2) && c.cardRank == c.cardValue,
                        std::string(when) + ": a card outside the two decks");
            bool& s = seen[std::size_t((c.playerNo - 1) * 52 + c.cardSuit * 13 + c.cardValue)];
            fuzz::check(!s, std::string(when) + ": a card is on the table twice");
            s = true;
            ++total;
        }
    };
    for (auto& p : t.playerPiles) visit(p);
    for (auto& p : t.slotsAces) visit(p);
    for (auto& p : t.slotsExtra) visit(p);
    fuzz::check(total == 104, std::string(when) + ": " + std::to_string(total) + " cards on the table, not 104");
}

bool samePiles(const SavedPile& a, const SavedPile& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].cardValue != b[i].cardValue || a[i].cardSuit != b[i].cardSuit || a[i].playerNo != b[i].playerNo)
            return false;
    return true;
}

void expectSameCards(const SavedTable& record, const SavedTable& table) {
    for (std::size_t p = 0; p < record.playerPiles.size(); ++p)
        fuzz::check(samePiles(record.playerPiles[p], table.playerPiles[p]),
                    std::string("player pile ") + keys::kPlayerPiles[p].name + " is not restored as saved");
    for (std::size_t p = 0; p < record.slotsAces.size(); ++p)
        fuzz::check(samePiles(record.slotsAces[p], table.slotsAces[p]), "a foundation is not restored as saved");
    for (std::size_t p = 0; p < record.slotsExtra.size(); ++p)
        fuzz::check(samePiles(record.slotsExtra[p], table.slotsExtra[p]), "an extra slot is not restored as saved");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Table table;
    engine::Engine& eng = *table.eng;
    engine::KeyValueStore& store = eng.store();

    clearStore(store);
    putRecord(store, std::string_view(reinterpret_cast<const char*>(data), size));
    const int slot = store.getInt("LoadSolo", 0) == 1 ? keys::kSoloSlot : keys::kDuelSlot;
    store.setInt("isSolo", slot);
    store.setInt("LoadSolo", slot);
    store.setInt(keys::slotKey(keys::kHasSaveNew, slot), 1);
    const std::optional<std::string> damage = findDamage(store, slot);
    const SavedTable record = readRecord(store, slot);
    if (damage) fuzz::check(damage->find(": ") != std::string::npos || damage->rfind("no key holds", 0) == 0,
                            "a refusal that names no key: " + *damage);
    if (damage && size % kRefusalsPerTable != 0) return 0;

    table.log.clear();
    eng.loadScene("gameScene");
    eng.frame();
    table::GameManager* gm = table::GameManager::instance;
    fuzz::check(gm != nullptr, "the card table did not open");
    fuzz::check(table.log.any("Load " + std::to_string(slot)), "the table did not restore the flagged slot");

    if (damage) {
        fuzz::check(table.log.any("is damaged"), "a damaged record was restored without a word: " + *damage);
        fuzz::check(store.getInt(keys::slotKey(keys::kHasSaveNew, slot), -1) == 0,
                    "a refused record stays resumable");
        return 0;
    }
    fuzz::check(!table.log.any("is damaged"), "a whole record was refused");
    SavedTable now;
    snapshotTable(*gm, now);
    expectWholeDecks(now, "after the restore");
    if (!gm->anyCardFlying()) expectSameCards(record, now);
    fuzz::check(gm->playerNo == record.playerNo && gm->turnNo == record.turnNo, "the turn is not restored as saved");

    for (int i = 0; i < 8; ++i) eng.frame();
    table.log.expectNoRoutineThrew();
    snapshotTable(*gm, now);
    expectWholeDecks(now, "after a few frames of play");
    SaveLoad::instance->SaveGame();
    fuzz::check(!findDamage(store, slot), "the restored game saves a record it would refuse");
    return 0;
}
