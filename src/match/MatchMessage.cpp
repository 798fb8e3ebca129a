/*
 * Turns match messages into JSON text and back. write puts in the fields that belong to the
 * message's kind; read checks the size and the syntax, then parse checks each field and refuses
 * unknown ones. A failed check throws Refused inside this code, and read turns it into an empty
 * result with the reason, so callers get no exception for a bad message. The name and field tables
 * are both indexed by Kind.
 */
#include "match/MatchMessage.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>

namespace match {

namespace {

using nlohmann::json;

// Both limits are themselves allowed. The shift starts from an int64_t because shifting a 32-bit
// int this far would be undefined.
constexpr int64_t kMostSeq = int64_t{1} << 40;
constexpr int64_t kMostSeed = int64_t{1} << 53;

// The order must match the Kind enum: kindOf casts the index found here to a Kind, and kindName
// goes the other way.
constexpr std::array<const char*, 10> kKindNames = {"hello", "deal", "move", "pass", "turn",
                                                    "call",  "taken", "void", "close", "leave"};

// The fields each kind has besides v, t, from (and s when it is sequenced).
const std::set<std::string>& fieldsOf(Kind k) {
    // One row per Kind, in enum order. A row containing "s" marks the kind as sequenced for both
    // parse and write, so a new field has to be added here as well as in both switches.
    static const std::array<std::set<std::string>, 10> fields = {{
        {"name", "received", "match"},
        {"s", "seed", "rules", "match"},
        {"s", "card", "from_pile", "to_pile", "table"},
        {"s", "table"},
        {"s", "table"},
        {"s", "on"},
        {"s", "on"},
        {"s", "on"},
        {"s", "table"},
        {"s"},
    }};
    return fields[static_cast<std::size_t>(k)];
}

struct Refused {
    std::string why;
};

// The reference points into j and is valid only as long as j is.
const json& need(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) throw Refused{std::string("no '") + key + "'"};
    return *it;
}

int64_t integer(const json& j, const char* key, int64_t lo, int64_t hi) {
    const json& v = need(j, key);
    if (!v.is_number_integer()) throw Refused{std::string("'") + key + "' is not a whole number"};
    // An unsigned value above INT64_MAX would turn negative in the cast, so it is capped and then
    // fails the range test. A number written as 5.0 is a float and was refused above.
    int64_t n = v.is_number_unsigned() ? (v.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : v.get<int64_t>())
                                       : v.get<int64_t>();
    if (n < lo || n > hi) throw Refused{std::string("'") + key + "' out of range"};
    return n;
}

std::string text(const json& j, const char* key, std::size_t most) {
    const json& v = need(j, key);
    if (!v.is_string()) throw Refused{std::string("'") + key + "' is not a text"};
    std::string s = v.get<std::string>();
    // The limit is in bytes. A filtered name has at most 20 characters of up to three bytes each,
    // 60 in all, and so fits the 80 allowed for it.
    if (s.size() > most) throw Refused{std::string("'") + key + "' too long"};
    return s;
}

std::string pile(const json& j, const char* key) {
    // The longest pile names, such as "slotsExtra[7]", have 13 characters.
    std::string s = text(j, key, 16);
    if (!isPileName(s)) throw Refused{std::string("'") + key + "' names no pile"};
    return s;
}

Kind kindOf(const std::string& t) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (t == kKindNames[i]) return static_cast<Kind>(i);
    throw Refused{"unknown kind '" + t.substr(0, 16) + "'"};
}

