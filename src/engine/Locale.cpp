/*
 * Reduces locale names to a bare language code and picks the first usable one from an ordered set
 * of sources. Environment access is passed in as a function, so a caller can supply its own
 * variables.
 */
#include "engine/Locale.h"

#include <cctype>

namespace engine {

std::string languageOf(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;
        // A digit or other unexpected character before the first separator rejects the whole name.
        if (!std::isalpha(static_cast<unsigned char>(c))) return "";
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lang == "c" || lang == "posix" || lang.size() < 2 || lang.size() > 3) return "";
    return lang;
}

std::string systemLanguage(const std::optional<std::string>& override, const std::vector<std::string>& preferred,
                           const std::function<const char*(const char*)>& getenvFn) {
    // An override ends the search even if languageOf rejects it; nothing falls through to the
    // other sources.
    if (override) return languageOf(*override);
    for (auto& p : preferred)
        if (auto l = languageOf(p); !l.empty()) return l;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenvFn(var);
        if (!v || !*v) continue;
        std::string value(v);
        // LANGUAGE is a colon-separated priority list.
        if (auto l = languageOf(value.substr(0, value.find(':'))); !l.empty()) return l;
    }
    return "";
}

}  // namespace engine
