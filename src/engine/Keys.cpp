/*
 * Converts between key names in text and KeyPress values. keyNamed lowers the text, strips the
 * modifier prefixes and looks up what is left as a letter or in kNames; nameOf writes the
 * modifiers in a fixed order, Ctrl before Shift, and takes the key's name from kDisplayNames.
 */
#include "engine/Keys.h"

#include <cctype>

namespace engine {

namespace {

struct Named {
    const char* name;
    Key key;
};
constexpr Named kNames[] = {{"tab", Key::Tab},       {"enter", Key::Enter},   {"space", Key::Space},
                            {"escape", Key::Escape}, {"left", Key::Left},     {"right", Key::Right},
                            {"up", Key::Up},         {"down", Key::Down},     {"pageup", Key::PageUp},
                            {"pagedown", Key::PageDown}, {"f11", Key::F11}};
// Indexed by the numeric value of Key, so the order must stay that of the enum. Letter comes last
// there and has no entry: nameOf returns before the lookup for it.
constexpr const char* kDisplayNames[] = {"Tab",  "Enter", "Space", "Escape", "Left", "Right",
                                         "Up",   "Down",  "PageUp", "PageDown", "F11"};

std::string lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool takePrefix(std::string& s, std::string_view prefix) {
    if (s.rfind(prefix, 0) != 0) return false;
    s.erase(0, prefix.size());
    return true;
}

}  // namespace

std::optional<KeyPress> keyNamed(std::string_view name) {
    std::string s = lower(name);
    KeyPress k;
    // Runs until a pass strips nothing, so the prefixes may come in either order: "shift+ctrl+a"
    // loses "shift+" in the first pass and "ctrl+" in the second.
    for (bool more = true; more;) {
        more = false;
        if (takePrefix(s, "ctrl+")) k.ctrl = more = true;
        if (takePrefix(s, "shift+")) k.shift = more = true;
    }
    if (s.size() == 1 && s[0] >= 'a' && s[0] <= 'z') {
        k.key = Key::Letter;
        k.letter = static_cast<char>(s[0] - 'a' + 'A');
        return k;
    }
    for (const Named& n : kNames)
        if (s == n.name) {
            k.key = n.key;
            return k;
        }
    return std::nullopt;
}

std::string nameOf(const KeyPress& k) {
    std::string s = std::string(k.ctrl ? "Ctrl+" : "") + (k.shift ? "Shift+" : "");
    if (k.key == Key::Letter) return s + k.letter;
    return s + kDisplayNames[static_cast<int>(k.key)];
}

}  // namespace engine
