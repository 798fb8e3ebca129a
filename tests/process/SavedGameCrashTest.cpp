// The saved game survives being killed: a real headless game in progress is
// killed with SIGKILL at random moments and started again on the same data
// directory; each time the game resumes with all 104 cards, each card once,
// and at most the moves of about the last frame lost.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kTrials = 32;
constexpr unsigned kSeed = 20260611;
constexpr int kMovesLostAtMost = 1;  // a move takes at least the 6 frames of its flight
constexpr int kMovesInTheAirAtMost = 2;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quandel-crash-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A duel: both people pass and drag between any two piles at random. Moves
// never overlap (the driver waits for each flight), so each "Save" line is
// one move.
std::string duelScript(std::mt19937& rng, int actions) {
    static const char* piles[] = {"hand1",        "waste1",       "reserve1",     "hand2",        "waste2",
                                  "reserve2",     "slotsAces[1]", "slotsAces[3]", "slotsAces[6]", "slotsExtra[0]",
                                  "slotsExtra[2]", "slotsExtra[5]", "slotsExtra[7]"};
    std::uniform_int_distribution<int> kind(0, 4), pile(0, std::size(piles) - 1);
    std::string s;
    for (int i = 0; i < actions; ++i) {
        int k = kind(rng);
        if (k <= 1)
            s += "tap passPlayer1\nidle\n";
        else if (k <= 3)
            s += "tap passPlayer2\nidle\n";
        else
            s += std::string("drag ") + piles[pile(rng)] + " " + piles[pile(rng)] + "\n";
    }
    return s;
}

// A solo game: the person passes, the computer plays its turn between.
std::string soloScript(int turns) {
    std::string s;
    for (int i = 0; i < turns; ++i) s += "tap passPlayer1\nidle\nwait 1\n";
    return s;
}

std::string tail(const std::vector<std::string>& lines) {
    std::string t;
    for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i) t += lines[i] + "\n";
    return t;
}

json lastJsonWith(const std::vector<std::string>& lines, const char* field) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!it->empty() && (*it)[0] == '{') {
            json j = json::parse(*it, nullptr, false);
            if (j.is_object() && j.contains(field)) return j;
        }
    return json();
}

bool hasDumpAndPrefs(const std::vector<std::string>& lines) {
    return !lastJsonWith(lines, "scene").is_null() && !lastJsonWith(lines, "FewestMovesTemp").is_null();
}

// 104 cards, each of the two decks' 52 exactly once, on the piles or in the
// air: a solo game resumed with the computer on turn has it moving a card at once.
std::string wholeTableProblem(const json& game) {
    std::array<int, 2 * 4 * 13> seen{};
    int total = 0;
    auto count = [&](const json& c, const std::string& where) -> std::string {
        int owner = c["owner"], suit = c["suit"], value = c["value"];
        if (owner < 1 || owner > 2 || suit < 0 || suit > 3 || value < 0 || value > 12) return "a card out of range " + where;
        if (++seen[static_cast<std::size_t>(((owner - 1) * 4 + suit) * 13 + value)] > 1) return "a card twice, " + where;
        ++total;
        return "";
    };
    for (auto& [name, cards] : game["piles"].items())
        for (auto& c : cards)
            if (auto p = count(c, "on " + name); !p.empty()) return p;
    for (auto& c : game["flying"])
        if (auto p = count(c, "in the air"); !p.empty()) return p;
    if (total != 104) return std::to_string(total) + " cards on the table";
    return "";
}

// Saves of a card's landing: a turn change and a waste turned over into the
// hand save too, each right after its own log line, and move nothing.
int movesSaved(const std::vector<std::string>& lines) {
    int n = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "Save") continue;
        const std::string before = i > 0 ? lines[i - 1] : "";
        const bool turnChange = before.rfind("Turn ", 0) == 0 && before.find(": player ") != std::string::npos;
        const bool refill = before.rfind("Waste turned over into ", 0) == 0;
        n += !turnChange && !refill;
    }
    return n;
}

