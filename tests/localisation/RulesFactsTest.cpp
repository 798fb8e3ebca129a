// The rules pages state the deal in words: how many cards go where and who
// begins. Each stated figure is rebuilt here from the deal the table really
// makes, so a change to either the deal or a page that leaves them apart fails.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "localisation/RulesText.h"
#include "table/TableFixture.h"

namespace {

using namespace table;

// The number words the pages use; any other figure is spelled in digits and
// so is found in neither page.
std::string inWords(int n, bool french, bool capital = false) {
    // A figure that enters the deal needs its words added here in both languages, or the phrases
    // built from it will not be found in the pages.
    static const std::map<int, std::pair<std::string, std::string>> words = {
        {1, {"one", "un"}},       {4, {"four", "quatre"}},           {8, {"eight", "huit"}},
        {13, {"thirteen", "treize"}}, {35, {"thirty-five", "trente-cinq"}}, {52, {"fifty-two", "cinquante-deux"}},
    };
    auto it = words.find(n);
    // A deal of 12 cards would yield "12", so the phrase search fails and its message shows the
    // new figure.
    if (it == words.end()) return std::to_string(n);
    std::string w = french ? it->second.second : it->second.first;
    // Upper-cases the first byte only, which is enough because the words in the table start with
    // ASCII letters: 13 gives "Thirteen". The cast to unsigned char is needed since toupper is
    // undefined for negative values.
    if (capital) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    return w;
}

// What one player's deal looks like, read from the table before a move is made. The flag starts
// true because it is combined with each reserve card in turn, so one face-down card turns it false
// for good.
struct DealFacts {
    int deckSize = 0;
    int reserve = 0;
    bool reserveAllFaceUp = true;
    int extraSlotsDealt = 0;  // extra slots that received this player's card
    int extraSlots = 0;
    int hand = 0;
    int foundations = 0;
    int firstPlayer = 0;
};

class RulesFacts : public TableFixture {
protected:
    DealFacts factsOf(int player) {
        DealFacts f;
        f.deckSize = static_cast<int>((player == 1 ? gm().deckPlayer1 : gm().deckPlayer2)->cards.size());
        f.reserve = cardCount(*gm().reserveOf(player));
        for (Card* c : cardsOf(*gm().reserveOf(player))) f.reserveAllFaceUp = f.reserveAllFaceUp && c->isFaceUp();
        f.extraSlots = static_cast<int>(gm().slotsExtra.size());
        // The extra slots hold cards of both players, so cards are counted by owner; a plain count
        // would mix the two deals.
        for (engine::Node* slot : gm().slotsExtra)
            for (Card* c : cardsOf(*slot)) f.extraSlotsDealt += c->playerNo == player ? 1 : 0;
        f.hand = cardCount(*gm().handOf(player));
        f.foundations = static_cast<int>(gm().slotsAces.size());
        // This is the player whose turn it is, which equals the one who begins only while no turn
        // has been played.
        f.firstPlayer = gm().playerNo;
        return f;
    }
};

// The pages describe one deal for both players, so each player's figures have to fit the same
// sentences.
TEST_F(RulesFacts, BothPagesStateTheDealTheTableMakes) {
    for (int player : {1, 2}) {
        const DealFacts d = factsOf(player);
        // Ties the separate counts together, for instance 13 + 4 + 35 = 52. If it fails, the
        // phrases below would be built from figures that don't add up, so the test stops.
        ASSERT_EQ(d.reserve + d.extraSlotsDealt + d.hand, d.deckSize) << "every card of deck " << player << " is dealt";
        ASSERT_TRUE(d.reserveAllFaceUp) << "the pages say every reserve card lies face up";

        // Each phrase has to match the page's wording to the letter, including capitals and
        // no-break spaces. Rewording a sentence in a page therefore means changing it here too,
        // even when the figures stay the same.
        struct Phrase {
            const char* fact;
            std::string english, french;
        } phrases[] = {
            {"deck", "each with a full deck of " + inWords(d.deckSize, false) + " cards",
             "chacun avec un jeu complet de " + inWords(d.deckSize, true) + " cartes"},
            {"reserve", inWords(d.reserve, false, true) + " of your cards make up your reserve. They are all dealt face up",
             "sa quandel\u00A0: " + inWords(d.reserve, true) + " cartes posées faces visibles"},
            {"extra slots", "The next " + inWords(d.extraSlotsDealt, false) + " go face up into " +
                                inWords(d.extraSlotsDealt, false) + " of the " + inWords(d.extraSlots, false) + " extra slots",
             "Les " + inWords(d.extraSlotsDealt, true) + " cartes suivantes sont retournées dans " +
                 inWords(d.extraSlotsDealt, true) + " des " + inWords(d.extraSlots, true) + " colonnes"},
            {"hand", "The " + inWords(d.hand, false) + " cards left over are your hand",
             "Les " + inWords(d.hand, true) + " cartes qui restent forment le talon"},
            {"foundations", "The " + inWords(d.foundations, false) + " foundations in the middle start empty",
             "Les " + inWords(d.foundations, true) + " tas du milieu sont vides au départ"},
            {"who begins", "Player " + std::to_string(d.firstPlayer) + " always begins",
             "Le joueur " + std::to_string(d.firstPlayer) + " commence toujours"},
        };
        // The fact's name goes into the message so that a failure points to the sentence at odds
        // with the deal.
        for (const Phrase& p : phrases) {
            EXPECT_NE(localisation::englishRulesPage().find(p.english), std::string_view::npos)
                << "player " << player << ", " << p.fact << ": English page lacks \"" << p.english << "\"";
            EXPECT_NE(localisation::frenchRulesText().find(p.french), std::string_view::npos)
                << "player " << player << ", " << p.fact << ": French page lacks \"" << p.french << "\"";
        }
    }
}

}  // namespace
