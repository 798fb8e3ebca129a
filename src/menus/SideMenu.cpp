#include "menus/SideMenu.h"

#include <optional>

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "menus/RulesPanel.h"
#include "menus/ScreenShare.h"
#include "menus/ShareText.h"
#include "menus/StorePage.h"
#include "menus/TableLink.h"
#include "screens/ScreenKit.h"
#include "table/Timing.h"

namespace menus {

SideMenu* SideMenu::instance = nullptr;

namespace {

constexpr std::size_t kHighlightCount = 6;
constexpr std::size_t kHighlightMenu = 0;
constexpr std::size_t kHighlightQuit = 1;
constexpr std::size_t kHighlightRestart = 2;
constexpr std::size_t kHighlightRules = 5;
constexpr int kTaskRestart = 1;
constexpr int kTaskQuit = 2;
constexpr double kNoticeSeconds = 4.0;

const char* const kQuestionPath = "img_back/txt_2";
const char* const kExitPath = "img_back/btn_exit";
const char* const kNoPath = "img_back/img_no/btn_txt_no";
const char* const kYesPath = "img_back/img_yes/btn_txt_yes";

std::optional<std::string> question(int task, bool french) {
    if (task == kTaskRestart)
        return french ? "Etes-vous sûre de vouloir recommencer?" : "You want to restart the game?";
    if (task == kTaskQuit) return french ? "Etes-vous sûre de vouloir quitter?" : "You want to quit?";
    return std::nullopt;
}

template <class T>
T* componentAt(engine::Node& root, const char* path) {
    engine::Node* n = root.find(path);
    return n ? n->get<T>() : nullptr;
}

bool deviceIsFrench() { return engine::Engine::get().device().isFrench(); }

}  // namespace

void SideMenu::awake() { instance = this; }

void SideMenu::onDestroy() {
    if (instance == this) instance = nullptr;
}

void SideMenu::bind(engine::Node& root, const std::string& file, const std::string& rulesFile) {
    using engine::LayoutLoader;
    panel_help = &LayoutLoader::require(root, "panel_help", rulesFile);
    if (!panel_help->findInTree("Scroll") || !panel_help->findInTree("Scroll")->get<engine::ScrollView>())
        throw engine::LayoutError(rulesFile + ": panel_help needs a scroll view named 'Scroll'");
    // The table has an "img_background" of its own: look only inside the menu's area.
    img_background = &LayoutLoader::require(LayoutLoader::require(root, "sideMenuArea", file), "img_background", file);
    img_areYouSure = &LayoutLoader::require(root, "img_areYouSure", file);
    img_block = &LayoutLoader::require(root, "img_block", file);
    txt_shareNotice = &LayoutLoader::require(root, "txt_shareNotice", file);
    btn_sideMenu = &LayoutLoader::require(root, "btn_sideMenu", file);
    btn_restart = &LayoutLoader::require(*img_background, "btn_item1", file);
    if (!txt_shareNotice->findInTree("txt_notice") || !txt_shareNotice->findInTree("txt_notice")->get<engine::Text>())
        throw engine::LayoutError(file + ": txt_shareNotice needs a text 'txt_notice'");
    if (!componentAt<engine::Text>(*img_areYouSure, kQuestionPath) ||
        !componentAt<engine::Button>(*img_areYouSure, kExitPath) ||
        !componentAt<engine::Button>(*img_areYouSure, kNoPath) || !componentAt<engine::Button>(*img_areYouSure, kYesPath))
        throw engine::LayoutError(file + ": img_areYouSure lacks its question text or its exit, no and yes buttons");
    selected.clear();
    for (std::size_t i = 0; i < kHighlightCount; ++i)
        selected.push_back(&LayoutLoader::require(*img_background, "img_selected" + std::to_string(i), file));
}

void SideMenu::showBlock() {
    if (img_background->position().x != 0) slideTo(0);
    _resetSelected();
    _disableAreYouSure();
    _showHideHelp(false);
    img_block->setActive(true);
}

// The fault and win panels wait for their own buttons: the menu button is
// off while one is up.
void SideMenu::update() {
    if (auto* b = btn_sideMenu->get<engine::Button>()) b->interactable = !tablePanelShown();
    offerRestart(!tablePlaysAMatch());
}

// A match is dealt by both devices together: restarting it here would only
// open a local duel on that game's save, which it would wipe. Its item is
// greyed and takes no press.
void SideMenu::offerRestart(bool offered) {
    auto* b = btn_restart->get<engine::Button>();
    if (!b || b->interactable == offered) return;
    b->interactable = offered;
    for (auto& part : btn_restart->children())
        if (auto* t = part->get<engine::Text>()) t->color.a = offered ? 1.0f : 0.4f;
}

bool SideMenu::isOpen() const { return static_cast<int>(img_background->position().x) == kOpenX; }

bool SideMenu::pausesTheGame() const {
    return img_background->position().x > 0 || img_areYouSure->activeSelf() || panel_help->activeSelf();
}

// The menu counts as open only once it stands at 300: a press during the
// opening slide starts the slide again rather than closing.
void SideMenu::_showSideMenu() {
    if (tablePanelShown()) return;
    img_block->setActive(true);
    if (isOpen()) {
        _hideSideMenu();
        return;
    }
    _resetSelected();
    showSelected(kHighlightMenu);
    slideTo(kOpenX);
}

void SideMenu::_hideSideMenu() {
    img_block->setActive(false);
    _resetSelected();
    showSelected(kHighlightMenu);
    slideTo(0);
}

void SideMenu::slideTo(float x) {
    auto& eng = engine::Engine::get();
    eng.tweens().cancelAll(*img_background, engine::TweenProperty::LocalPosition);
    eng.tween(*img_background, engine::TweenProperty::LocalPosition, {x, 0}, timing::kPopup);
}

void SideMenu::_resetSelected() {
    for (engine::Node* s : selected) s->setActive(false);
}

void SideMenu::showSelected(std::size_t index) {
    if (index < selected.size()) selected[index]->setActive(true);
}

void SideMenu::_mainMenu() {
    _resetSelected();
    showSelected(kHighlightQuit);
    setAreYouSure(kTaskQuit);
    img_areYouSure->setActive(true);
}

void SideMenu::_replayTheGame() {
    if (tablePlaysAMatch()) return engine::logTrace("A match is not restarted from this device");
    _resetSelected();
    showSelected(kHighlightRestart);
    setAreYouSure(kTaskRestart);
    img_areYouSure->setActive(true);
}

// Each preparation replaces the earlier bindings of the three buttons, so
// yes always performs the task whose question is on screen.
void SideMenu::setAreYouSure(int task) {
    std::optional<std::string> q = question(task, deviceIsFrench());
    if (!q) return;
    componentAt<engine::Text>(*img_areYouSure, kQuestionPath)->text = *q;
    for (const char* path : {kExitPath, kNoPath}) {
        auto* b = componentAt<engine::Button>(*img_areYouSure, path);
        b->removeAllListeners();
        b->addListener([this] { _disableAreYouSure(); }, "_disableAreYouSure");
    }
    auto* yes = componentAt<engine::Button>(*img_areYouSure, kYesPath);
    yes->removeAllListeners();
    if (task == kTaskRestart)
        yes->addListener([this] { restart(); }, "restart");
    else
        yes->addListener([this] { quit(); }, "quit");
}

void SideMenu::_disableAreYouSure() { img_areYouSure->setActive(false); }

// Clearing the flag of the current mode's slot makes the reloaded table deal
// a new game in the same mode; the other slot is untouched.
void SideMenu::restart() {
    engine::Engine::get().store().setInt(currentGameIsSolo() ? "hasSaveNew1" : "hasSaveNew0", 0);
    _loadScene(currentTableScene());
}

// The saved game keeps its flag, so the same mode continues it from the menu.
void SideMenu::quit() { _loadScene("menuScene"); }

void SideMenu::_replayTheGameWithoutPopUp() { _loadScene(currentTableScene()); }

// A guided game starts again as a guided game; every other table as a game.
std::string SideMenu::currentTableScene() {
    const std::string& open = engine::Engine::get().sceneName();
    return open == "guidedScene" ? open : "gameScene";
}

void SideMenu::_goToMenuWithoutPopUp() { _loadScene("menuScene"); }

void SideMenu::_loadScene(const std::string& scene) { engine::Engine::get().loadScene(scene); }

void SideMenu::_rules() {
    _resetSelected();
    showSelected(kHighlightRules);
    _showHideHelp(true);
}

void SideMenu::_showHideHelp(bool shown) {
    if (shown)
        showRules(*panel_help);
    else
        hideRules(*panel_help);
}

void SideMenu::_share() { node()->startRoutine(CROneStepSharing()); }

// Waits for the end of the frame so that the frame is complete, then saves it
// and copies the text; the notice appears only after the capture.
engine::Routine SideMenu::CROneStepSharing() {
    co_await engine::endOfFrame();
    bool french = deviceIsFrench();
    std::filesystem::path folder = picturesFolder(screens::ScreenKit::get().option("dataDir"));
    ShareOutcome outcome = shareScreenshot(engine::Engine::get(), folder, shareText(french));
    txt_shareNotice->findInTree("txt_notice")->get<engine::Text>()->text = shareNotice(outcome, french);
    txt_shareNotice->setActive(true);
    if (noticeRoutine_) node()->stopRoutine(noticeRoutine_);
    noticeRoutine_ = node()->startRoutine(hideNoticeLater());
}

engine::Routine SideMenu::hideNoticeLater() {
    co_await engine::seconds(kNoticeSeconds);
    txt_shareNotice->setActive(false);
    noticeRoutine_ = 0;
}

void SideMenu::_rateApp() { openStorePage(); }

}  // namespace menus