int linesEqual(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

int linesWith(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace

// Both modes take turns on one data directory: the duel played by two people
// passing and dragging at random, the solo game by a person who passes and a
// computer that plays. Every move is one flight and one save, so the killed
// run's "Save" lines of landings count its moves, and the next run's restored move count
// shows how many of them the store had kept.
TEST(SavedGameCrash, KilledAtRandomMomentsEachGameResumesWhole) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path data = dir.path() / "data", script = dir.path() / "play.txt";
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> killAfterMs(0, 2500);

    int expectedMoves = 0;  // the move count of the killed run's last save, shared by both modes
    std::array<bool, 2> saved{};      // a game of this slot (0 duel, 1 solo) can be resumed
    std::array<bool, 2> maybeWon{};   // the last run of this slot may have ended its game
    int resumed = 0, resumedWhole = 0, mostLost = 0, totalSaves = 0, keptInTheAir = 0;
    for (int trial = 0; trial <= kTrials + 1; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(kSeed) + " trial " + std::to_string(trial));
        const int slot = trial % 2;  // duel first, then the solo game, in turn
        const bool lastChecks = trial >= kTrials;  // the last two runs only check both slots
        const bool restore = saved[static_cast<std::size_t>(slot)];
        {
            std::ofstream f(script);
            f << "set isSolo int " << slot << "\nset LoadSolo int " << slot << "\n";
            f << "load gameScene\nframes 1\ndump\nprefs\n";
            if (!restore) f << "wait 1\n";  // the deal
            f << (lastChecks ? "quit\n" : slot == 0 ? duelScript(rng, 3000) : soloScript(3000));
        }
        GameProcess game(QUANDEL_BIN, {"--headless", "--offline", "--verbose", "--seed", std::to_string(trial + 1), "--data-dir",
                                       data.string(), "--script", script.string()});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.readUntil([&] { return hasDumpAndPrefs(game.outLines()); }, std::chrono::seconds(120)))
            << "no dump from the game: " << tail(game.errLines());
        // The count as restored: a computer that resumes its turn has already
        // started a move, which only its landing's save will count.
        const json prefs = lastJsonWith(game.outLines(), "FewestMovesTemp");
        const int resumedMoves = prefs.value("FewestMovesTempSaved", 0);
        const std::string load = "Load " + std::to_string(slot);
        const bool loaded = linesEqual(game.errLines(), load) == 1;

        if (restore && (loaded || !maybeWon[static_cast<std::size_t>(slot)])) {
            EXPECT_TRUE(loaded) << "the game of slot " << slot << " was not resumed";
            EXPECT_EQ(linesWith(game.errLines(), "is damaged"), 0);
            const std::string problem = wholeTableProblem(lastJsonWith(game.outLines(), "scene")["game"]);
            EXPECT_EQ(problem, "");
            ++resumed;
            resumedWhole += problem.empty() && loaded;
            // A save also holds a move whose card is still in the air (on its
            // destination), before that card's own landing logs its "Save":
            // the restored count may run ahead of the lines, by two at a
            // solo pass, whose turn change saves the pass card and the
            // computer's first card both in the air.
            const int lost = expectedMoves - resumedMoves;
            EXPECT_GE(lost, -kMovesInTheAirAtMost) << "the resumed game has moves the killed run never made";
            EXPECT_LE(lost, kMovesLostAtMost);
            mostLost = std::max(mostLost, lost);
            keptInTheAir += lost < 0;
        }
        if (lastChecks) {
            game.waitAndDrain();
            continue;
        }

        if (!loaded) {
            // A new game: killed only once its first save is surely on disk,
            // so the shared move count is this game's.
            ASSERT_TRUE(game.readUntil([&] { return linesEqual(game.errLines(), "Still saved") > 0; },
                                       std::chrono::seconds(120)));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
        const int status = game.kill9();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed; status " << status;
        const int saves = movesSaved(game.errLines());
        totalSaves += saves;
        expectedMoves = resumedMoves + saves;
        saved[static_cast<std::size_t>(slot)] = true;
        maybeWon[static_cast<std::size_t>(slot)] = linesWith(game.errLines(), " has won") > 0;
    }
    std::printf("crash safety: %d killed runs, %d resumed, %d of them whole, %d moves saved in all, "
                "at most %d lost, %d resumed with a move still in the air\n",
                kTrials, resumed, resumedWhole, totalSaves, mostLost, keptInTheAir);
    EXPECT_EQ(resumedWhole, resumed);
    EXPECT_GE(resumed, kTrials - 2);
}

