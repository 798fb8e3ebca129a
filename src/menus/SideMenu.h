#pragma once
// The menu that slides in from the left of the card table: restart and quit
// (each after a confirmation), the rules, share and rate. It also owns the
// blocking layer that takes all input away from the table while it is open,
// which the win panel shows too (through `instance`).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace menus {

class SideMenu : public engine::Component {
public:
    static SideMenu* instance;

    engine::Node* panel_help = nullptr;      // the rules, with the scroll view "Scroll"
    engine::Node* img_background = nullptr;  // the sliding menu: x 0 closed, 300 open
    engine::Node* img_areYouSure = nullptr;  // the confirm dialog
    engine::Node* img_block = nullptr;       // full-screen blocking layer
    std::vector<engine::Node*> selected;     // one highlight per item
    engine::Node* txt_shareNotice = nullptr; // the notice after a share
    engine::Node* btn_sideMenu = nullptr;    // the menu button
    engine::Node* btn_restart = nullptr;     // the restart item

    static constexpr int kOpenX = 300;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Finds the fields' objects below `root`; a missing one is a layout error.
    void bind(engine::Node& root, const std::string& layoutFile, const std::string& rulesFile);

    // Shows the blocking layer (the win panel uses it); a menu, dialog or
    // rules page that is open closes, so that nothing lies over the panel.
    void showBlock();

    void _showSideMenu();
    void _hideSideMenu();
    void _mainMenu();
    void _replayTheGame();
    void _replayTheGameWithoutPopUp();
    void _goToMenuWithoutPopUp();
    void _rules();
    void _showHideHelp(bool shown);
    void _share();
    void _rateApp();

    void _resetSelected();
    void setAreYouSure(int task);
    void _disableAreYouSure();
    void _loadScene(const std::string& scene);

    bool isOpen() const;
    // The menu (open or sliding), its question or the rules page is up: the
    // table's game waits behind it.
    bool pausesTheGame() const;

private:
    static std::string currentTableScene();
    void showSelected(std::size_t index);
    void slideTo(float x);
    void restart();
    void quit();
    void offerRestart(bool offered);
    engine::Routine CROneStepSharing();
    engine::Routine hideNoticeLater();

    engine::RoutineId noticeRoutine_ = 0;
};

}  // namespace menus
