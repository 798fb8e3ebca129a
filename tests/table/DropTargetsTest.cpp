#include <functional>
#include <set>
#include <utility>

#include "TableFixture.h"
#include "table/PlacementRules.h"

using namespace table;

// The piles offered to a held card are compared with what the move handler
// really does: for every pile of the table the board is laid afresh, the card
// is dropped there through placeCard, and the piles where it did not fly back
// must be exactly those offered, with the same resting place.
class DropTargetsTest : public TableFixture {
protected:
    using Board = std::function<Card*()>;  // lays a board, returns the card to hold
    using Offer = std::set<std::pair<std::string, std::string>>;  // (pile dropped on, pile it rests on)

    std::vector<engine::Node*> allPiles() {
        std::vector<engine::Node*> out{gm().hand1, gm().waste1, gm().reserve1, gm().hand2, gm().waste2, gm().reserve2};
        for (auto* p : gm().slotsAces) out.push_back(p);
        for (auto* p : gm().slotsExtra) out.push_back(p);
        return out;
    }

    // The card leaves its pile as at the start of a drag.
    std::pair<Card*, engine::Node*> layAndLift(const Board& board, int playerOnTurn) {
        clearBoard();
        gm().playerNo = playerOnTurn;
        Card* c = board();
        engine::Node* source = c->actualParent;
        c->node()->setParent(gm().canvas, true);
        return {c, source};
    }

    Offer offered(const Board& board, int playerOnTurn) {
        auto [c, source] = layAndLift(board, playerOnTurn);
        Offer out;
        for (const Acceptance& a : pilesAccepting(gm(), *c, source)) out.insert({a.pile->name(), a.landing->name()});
        return out;
    }

    Offer accepted(const Board& board, int playerOnTurn) {
        Offer out;
        for (std::size_t i = 0; i < allPiles().size(); ++i) {
            auto [c, source] = layAndLift(board, playerOnTurn);
            engine::Node* pile = allPiles()[i];
            gm().cardToMove = c;
            c->colliders = dropArea(*pile)->handle();
            gm().placeCard(*c, source);
            gm().cardToMove = nullptr;
            if (c->actualParent != source) out.insert({pile->name(), c->actualParent->name()});
            frames(12);  // the flight lands and a turn change it caused runs
        }
        return out;
    }

    void expectOfferMatchesDrops(const char* what, const Board& board, int playerOnTurn, const Offer& expected) {
        Offer offer = offered(board, playerOnTurn);
        EXPECT_EQ(offer, accepted(board, playerOnTurn)) << what;
        EXPECT_EQ(offer, expected) << what;
    }

    // Every extra slot but the named ones gets a king: it takes only a queen,
    // and no case here holds one.
    void fillExtraSlotsExcept(std::initializer_list<int> keepEmpty) {
        for (int i = 0; i < 8; ++i) {
            if (std::find(keepEmpty.begin(), keepEmpty.end(), i) != keepEmpty.end()) continue;
            lay(gm().slotsExtra[static_cast<std::size_t>(i)]->name(), i < 4 ? 1 : 2, static_cast<Suit>(i % 4), 12);
        }
    }
};

TEST_F(DropTargetsTest, OfferedPilesAreExactlyThoseWhereADropLandsForEverySource) {
    // Shared board: the hearts foundation of player 1 (slotRightSA) up to
    // the six, player 2's waste and reserve with the six and eight of hearts,
    // one extra slot with a black eight, one with a red eight, one empty.
    auto common = [this] {
        fillExtraSlotsExcept({0, 1, 2});
        lay("slotRightSA", 1, Suit::Hearts, 0);
        for (int v = 1; v <= 5; ++v) lay("slotRightSA", 1, Suit::Hearts, v);
        lay("waste2", 2, Suit::Hearts, 5);
        lay("reserve2", 2, Suit::Hearts, 7);
        lay("extraLeftA", 2, Suit::Spades, 7);
        lay("extraRightA", 2, Suit::Diamond, 7);
        lay("reserve1", 1, Suit::Clubs, 10);
        lay("waste1", 1, Suit::Clubs, 11);
    };
    auto sevenOfHeartsOn = [&](const char* pile, bool faceUp = true) {
        return [this, common, pile, faceUp] {
            common();
            return lay(pile, 1, Suit::Hearts, 6, faceUp);
        };
    };
    const Offer everywhere = {{"slotRightSA", "slotRightSA"}, {"waste2", "waste2"},       {"reserve2", "reserve2"},
                              {"extraLeftA", "extraLeftA"},   {"extraLeftB", "extraLeftB"}};

    Offer fromHand = everywhere;
    fromHand.insert({"waste1", "waste1"});  // laying the hand card on the own waste ends the turn
    expectOfferMatchesDrops("hand", sevenOfHeartsOn("hand1", false), 1, fromHand);
    expectOfferMatchesDrops("reserve", sevenOfHeartsOn("reserve1"), 1, everywhere);
    expectOfferMatchesDrops("waste", sevenOfHeartsOn("waste1"), 1, everywhere);
    // From an extra slot: the slot it came from is its source, not a target.
    expectOfferMatchesDrops("extra slot", sevenOfHeartsOn("extraRightB"), 1,
                            {{"slotRightSA", "slotRightSA"}, {"waste2", "waste2"}, {"reserve2", "reserve2"},
                             {"extraLeftA", "extraLeftA"}, {"extraLeftB", "extraLeftB"}});
}

TEST_F(DropTargetsTest, PlayerTwoIsOfferedPlayerOnesReserveAndWaste) {
    auto board = [this] {
        fillExtraSlotsExcept({});
        lay("waste1", 1, Suit::Spades, 9);     // ten of spades
        lay("reserve1", 1, Suit::Spades, 11);  // queen of spades
        lay("waste2", 2, Suit::Spades, 8);     // player 2's own waste: never a target of a drop
        return lay("reserve2", 2, Suit::Spades, 10);  // jack of spades
    };
    expectOfferMatchesDrops("player 2's reserve", board, 2, {{"waste1", "waste1"}, {"reserve1", "reserve1"}});
}

TEST_F(DropTargetsTest, AnAceIsOfferedItsOwnFoundationFromAnyEmptyOneAndACardThatFitsNowhereNothing) {
    auto ace = [this] {
        fillExtraSlotsExcept({});
        lay("slotLeftSA", 2, Suit::Hearts, 0);  // one foundation already started
        lay("hand1", 1, Suit::Clubs, 4, false);
        return lay("reserve1", 1, Suit::Spades, 0);
    };
    Offer toHome;
    for (const char* f : {"slotRightSA", "slotLeftSB", "slotRightSB", "slotLeftSC", "slotRightSC", "slotLeftSD",
                          "slotRightSD"})
        toHome.insert({f, "slotRightSC"});  // player 1's spade ace rests on foundation 5
    expectOfferMatchesDrops("ace", ace, 1, toHome);

    auto stuck = [this] {
        fillExtraSlotsExcept({});
        lay("waste2", 2, Suit::Hearts, 2);
        lay("reserve2", 2, Suit::Clubs, 6);
        lay("hand1", 1, Suit::Clubs, 4, false);
        return lay("reserve1", 1, Suit::Hearts, 6);  // seven of hearts: no neighbour, no foundation, no slot
    };
    expectOfferMatchesDrops("card that fits nowhere", stuck, 1, {});
}
