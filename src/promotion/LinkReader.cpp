/*
 * Turns one JSON element into a Link, stopping at the first thing that does not fit. readLink
 * walks a table that pairs each key with a setter; textOf looks the key up and textForm turns the
 * value into text, so a setter gets a string even where the feed holds a number or a boolean. A
 * failing step leaves its reason in `error`, and the caller gets an empty optional instead of a
 * half-filled Link.
 */
#include "promotion/LinkReader.h"

#include <nlohmann/json.hpp>

#include "promotion/FeedChecks.h"

namespace promotion {

namespace {

using Setter = void (Link::*)(std::string);

struct TextField {
    const char* key;
    Setter set;
};

// Feed keys in the order of Link's fields; "rank" is read apart.
const TextField kTextFields[] = {
    {"name", &Link::Name},
    {"description", &Link::Description},
    {"bundleIdA", &Link::BundelIdA},
    {"bundleIdI", &Link::BundleIdI},
    {"productId", &Link::ProductId},
    {"iconiOS", &Link::IconiOS},
    {"iconAndroid", &Link::IconAndroid},
    {"downloadiOS", &Link::DownloadiOS},
    {"mac", &Link::DownloadMac},
    {"windows", &Link::DownloadWindows},
    {"steam", &Link::DownloadSteam},
    {"gamesroom", &Link::DownloadGamesroom},
    {"playonline", &Link::DownloadPlayOnline},
    {"points", &Link::Points},
};
constexpr const char* kRankKey = "rank";

// A string as it is, a number or a boolean as written; lists and objects
// have no text form here.
std::optional<std::string> textForm(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // dump() gives the JSON spelling: 7 becomes "7" and true becomes "true", so a rank of 3 and a
    // rank of "3" both reach the parser as "3".
    if (value.is_number() || value.is_boolean()) return value.dump();
    return std::nullopt;
}

// The reasons start with a verb, so whoever prints one has to put the element's name in front.
std::optional<std::string> textOf(const nlohmann::json& element, const char* key, std::string& error) {
    auto found = element.find(key);
    if (found == element.end()) {
        error = std::string("lacks the key \"") + key + "\"";
        return std::nullopt;
    }
    if (found->is_null()) {
        error = std::string("holds null for \"") + key + "\"";
        return std::nullopt;
    }
    auto text = textForm(*found);
    if (!text) error = std::string("holds a JSON ") + found->type_name() + " for \"" + key + "\", not a text";
    return text;
}

}  // namespace

std::optional<Link> readLink(const nlohmann::json& element, std::string& error) {
    if (!element.is_object()) {
        error = std::string("is a JSON ") + element.type_name() + ", not an object";
        return std::nullopt;
    }
    Link link;
    auto rankText = textOf(element, kRankKey, error);
    if (!rankText) return std::nullopt;
    for (const TextField& field : kTextFields) {
        auto text = textOf(element, field.key, error);
        if (!text) return std::nullopt;
        (link.*field.set)(std::move(*text));
    }
    // Parsed only after the loop, so a missing key is reported ahead of a malformed rank.
    auto rank = parseDecimalInt32(*rankText);
    if (!rank) {
        error = "has the rank " + quotedForLog(*rankText) + ", not a decimal integer";
        return std::nullopt;
    }
    link.Rank(*rank);
    return link;
}

}  // namespace promotion
