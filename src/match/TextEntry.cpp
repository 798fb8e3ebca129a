/*
 * Edits a one-line UTF-8 value from typed text and draws it into the child label. While focused,
 * update claims the keyboard and feeds the frame's typed text to type, then show refreshes the
 * label whether focused or not.
 */
#include "match/TextEntry.h"

#include "engine/Engine.h"

namespace match {

namespace {

std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes look like 10xxxxxx and are not counted, so the two bytes of "é" make one
    // character.
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}

void dropLastChar(std::string& s) {
    while (!s.empty()) {
        unsigned char ch = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Stops after removing a lead or ASCII byte, so a character is never left half deleted. An
        // empty string stays empty.
        if ((ch & 0xC0) != 0x80) break;
    }
}

}  // namespace

engine::Text* TextEntry::label() {
    engine::Node* t = node()->findInTree("txt_value");
    return t ? t->get<engine::Text>() : nullptr;
}

void TextEntry::type(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, hence two bytes. A stray byte counts as
        // one, so the loop always advances.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        std::string ch = utf8.substr(i, len);
        i += len;
        if (ch == "\b") {
            dropLastChar(value);
            continue;
        }
        if (ch == "\n") {
            if (onReturn) onReturn();
            continue;
        }
        char32_t cp = b < 0x80 ? b : 0x80;  // only ASCII is told apart; the rest counts as a letter
        if (b < 0x20 || b == 0x7F) continue;
        if (accepts && !accepts(cp)) continue;
        // Goes on rather than stopping, so that a later backspace in the same text still works.
        if (charCount(value) >= mostChars) continue;
        value += ch;
    }
}

void TextEntry::update() {
    if (focused) {
        engine::Engine::get().keyboard().typingUntilNextFrame();  // letters, Space and Enter are typing here
        const std::string& typed = engine::Engine::get().input().typedText();
        if (!typed.empty()) type(typed);
    }
    show();
}

void TextEntry::show() {
    engine::Text* t = label();
    if (!t) return;
    // The underscore is only drawn as a cursor and never enters value.
    std::string shown = value.empty() && !focused ? hint : value + (focused ? "_" : "");
    if (t->text != shown) t->text = shown;
}

}  // namespace match