MatchMessage parse(const json& j) {
    if (!j.is_object()) throw Refused{"not an object"};
    // Tested before the kind and the fields, so a message of another version is refused for its
    // version and not for a field this one does not know.
    if (integer(j, "v", 0, 1000) != kProtocolVersion) throw Refused{"protocol version is not " + std::to_string(kProtocolVersion)};
    MatchMessage m;
    m.kind = kindOf(text(j, "t", 16));
    std::string from = text(j, "from", 8);
    if (from != "host" && from != "guest") throw Refused{"'from' is no seat"};
    m.from = from == "host" ? Seat::Host : Seat::Guest;
    const auto& allowed = fieldsOf(m.kind);
    // Refuses extra fields; missing ones are caught by need when the switch below reads them. A
    // hello carrying "s" fails here, as its row has none.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "v" && it.key() != "t" && it.key() != "from" && !allowed.count(it.key()))
            throw Refused{"unexpected field '" + it.key().substr(0, 16) + "'"};
    if (allowed.count("s")) m.seq = integer(j, "s", 1, kMostSeq);
    switch (m.kind) {
        case Kind::Hello:
            m.name = text(j, "name", 80);
            // Zero is allowed here although sequence numbers start at 1, so a player who has
            // received nothing yet can say so.
            m.received = integer(j, "received", 0, kMostSeq);
            m.matchId = text(j, "match", 32);
            break;
        case Kind::Deal:
            m.seed = integer(j, "seed", 0, kMostSeed);
            m.rules = static_cast<int>(integer(j, "rules", 0, 1000));
            m.matchId = text(j, "match", 32);
            // A hello may carry an empty match id, but a deal may not.
            if (m.matchId.empty()) throw Refused{"a deal without a match id"};
            break;
        case Kind::Move: {
            const json& c = need(j, "card");
            // Exactly three entries, together with the three required reads below, leave room for
            // o, s and v alone. {o:1, s:2, v:12} passes, while a fourth key fails on the size and
            // a misspelt one is reported as missing.
            if (!c.is_object() || c.size() != 3) throw Refused{"'card' is not {o, s, v}"};
            m.card.owner = static_cast<int>(integer(c, "o", 1, 2));
            m.card.suit = static_cast<int>(integer(c, "s", 0, 3));
            m.card.value = static_cast<int>(integer(c, "v", 0, 12));
            // Only the pile's name is checked; whether the move is allowed by the game is not
            // decided here.
            m.source = pile(j, "from_pile");
            m.destination = pile(j, "to_pile");
            m.table = text(j, "table", 16);
            break;
        }
        case Kind::Pass:
        case Kind::Turn:
        case Kind::Close:
            m.table = text(j, "table", 16);
            break;
        case Kind::Call:
        case Kind::CallTaken:
        case Kind::CallVoid:
            // Shares the range of "s", so it can hold any sequence number a message may have.
            m.on = integer(j, "on", 1, kMostSeq);
            break;
        case Kind::Leave:
            break;
    }
    return m;
}

}  // namespace

const char* seatName(Seat s) { return s == Seat::Host ? "host" : "guest"; }
Seat otherSeat(Seat s) { return s == Seat::Host ? Seat::Guest : Seat::Host; }
const char* kindName(Kind k) { return kKindNames[static_cast<std::size_t>(k)]; }

bool isPileName(const std::string& name) {
    // Built once, on the first call: six named piles and eight of each slot kind, 22 names.
    // Matching is exact, so "slotsAces[8]" is refused.
    static const std::set<std::string> piles = [] {
        std::set<std::string> s{"hand1", "waste1", "reserve1", "hand2", "waste2", "reserve2"};
        for (int i = 0; i < 8; ++i) {
            s.insert("slotsAces[" + std::to_string(i) + "]");
            s.insert("slotsExtra[" + std::to_string(i) + "]");
        }
        return s;
    }();
    return piles.count(name) > 0;
}

std::string write(const MatchMessage& m) {
    json j{{"v", kProtocolVersion}, {"t", kindName(m.kind)}, {"from", seatName(m.from)}};
    // Values are written unchecked. The sender must have set seq to at least 1 for a sequenced
    // kind, or read will refuse the message.
    if (fieldsOf(m.kind).count("s")) j["s"] = m.seq;
    switch (m.kind) {
        case Kind::Hello:
            j["name"] = m.name;
            j["received"] = m.received;
            j["match"] = m.matchId;
            break;
        case Kind::Deal:
            j["seed"] = m.seed;
            j["rules"] = m.rules;
            j["match"] = m.matchId;
            break;
        case Kind::Move:
            j["card"] = {{"o", m.card.owner}, {"s", m.card.suit}, {"v", m.card.value}};
            j["from_pile"] = m.source;
            j["to_pile"] = m.destination;
            j["table"] = m.table;
            break;
        case Kind::Pass:
        case Kind::Turn:
        case Kind::Close:
            j["table"] = m.table;
            break;
        case Kind::Call:
        case Kind::CallTaken:
        case Kind::CallVoid:
            j["on"] = m.on;
            break;
        case Kind::Leave:
            break;
    }
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw. The indent of -1 keeps the output on one line.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

ReadResult read(const std::string& body) {
    // Tested before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMostMessageBytes)
        return {std::nullopt, "too large (" + std::to_string(body.size()) + " bytes)"};
    // With exceptions off, a syntax error gives a discarded value, tested on the next line.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) return {std::nullopt, "not JSON"};
    try {
        return {parse(j), ""};
    } catch (const Refused& r) {
        return {std::nullopt, r.why};
    } catch (const json::exception&) {
        return {std::nullopt, "a field of the wrong kind"};
    }
}

}  // namespace match
