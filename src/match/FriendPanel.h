#pragma once
// "Play a friend" on the menu: invite (this device hosts and shows the join
// code to share), join with a friend's code, an optional display name, and
// the match this device was playing, to continue. When the match is dealt
// the card table opens on it.
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace match {

class TextEntry;

class FriendPanel final : public engine::Component {
public:
    static FriendPanel* instance;
    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    engine::Node* panel_friend = nullptr;
    engine::Text* txt_friendCode = nullptr;
    engine::Text* txt_friendStatus = nullptr;
    engine::Node* btn_copyCode = nullptr;
    engine::Node* btn_resumeMatch = nullptr;
    TextEntry* entry_code = nullptr;
    TextEntry* entry_name = nullptr;

    void bind(engine::Node& root, const std::string& layoutFile);
    void start() override;
    void update() override;

    void open();
    void close();
    void host();
    void join();
    void resume();
    void copyCode();
    void focus(const std::string& which);

private:
    void setStatus(const std::string& text);
    bool busy() const;
    std::string status_;
    bool copied_ = false;
};

}  // namespace match
