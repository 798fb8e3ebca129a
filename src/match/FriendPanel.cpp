/*
 * Runs the menu panel for hosting, joining or resuming a match with a friend. The buttons' methods
 * only start or stop things in the one current MatchSession; update then drives that session on
 * and turns its phase and problem into the status text, the code and the copy button. bind must
 * run before start, which fills the text boxes that bind found. Once the match is dealt and marked
 * active in the store, update opens the game scene.
 */
#include "match/FriendPanel.h"

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "match/DisplayName.h"
#include "match/JoinCode.h"
#include "match/MatchKeys.h"
#include "match/MatchSession.h"
#include "match/MatchTexts.h"
#include "match/TextEntry.h"
#include "menus/PopUp.h"

namespace match {

FriendPanel* FriendPanel::instance = nullptr;

namespace {

bool french() { return engine::Engine::get().device().isFrench(); }
engine::KeyValueStore& store() { return engine::Engine::get().store(); }

// Reuses a TextEntry already on the object and adds one otherwise. The child 'txt_value' is
// checked first, so a faulty layout fails at binding.
TextEntry* needEntry(engine::Node& root, const std::string& name, const std::string& file) {
    engine::Node& n = engine::LayoutLoader::require(root, name, file);
    if (!n.findInTree("txt_value")) throw engine::LayoutError(file + ": text box '" + name + "' needs a child 'txt_value'");
    return n.get<TextEntry>() ? n.get<TextEntry>() : n.add<TextEntry>();
}

engine::Text* needText(engine::Node& root, const std::string& name, const std::string& file) {
    auto* t = engine::LayoutLoader::require(root, name, file).get<engine::Text>();
    if (!t) throw engine::LayoutError(file + ": object '" + name + "' needs a text");
    return t;
}

// The range test must come first: std::isalnum is undefined for values that do not fit an unsigned
// char.
bool isCodeChar(char32_t c) { return c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == '-' || c == ' '); }

}  // namespace

void FriendPanel::bind(engine::Node& root, const std::string& file) {
    panel_friend = &engine::LayoutLoader::require(root, "panel_friend", file);
    if (!panel_friend->child(0)) throw engine::LayoutError(file + ": popup 'panel_friend' needs its box as first child");
    txt_friendCode = needText(root, "txt_friendCode", file);
    txt_friendStatus = needText(root, "txt_friendStatus", file);
    btn_copyCode = &engine::LayoutLoader::require(root, "btn_copyCode", file);
    btn_resumeMatch = &engine::LayoutLoader::require(root, "btn_resumeMatch", file);
    entry_code = needEntry(root, "entry_code", file);
    entry_name = needEntry(root, "entry_name", file);
}

void FriendPanel::start() {
    // Back at the menu, a match that is over is let go: its room is left, so
    // that a new one can be hosted or joined; a match in progress stays.
    MatchSession& s = MatchSession::current();
    if (s.over() || s.phase() == Phase::Ended) s.leave();
    // Six code characters plus one dash or space between them.
    entry_code->mostChars = 7;
    entry_code->accepts = isCodeChar;
    entry_code->hint = french() ? "Code de votre ami" : "Your friend's code";
    entry_code->onReturn = [this] { join(); };
    entry_name->mostChars = kMostNameChars;
    entry_name->hint = french() ? "Votre nom (facultatif)" : "Your name (optional)";
    // The saved name was filtered before it was stored, so the box starts with the name as it was
    // last sent.
    entry_name->value = store().getString(keys::kName);
    if (s.takeFriendPanelWanted()) open();
}

void FriendPanel::open() {
    engine::logTrace("Play a friend.");
    if (engine::Node* choice = node()->findInTree("newGame")) choice->setActive(false);
    menus::openPopUp(*panel_friend);
    // Resuming is offered only while the store marks a match as open on this device.
    btn_resumeMatch->setActive(store().getInt(keys::kActive, 0) == 1);
    txt_friendCode->text.clear();
    btn_copyCode->setActive(false);
    setStatus("");
}

// Closing while connecting or waiting, before any deal, leaves the session. After the deal the
// session is left alone and only the popup goes.
void FriendPanel::close() {
    MatchSession& s = MatchSession::current();
    // A match that never started is given up; one that was dealt stays saved.
    if (busy() && !s.dealt()) s.leave();
    entry_code->focused = entry_name->focused = false;
    node()->startRoutine(menus::closePopUpRoutine(panel_friend->handle()));
}