namespace {

struct Turn {
    int playerNo = 0;
    int turnNo = 0;
    bool operator==(const Turn&) const = default;
};

std::string describe(const Turn& t) {
    return "player " + std::to_string(t.playerNo) + " on turn " + std::to_string(t.turnNo);
}

// Sends `dump` and reads the table it prints.
json dumpOf(GameProcess& game) {
    const std::size_t before = game.outLines().size();
    if (!game.send("dump\n")) return json();
    auto fresh = [&] {
        for (std::size_t i = before; i < game.outLines().size(); ++i)
            if (!game.outLines()[i].empty() && game.outLines()[i][0] == '{') return true;
        return false;
    };
    if (!game.readUntil(fresh, std::chrono::seconds(120))) return json();
    for (std::size_t i = before; i < game.outLines().size(); ++i)
        if (!game.outLines()[i].empty() && game.outLines()[i][0] == '{') return json::parse(game.outLines()[i], nullptr, false);
    return json();
}

Turn turnOf(const json& dump) {
    if (!dump.is_object() || !dump.contains("game")) return {};
    return {dump["game"].value("playerNo", 0), dump["game"].value("turnNo", 0)};
}

}  // namespace

// The same two modes on one data directory, each run ending its turn by
// laying the hand card on the own waste and killed 0 to 10 frames after the
// drop: while the card flies (0.1 s), after it has landed, and after the
// turn has passed 0.11 s after the drop. The game waits for its next command
// at that frame, so the kill falls exactly there. Each resumed game has the
// turn the table had at the kill, or that of the save before it if the kill
// came before the store had written the last one.
TEST(SavedGameCrash, KilledInsideTheTurnChangeEachGameResumesWithTheTableTurn) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path data = dir.path() / "data";
    std::mt19937 rng(kSeed + 1);
    std::uniform_int_distribution<int> framesAfterDrop(0, 10);
    constexpr int kTurnTrials = 12;

    std::array<Turn, 2> atKill{}, before{};  // by slot: 0 duel, 1 solo
    std::array<bool, 2> saved{};
    int resumed = 0, resumedAtKill = 0, changedBeforeKill = 0, resumedChanged = 0;
    for (int trial = 0; trial <= kTurnTrials + 1; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int slot = trial % 2;
        const auto s = static_cast<std::size_t>(slot);
        GameProcess game(QUANDEL_BIN,
                         {"--headless", "--offline", "--seed", std::to_string(trial + 100), "--data-dir", data.string(),
                          "--script", "-"},
                         true);
        ASSERT_TRUE(game.started());
        game.send("set isSolo int " + std::to_string(slot) + "\nset LoadSolo int " + std::to_string(slot) +
                  "\nload gameScene\nframes 1\n");
        const Turn back = turnOf(dumpOf(game));
        ASSERT_NE(back.playerNo, 0) << "no dump from the game: " << tail(game.errLines());
        if (saved[s]) {
            ++resumed;
            EXPECT_TRUE(back == atKill[s] || back == before[s])
                << "resumed with " << describe(back) << "; the table had " << describe(atKill[s])
                << " at the kill and " << describe(before[s]) << " at the save before it";
            resumedAtKill += back == atKill[s];
            if (!(atKill[s] == before[s])) {
                ++changedBeforeKill;
                resumedChanged += back == atKill[s];
            }
        }
        if (trial >= kTurnTrials) {
            game.send("quit\n");
            game.waitAndDrain();
            continue;
        }
        if (!saved[s]) game.send("wait 1\n");  // the deal
        // A few moves of the game first, so the turn is ended from ever new boards.
        game.send(slot == 0 ? duelScript(rng, 4) : "tap passPlayer1\nidle\n");
        Turn now = turnOf(dumpOf(game));
        for (int i = 0; i < 120 && slot == 1 && now.playerNo != 1; ++i) {  // the computer's turn ends
            game.send("wait 1\n");
            now = turnOf(dumpOf(game));
        }
        ASSERT_NE(now.playerNo, 0) << tail(game.errLines());
        before[s] = now;
        const std::string p = std::to_string(now.playerNo);
        game.send("drop hand" + p + " waste" + p + "\nframes " + std::to_string(framesAfterDrop(rng)) + "\n");
        atKill[s] = turnOf(dumpOf(game));
        ASSERT_NE(atKill[s].playerNo, 0) << tail(game.errLines());
        // The last save has time to reach the store's file, as it would
        // between two frames of a player.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int status = game.kill9();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed; status " << status;
        saved[s] = true;
    }
    std::printf("turn change: %d killed runs resumed, %d with the turn of the table at the kill; %d killed after "
                "the turn had passed, %d of them resumed with the new turn\n",
                resumed, resumedAtKill, changedBeforeKill, resumedChanged);
    EXPECT_GE(resumed, kTurnTrials);
    EXPECT_GT(changedBeforeKill, 0) << "no kill fell after a turn change";
    // Each turn passed before a kill was saved: the store may lag one frame
    // behind a kill, not the whole turn change.
    EXPECT_GE(resumedChanged * 2, changedBeforeKill);
}
