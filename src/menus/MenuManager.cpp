/*
 * Runs the menu screen on top of the key-value store. bind() collects the layout's objects and
 * must come before start(), which decides what to show at once and ties the toggles to their keys;
 * update() then keeps the store notice current. The button methods open and close popups, change
 * stored values or load another scene. The choice of game mode reaches the card table through the
 * store, not through a call.
 */
#include "menus/MenuManager.h"
#include "menus/SoundSwitch.h"

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "menus/PopUp.h"
#include "menus/RatingPrompt.h"
#include "menus/StoreNotice.h"
#include "menus/StorePage.h"
#include "menus/TimeText.h"
#include "table/Counters.h"

namespace menus {

namespace {

// Must stay in step with the scene order, since startGame() loads the card table by its index and
// not by name.
constexpr int kGameSceneIndex = 2;

engine::KeyValueStore& store() { return engine::Engine::get().store(); }

// Fails while the screen is being built, naming file and object, so that the methods below can use
// the fields without checking for null.
template <class T>
T* needComponent(engine::Node& root, const std::string& name, const std::string& file) {
    engine::Node& n = engine::LayoutLoader::require(root, name, file);
    T* c = n.get<T>();
    if (!c) throw engine::LayoutError(file + ": object '" + name + "' lacks the component its field needs");
    return c;
}

// The opening and closing animations scale the first child, so a popup without one is refused
// here.
engine::Node* needPopUp(engine::Node& root, const std::string& name, const std::string& file) {
    engine::Node& n = engine::LayoutLoader::require(root, name, file);
    if (!n.child(0)) throw engine::LayoutError(file + ": popup '" + name + "' needs its box as first child");
    return &n;
}

}  // namespace

void MenuManager::bind(engine::Node& root, const std::string& file) {
    newGame = needPopUp(root, "newGame", file);
    ratePanel = &engine::LayoutLoader::require(root, "ratePanel", file);
    panel_settings = needPopUp(root, "panel_settings", file);
    panel_statistics = needPopUp(root, "panel_statistics", file);
    toggle_not = needComponent<engine::Toggle>(root, "toggle_not", file);
    toggle_sounds = needComponent<engine::Toggle>(root, "toggle_sounds", file);
    // The five texts are searched below the statistics panel, so an equal name elsewhere in the
    // layout is not picked up.
    txt_low = needComponent<engine::Text>(*panel_statistics, "txt_low", file);
    txt_playedGames = needComponent<engine::Text>(*panel_statistics, "txt_playedGames", file);
    txt_wonGames = needComponent<engine::Text>(*panel_statistics, "txt_wonGames", file);
    txt_timePlayed = needComponent<engine::Text>(*panel_statistics, "txt_timePlayed", file);
    txt_shortestWinTime = needComponent<engine::Text>(*panel_statistics, "txt_shortestWinTime", file);
    txt_storeNotice = &engine::LayoutLoader::require(root, "txt_storeNotice", file);
    // The result is dropped on purpose: the call proves that the text exists, because
    // showStoreNotice() uses it without a check.
    needComponent<engine::Text>(*txt_storeNotice, "txt_notice", file);
    img_learnOffer = &engine::LayoutLoader::require(root, "img_learnOffer", file);
}

void MenuManager::start() {
    showRatingPromptIfDue();
    keepPreference(*toggle_not, "AllowNotifications");
    keepPreference(*toggle_sounds, kAllowSoundsKey);
    showStoreNotice();
    offerGuidedGameOnce();
}

void MenuManager::update() { showStoreNotice(); }

// Shown at the first start only: the key is written as it shows, so it is
// never offered again, whether it is taken or not.
void MenuManager::offerGuidedGameOnce() {
    if (store().hasKey(kLearnOfferedKey)) return;
    store().setInt(kLearnOfferedKey, 1);
    img_learnOffer->setActive(true);
}

// The guided game plays on a copy of the store: it neither continues nor
// touches the saved games, and counts in no statistics.
void MenuManager::_learnToPlay() {
    engine::logTrace("Learn to play.");
    img_learnOffer->setActive(false);
    engine::Engine::get().loadScene("guidedScene");
}

void MenuManager::_closeLearnOffer() { img_learnOffer->setActive(false); }

void MenuManager::showStoreNotice() {
    const std::string notice =
        storeNotice(store().health(), engine::Engine::get().device().isFrench());
    // Runs every frame, so it leaves early when nothing has changed. The active state is compared
    // too: with an empty notice and an object that the layout left visible, the texts are equal,
    // yet the object still has to be hidden.
    if (notice == storeNoticeShown_ && txt_storeNotice->activeSelf() == !notice.empty()) return;
    storeNoticeShown_ = notice;
    txt_storeNotice->findInTree("txt_notice")->get<engine::Text>()->text = notice;
    txt_storeNotice->setActive(!notice.empty());
}

void MenuManager::showRatingPromptIfDue() {
    // With 10 games played and "NeverRate" 0 the prompt shows; with 12 it does not. Missing keys
    // count as 0, so a new player is not asked.
    if (ratingPromptDue(store().getInt("PlayedGames", 0), store().getInt("NeverRate", 0))) ratePanel->setActive(true);
}

// The toggle shows the stored value before its listener exists, so setting
// it from the store writes nothing; every later change is written at once.
void MenuManager::keepPreference(engine::Toggle& toggle, const std::string& key) {
    // A preference never stored before starts as on, and that is written down so that other
    // readers of the key find it.
    if (!store().hasKey(key)) store().setInt(key, 1);
    toggle.setIsOn(store().getInt(key, 1) != 0);
    // The key is copied into the listener, because the reference may point to a temporary that
    // ends with this call.
    toggle.addListener([key](bool on) { store().setInt(key, on ? 1 : 0); });
}

void MenuManager::_playButton() {
    engine::logTrace("Play button.");
    openPopUp(*newGame);
}

void MenuManager::_closePlay() {
    engine::logTrace("Close play button.");
    startClosing(newGame);
}

void MenuManager::_playSolo() {
    engine::logTrace("Play solo.");
    startGame(true);
}

void MenuManager::_playDuel() {
    engine::logTrace("Play duel.");
    startGame(false);
}

// The card table decides from these keys and the save flags whether it
// continues the saved game of the mode or deals a new one.
void MenuManager::startGame(bool solo) {
    // Both keys get the same value: 1 for solo, 0 for a duel. They must be written before the
    // scene is loaded, as the table reads them.
    store().setInt("isSolo", solo ? 1 : 0);
    store().setInt("LoadSolo", solo ? 1 : 0);
    // Hidden at once, without the closing animation, since the scene is about to change.
    newGame->setActive(false);
    store().setInt("FewestMovesTemp", 0);
    engine::Engine::get().loadScene(kGameSceneIndex);
}

void MenuManager::_showStats() {
    engine::logTrace("Show stats.");
    // The texts are filled before the popup opens, so it never grows with the numbers of an
    // earlier visit.
    fillStatistics();
    openPopUp(*panel_statistics);
}

// Each value is read with the upper limit for its kind: moves, games or seconds. The two times are
// turned into hours, minutes and seconds.
void MenuManager::fillStatistics() {
    txt_low->text = std::to_string(table::readCount(store(), "FewestMoves", table::kMostMoves));
    txt_playedGames->text = std::to_string(table::readCount(store(), "PlayedGames", table::kMostGames));
    txt_wonGames->text = std::to_string(table::readCount(store(), "WonGames", table::kMostGames));
    txt_timePlayed->text = hoursMinutesSecondsText(table::readCount(store(), "TimePlayed", table::kMostSeconds));
    txt_shortestWinTime->text = hoursMinutesSecondsText(table::readCount(store(), "ShortestWinTime", table::kMostSeconds));
}

void MenuManager::_hideStats() {
    engine::logTrace("Hide stats");
    startClosing(panel_statistics);
}

void MenuManager::_showSettings() {
    engine::logTrace("Show settings.");
    openPopUp(*panel_settings);
}

void MenuManager::_hideSettings() {
    engine::logTrace("Hide settings.");
    startClosing(panel_settings);
}

void MenuManager::_rateYes() {
    engine::logTrace("Rate yes.");
    ratePanel->setActive(false);
    // Yes sets the same key as never, so a player who has gone to the store page is not asked
    // again.
    store().setInt("NeverRate", 1);
    _rateApp();
}

void MenuManager::_rateNo() {
    engine::logTrace("Rate no.");
    // No stores nothing: if the count still stands at 10 when the menu next starts, the prompt
    // returns.
    ratePanel->setActive(false);
}

void MenuManager::_rateNever() {
    engine::logTrace("Rate never.");
    ratePanel->setActive(false);
    store().setInt("NeverRate", 1);
}

void MenuManager::_rateApp() { openStorePage(); }

// The open statistics keep their numbers until the popup is opened again.
void MenuManager::_resetScores() {
    engine::logTrace("Reset scores.");
    // "NeverRate" is not in the list, so an earlier answer holds. With "PlayedGames" back at 0,
    // the prompt needs five more games.
    for (const char* key : {"FewestMoves", "PlayedGames", "WonGames", "TimePlayed", "ShortestWinTime"})
        store().setInt(key, 0);
}

void MenuManager::_showLeaderboard() { engine::logTrace("Show leaderboard."); }

// The routine outlasts this call, so it gets a handle and can notice that the popup has gone.
void MenuManager::startClosing(engine::Node* popUp) { node()->startRoutine(closePopUp(popUp->handle())); }

engine::Routine MenuManager::closePopUp(engine::Node::Handle popUp) { return closePopUpRoutine(std::move(popUp)); }

}  // namespace menus