// Idle and Ended do not count as busy, so a new match can be hosted, joined or resumed from
// either.
bool FriendPanel::busy() const {
    Phase p = MatchSession::current().phase();
    return p == Phase::Connecting || p == Phase::Waiting || p == Phase::Playing;
}

// At most one box has the focus; a name other than these two takes it from both.
void FriendPanel::focus(const std::string& which) {
    entry_code->focused = which == "code";
    entry_name->focused = which == "name";
}

void FriendPanel::host() {
    if (busy()) return;
    std::string name = filterDisplayName(entry_name->value);
    store().setString(keys::kName, name);
    MatchSession::current().host(MatchSession::serverAddress(), name);
    // Clears the mark of an earlier copy, so that update shows the prompt to share the new code
    // instead of saying it was copied.
    copied_ = false;
}

void FriendPanel::join() {
    if (busy()) return;
    // The code is checked before anything is stored or sent, so a mistyped one changes only the
    // status line.
    auto code = readJoinCode(entry_code->value);
    if (!code) {
        setStatus(textOf(Text::BadCode, french()));
        return;
    }
    std::string name = filterDisplayName(entry_name->value);
    store().setString(keys::kName, name);
    MatchSession::current().join(MatchSession::serverAddress(), *code, name);
}

void FriendPanel::resume() {
    if (busy()) return;
    MatchSession& s = MatchSession::current();
    // A false result means the session could not take the match up again, and the player is told
    // it is lost.
    if (!s.resume(MatchSession::serverAddress())) return setStatus(problemText(Problem::Lost, french()));
}

void FriendPanel::copyCode() {
    const std::string& code = MatchSession::current().code();
    if (code.empty()) return;
    // Remembers whether the copy worked; update reads this while the session waits and changes the
    // status text accordingly.
    copied_ = engine::Engine::get().platform().setClipboardText(code);
    if (!copied_) engine::logWarning("The join code could not be put on the clipboard");
}

void FriendPanel::setStatus(const std::string& text) {
    // update calls this on each pass, so an unchanged text returns early and the text element is
    // written only on a change.
    if (text == status_) return;
    status_ = text;
    txt_friendStatus->text = text;
}

void FriendPanel::update() {
    MatchSession& s = MatchSession::current();
    // Runs before the visibility test, so the session keeps being driven while the panel is
    // closed.
    s.update();
    if (!panel_friend->activeSelf()) return;
    const bool fr = french();
    const bool hosting = s.seat() == Seat::Host && s.phase() != Phase::Idle;
    // Only the host sees a code here, and it is blanked once the match has ended; the copy button
    // follows it.
    std::string code = hosting && s.phase() != Phase::Ended ? s.code() : "";
    if (txt_friendCode->text != code) txt_friendCode->text = code;
    btn_copyCode->setActive(!code.empty());
    switch (s.phase()) {
        // Idle leaves the status alone, so a message set by join about a bad code stays readable.
        case Phase::Idle: break;
        case Phase::Connecting:
            // An unreachable server is reported while the phase is still Connecting, without
            // ending the attempt here.
            setStatus(s.problem() == Problem::Unreachable ? problemText(s.problem(), fr) : textOf(Text::Connecting, fr));
            break;
        case Phase::Waiting:
            setStatus(copied_ ? textOf(Text::CodeCopied, fr)
                              : hosting ? textOf(Text::ShareCode, fr) : textOf(Text::WaitingForOpponent, fr));
            break;
        case Phase::Playing: setStatus(textOf(Text::WaitingForOpponent, fr)); break;
        case Phase::Ended: setStatus(problemText(s.problem(), fr)); break;
    }
    // The table opens once the deal is known (a resumed match at once).
    if (s.dealt() && (s.phase() == Phase::Playing || s.phase() == Phase::Waiting || s.phase() == Phase::Connecting) &&
        store().getInt(keys::kActive, 0) == 1) {
        entry_code->focused = entry_name->focused = false;
        panel_friend->setActive(false);
        // Must come before the scene is loaded: the game scene's controller asks the session
        // whether a table is wanted and attaches the match only then.
        s.openTable();
        engine::Engine::get().loadScene("gameScene");
    }
}

}  // namespace match
