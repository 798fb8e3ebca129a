#pragma once
// The keys the game answers to, as the platform reports them. Names are
// those a script uses: "Tab", "Shift+Tab", "Enter", "Space", "Escape",
// "Left", "Right", "Up", "Down", "F11", a letter "A".."Z", each with
// "Ctrl+" or "Shift+" in front where held (case does not matter).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key { Tab, Enter, Space, Escape, Left, Right, Up, Down, PageUp, PageDown, F11, Letter };

struct KeyPress {
    Key key = Key::Enter;
    char letter = 0;  // 'A'..'Z' for Key::Letter
    bool shift = false;
    bool ctrl = false;
    bool repeat = false;  // sent again by a key held down

    bool is(Key k) const { return key == k; }
    bool isLetter(char upper) const { return key == Key::Letter && letter == upper; }
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

std::optional<KeyPress> keyNamed(std::string_view name);
std::string nameOf(const KeyPress& k);

}  // namespace engine
