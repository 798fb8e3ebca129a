// The searches one by one on the smallest boards that show each case.
#include <functional>
#include <sstream>

#include "opponent/OpponentFixture.h"
#include "table/Timing.h"

namespace {

using opponent::AI;
using opponent_test::OpponentFixture;
using Board = std::vector<std::pair<std::string, std::string>>;

// Runs the computer's searches one at a time on small boards and checks the flights, the piles
// left behind, the frames spent and the lines logged. The tests are mostly tables: a row names its
// search as a short text, which startSearch() splits and turns into a call on the AI, with
// aiPile() mapping pile names to the AI's own fields. Each row lays its board first, because
// board() also clears the recorded moves and log lines, and only then runs the search to its end.
// Rows therefore do not depend on one another.
engine::Node* aiPile(AI& a, const std::string& name) {
    if (name == "reserve1") return a.reserve1;
    if (name == "reserve2") return a.reserve2;
    if (name == "waste1") return a.waste1;
    if (name == "waste2") return a.waste2;
    if (name == "hand1") return a.hand1;
    if (name == "hand2") return a.hand2;
    ADD_FAILURE() << "no pile " << name;
    return nullptr;
}

// "toAces reserve2", "middle", "slots hand2", "fill reserve2",
// "toPlayer hand2 waste1", "boardToPlayer reserve1", "board".
engine::Routine startSearch(AI& a, const std::string& what, bool flag) {
    std::istringstream in(what);
    // Words missing from the text leave p and q empty. That is fine for "middle" and "board",
    // whose branches never look up a pile.
    std::string kind, p, q;
    in >> kind >> p >> q;
    if (kind == "toAces") return a.checkReserveOrHandToAces(flag, aiPile(a, p));
    if (kind == "middle") return a.checkBoardToPutOnMiddle(flag);
    if (kind == "slots") return a.checkReserveOrHandToSlots(flag, aiPile(a, p));
    if (kind == "fill") return a.fillTheEmptyExtras(flag, aiPile(a, p));
    // The first pile is where the card comes from, the second the person's pile it should land on:
    // "toPlayer hand2 waste1" offers the top of hand2 to waste1.
    if (kind == "toPlayer") return a.checkReserveOrHandToPutOnPlayer(flag, aiPile(a, p), aiPile(a, q));
    if (kind == "boardToPlayer") return a.checkBoardToPutOnPlayer(flag, aiPile(a, p));
    if (kind == "board") return a.checkBoardToPutOnBoard(flag);
    ADD_FAILURE() << "no search " << what;
    return {};
}

// One row of the table below. Cards to lay may leave out the owner digit, but moves and after are
// compared with names that carry it, so "AH" on the board must be written "AH2" there.
struct SearchCase {
    std::string what;
    Board board;
    // The slot search begins with a fill, so its rows set this to keep the reserve from running
    // into slots the case does not mention.
    bool kingsElsewhere;
    std::string search;
    std::vector<std::string> moves;  // "card>pile" in the order they fly
    Board after;                     // piles to check afterwards, bottom to top
};

class SearchTest : public OpponentFixture {};

// An empty list of moves is a real expectation: the search must end without a single flight. Piles
// that a row does not list under after are not checked.
TEST_F(SearchTest, MovesWhatEachCaseExpects) {
    // Strings list cards bottom first. With waste2 as "3S 9H 2C" the turned hand reads "2C 9H 3S",
    // so 3S is on top and flies onto the 2S in F4. Kings are dealt to the unnamed slots in a fixed
    // order, the red KD1 and KH1 before the black KC1; that is why a QH with all slots taken is
    // expected on X2.
    const std::vector<SearchCase> cases = {
        // Aces and the home foundation.
        {"a reserve ace goes to its home foundation", {{"reserve2", "5C AH"}}, false, "toAces reserve2", {"AH2>F0"}, {{"reserve2", "5C2"}}},
        {"an ace of player 1 loaded onto the reserve goes to an odd foundation", {{"reserve2", "2H AH1"}}, false, "toAces reserve2", {"AH1>F1"}, {}},
        {"board aces of either deck go each to their own home", {{"X2", "AS1"}, {"X5", "AC"}}, false, "middle", {"AS1>F5", "AC2>F2"}, {}},
        {"an ace whose home already holds a card is put on top", {{"F0", "AH1"}, {"reserve2", "AH"}}, false, "toAces reserve2", {"AH2>F0"}, {{"F0", "AH1 AH2"}}},
        {"the two of hearts goes to foundation 0 when both hearts foundations show an ace", {{"F0", "AH"}, {"F1", "AH1"}, {"reserve2", "2H1"}}, false, "toAces reserve2", {"2H1>F0"}, {}},
        {"the same from an extra slot", {{"F0", "AH"}, {"F1", "AH1"}, {"X3", "2H"}}, false, "middle", {"2H2>F0"}, {}},
        {"a foundation needs the same suit", {{"F6", "AD"}, {"reserve2", "2H"}}, false, "toAces reserve2", {}, {}},
        {"a foundation needs the rank just below", {{"F0", "AH 2H"}, {"reserve2", "4H"}}, false, "toAces reserve2", {}, {}},
        {"one card per extra slot; the card it uncovers waits for the next run",
         {{"X0", "3C 2H"}, {"F0", "AH"}, {"F2", "AC 2C"}, {"X4", "2D"}, {"F6", "AD"}}, false, "middle", {"2H2>F0", "2D2>F6"}, {{"X0", "3C2"}}},

        // The fill and the extra slots.
        {"two empty slots and three reserve cards: the top fills the lower slot, the next the other, the last goes by slot fit",
         {{"reserve2", "4S 9D QC"}, {"X1", "5H"}, {"X3", ""}, {"X6", ""}}, true, "slots reserve2", {"QC2>X3", "9D2>X6", "4S2>X1"}, {{"reserve2", ""}}},
        {"the third reserve card stays when no slot fits it",
         {{"reserve2", "4S 9D QC"}, {"X3", ""}, {"X6", ""}}, true, "slots reserve2", {"QC2>X3", "9D2>X6"}, {{"reserve2", "4S2"}}},
        {"the fill takes from the reserve even when the hand is searched",
         {{"reserve2", "9D"}, {"hand2", "4S"}, {"X1", "5H"}, {"X6", ""}}, true, "slots hand2", {"9D2>X6", "4S2>X1"}, {}},
        {"a king finds no extra slot while all are taken", {{"hand2", "KH"}}, true, "slots hand2", {}, {{"hand2", "KH2"}}},
        {"a king goes into an empty extra slot", {{"hand2", "KH"}, {"X4", ""}}, true, "slots hand2", {"KH2>X4"}, {}},
        {"a queen goes onto the first king of the other colour", {{"hand2", "QH"}}, true, "slots hand2", {"QH2>X2"}, {}},
        {"an ace is never put into an extra slot", {{"hand2", "AD"}, {"X4", ""}}, true, "slots hand2", {}, {}},

        // Extra slot to extra slot.
        {"a black eight alone in slot 2 moves onto a red nine in slot 5", {{"X2", "8C"}, {"X5", "9D"}}, false, "board", {"8C2>X5"}, {}},
        {"a black eight lying on a red nine does not move onto another red nine", {{"X2", "9H 8C"}, {"X5", "9D"}}, false, "board", {}, {}},
        {"the lowest candidate slot wins", {{"X6", "8C"}, {"X1", "9D"}, {"X4", "9H"}}, false, "board", {"8C2>X1"}, {}},
        {"each source is looked at once, against the board as it is then",
         {{"X0", "8C"}, {"X1", "9D"}, {"X2", "7H"}}, false, "board", {"8C2>X1", "7H2>X1"}, {{"X1", "9D2 8C2 7H2"}}},
        {"an ace on an extra slot is no source", {{"X0", "AD"}, {"X1", "2C"}}, false, "board", {}, {}},

        // Loading the person's piles.
        {"a reserve card one above the person's reserve top loads it", {{"reserve2", "5H"}, {"reserve1", "4H1"}}, false, "toPlayer reserve2 reserve1", {"5H2>reserve1"}, {}},
        {"one below loads it too", {{"reserve2", "5H"}, {"reserve1", "6H1"}}, false, "toPlayer reserve2 reserve1", {"5H2>reserve1"}, {}},
        {"another suit does not", {{"reserve2", "5H"}, {"reserve1", "6D1"}}, false, "toPlayer reserve2 reserve1", {}, {}},
        {"the person's empty reserve is never loaded", {{"reserve2", "5H"}}, false, "toPlayer reserve2 reserve1", {}, {}},
        {"the person's empty waste is never loaded", {{"hand2", "5H"}}, false, "toPlayer hand2 waste1", {}, {}},
        {"nor from the board", {{"X0", "5H"}}, false, "boardToPlayer waste1", {}, {}},
        {"the seven of spades from the hand goes onto the six of spades on the person's waste", {{"hand2", "7S"}, {"waste1", "6S1"}}, false, "toPlayer hand2 waste1", {"7S2>waste1"}, {}},
        {"and onto the eight of spades", {{"hand2", "7S"}, {"waste1", "8S1"}}, false, "toPlayer hand2 waste1", {"7S2>waste1"}, {{"waste1", "8S1 7S2"}}},
        {"the board loads the person's reserve with one card only", {{"reserve1", "5H1"}, {"X0", "4H"}, {"X1", "6H"}}, false, "boardToPlayer reserve1", {"4H2>reserve1"}, {{"X1", "6H2"}}},

        // An empty hand is turned over from the waste first.
        {"an empty hand takes the waste, whose bottom card is then offered to the foundations",
         {{"waste2", "3S 9H 2C"}, {"F4", "AS 2S"}}, false, "toAces hand2", {"3S2>F4"}, {{"hand2", "2C2 9H2"}, {"waste2", ""}}},
        {"the same before loading the person", {{"waste2", "8C 5D"}, {"reserve1", "9C1"}}, false, "toPlayer hand2 reserve1", {"8C2>reserve1"}, {}},
        {"the same before the extra slots", {{"waste2", "8C 5D"}, {"X3", "9D"}}, true, "slots hand2", {"8C2>X3"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board(c.board, c.kingsElsewhere);
        run(startSearch(ai(), c.search, false));
        // Flights are compared in the order they began, so the right cards in the wrong order fail
        // too.
        EXPECT_EQ(moves, c.moves);
        for (const auto& [p, cards] : c.after) EXPECT_EQ(cardsOn(p), cards) << "on " << p;
    }
}

// Checks what a move leaves behind besides the flight itself. board() sets lastPos to null
// beforehand, so finding waste1 there can only come from this move.
TEST_F(SearchTest, EveryMovedCardLandsFaceUpAndBecomesTheLastPlacement) {
    board({{"hand2", "7S"}, {"waste1", "6S1"}});
    run(startSearch(ai(), "toPlayer hand2 waste1", false));
    table::Card* seven = card("7S");
    EXPECT_TRUE(seven->isFaceUp());
    EXPECT_EQ(seven->node()->parent(), &pile("waste1"));
    EXPECT_EQ(gm().lastPos, &pile("waste1"));
    EXPECT_TRUE(ai().moved);
}

TEST_F(SearchTest, EachMoveIsFollowedByAPauseOfOneSecond) {
    board({{"reserve2", "4S 9D QC"}, {"X3", ""}, {"X6", ""}}, true);
    int frames = run(startSearch(ai(), "slots reserve2", false));
    // Two fill moves of 1 s each (60 frames of the virtual clock), then the
    // frame the fill waits at its end.
    const int pauseFrames = static_cast<int>(timing::kOpponentPause * 60);
    // A pause of one second gives 60 frames and a total of 121, compared exactly. This holds at
    // normal speed only; with the fast pauses of 18 frames the sum would be 37.
    EXPECT_EQ(frames, 2 * pauseFrames + 1);
}

// With its flag true a search moves nothing; the fill and the board search
// onto the person's piles still wait one frame, the others end at once.
TEST_F(SearchTest, AStartedFlagMovesNothing) {
    // One board with something for every search below: AH lies one under 2H1 for loading the
    // reserve, AC1 one under 2C1 for the waste, the lone 8C fits the 9D in X3, and X1 stays open
    // for the fill.
    const Board everythingMoves = {{"reserve2", "AH"}, {"reserve1", "2H1"}, {"waste1", "2C1"}, {"X0", "AC1"},
                                   {"X1", ""},         {"X2", "8C"},        {"X3", "9D"},      {"hand2", "AD"}};
    // The number is the frames a search takes when started with the flag. The slot search has 1
    // because it runs the fill, which waits a frame, before it stops.
    const std::vector<std::pair<std::string, int>> searches = {
        {"toAces reserve2", 0}, {"toAces hand2", 0}, {"middle", 0}, {"slots reserve2", 1}, {"fill reserve2", 1},
        {"toPlayer reserve2 reserve1", 0}, {"boardToPlayer waste1", 1}, {"board", 0}};
    for (const auto& [search, framesWithFlag] : searches) {
        SCOPED_TRACE(search);
        board(everythingMoves, true);
        // The control run: without a move here, the empty list expected under the flag would prove
        // nothing.
        run(startSearch(ai(), search, false));
        EXPECT_FALSE(moves.empty()) << "the board should give this search a move";

        // The control run has moved cards and recorded flights, so the board must be laid afresh.
        board(everythingMoves, true);
        // Brings the AI's own member in line with the flag passed in, as if an earlier search had
        // already moved.
        ai().moved = true;
        EXPECT_EQ(run(startSearch(ai(), search, true)), framesWithFlag);
        EXPECT_TRUE(moves.empty());
    }
}

class SearchLogTest : public OpponentFixture {
protected:
    // The opponent's own lines, without what the rest of the table logs.
    std::vector<std::string> opponentLines() {
        std::vector<std::string> out;
        for (auto& l : logLines)
            if (isOpponentLine(l)) out.push_back(l);
        return out;
    }
    // Lets through only the wordings listed here. A new kind of line from the opponent has to be
    // added, or the log test will not notice it.
    static bool isOpponentLine(const std::string& l) {
        if (l == "Try to fill in." || l == "True" || l == "False" || l == "Hand was reseted") return true;
        if (l.rfind("Filled in: ", 0) == 0) return true;
        // A child count directly followed by a pile name: "14reserve2".
        std::size_t digits = l.find_first_not_of("0123456789");
        // No leading digits means no count, and npos means the line is empty or all digits. For
        // "14reserve2" digits is 2 and the rest, "reserve2", must equal a pile name in full.
        if (digits == 0 || digits == std::string::npos) return false;
        std::string rest = l.substr(digits);
        for (const char* p : {"hand1", "hand2", "waste1", "waste2", "reserve1", "reserve2"})
            if (rest == p) return true;
        return false;
    }
};

TEST_F(SearchLogTest, LinesOfTheSlotSearchAndTheFill) {
    struct Row {
        std::string what;
        Board board;
        std::string search;
        bool flag;
        std::vector<std::string> lines;
        bool personOnTurn = false;  // keeps the table's own per-frame refill of hand2 out of the way
    };
    // The numbers run one above the cards lying there: a reserve of three logs p2:4, then p2:3 for
    // the second fill, and the 4S left over gives "2reserve2". Started with the flag, the slot
    // search logs "True" and ends without a count line.
    const std::vector<Row> rows = {
        {"two fills from a reserve of three", {{"reserve2", "4S 9D QC"}, {"X3", ""}, {"X6", ""}}, "slots reserve2", false,
         {"Try to fill in.", "Filled in: 0se -|- p2:4", "Filled in: 0se -|- p2:3", "False", "2reserve2"}},
        {"an empty hand turned over", {{"waste2", "8C 5D"}, {"X3", "9D"}}, "slots hand2", false,
         {"Try to fill in.", "False", "Hand was reseted", "3hand2"}, true},
        {"started with the flag", {{"reserve2", "QC"}, {"X3", ""}}, "slots reserve2", true, {"Try to fill in.", "True"}},
        {"the fill alone", {{"reserve2", "QC"}, {"X3", ""}}, "fill reserve2", false, {"Try to fill in.", "Filled in: 0se -|- p2:2"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        board(r.board, true);
        // Has to come after board(), which always puts player 2 on turn.
        if (r.personOnTurn) gm().playerNo = 1;
        run(startSearch(ai(), r.search, r.flag));
        EXPECT_EQ(opponentLines(), r.lines);
    }
}

}  // namespace
