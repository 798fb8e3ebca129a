#pragma once
// The system language as a lower-case ISO 639 code ("fr", "en", ...), or ""
// when it cannot be determined. Sources in order: an explicit override, the
// platform's preferred locales, then LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// "fr_CA.UTF-8" -> "fr", "C"/"POSIX"/"" -> "".
std::string languageOf(const std::string& locale);

std::string systemLanguage(const std::optional<std::string>& override, const std::vector<std::string>& preferred,
                           const std::function<const char*(const char*)>& getenvFn);

}  // namespace engine
