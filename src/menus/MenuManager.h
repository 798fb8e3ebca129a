#pragma once
// The controller of the menu screen: the play choice, the statistics and the
// settings popups, the two preferences, the rating prompt, and the start of
// a game. Its fields are objects of the menu layout, found by their names.
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

namespace menus {

class MenuManager : public engine::Component {
public:
    engine::Node* newGame = nullptr;           // popup: solo, duel, close
    engine::Node* ratePanel = nullptr;         // rating prompt: yes, no, never
    engine::Node* panel_settings = nullptr;    // popup
    engine::Node* panel_statistics = nullptr;  // popup holding the five texts
    engine::Toggle* toggle_not = nullptr;
    engine::Toggle* toggle_sounds = nullptr;
    engine::Text* txt_low = nullptr;
    engine::Text* txt_playedGames = nullptr;
    engine::Text* txt_wonGames = nullptr;
    engine::Text* txt_timePlayed = nullptr;
    engine::Text* txt_shortestWinTime = nullptr;
    engine::Node* txt_storeNotice = nullptr;  // shown while what is played cannot be kept
    engine::Node* img_learnOffer = nullptr;   // the guided game, offered once on the first start

    // Remembers that the guided game was offered; a key of this game's own.
    static constexpr const char* kLearnOfferedKey = "LearnToPlayOffered";

    // Finds every field's object below `root`; a missing one is a layout
    // error naming `layoutFile` and the object.
    void bind(engine::Node& root, const std::string& layoutFile);

    // Before the screen's first frame: rating prompt, then the preferences.
    void start() override;
    // Keeps the store notice in step with whether the store can write.
    void update() override;

    void _playButton();
    void _closePlay();
    void _playSolo();
    void _playDuel();
    void _showStats();
    void _hideStats();
    void _showSettings();
    void _hideSettings();
    void _rateYes();
    void _rateNo();
    void _rateNever();
    void _rateApp();
    void _resetScores();
    void _showLeaderboard();
    void _learnToPlay();
    void _closeLearnOffer();

    engine::Routine closePopUp(engine::Node::Handle popUp);

private:
    void startClosing(engine::Node* popUp);
    void startGame(bool solo);
    void showRatingPromptIfDue();
    void offerGuidedGameOnce();
    void keepPreference(engine::Toggle& toggle, const std::string& key);
    void fillStatistics();
    void showStoreNotice();

    std::string storeNoticeShown_;
};

}  // namespace menus
