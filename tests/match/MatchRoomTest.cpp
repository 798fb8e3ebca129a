// The room's rules on their own, as both transports use them: what a link
// reads in (presences, messages, the answer to a new room's configuration),
// the events and the sends that come out. No server is needed for these.
#include <gtest/gtest.h>

#include <variant>

#include "engine/match/MatchRoom.h"

namespace {

using engine::MatchEvent;
using engine::MatchEventKind;
using engine::MatchLinkState;
using engine::MatchRoom;
using engine::RoomMessage;
using engine::RoomPingAnswer;
using engine::RoomPresence;
using engine::RoomRequest;

// Most tests here are scripts: a list of steps is fed to a room whose link has just come up, and
// what comes out is compared as plain strings. A room has two outputs, the events collected by
// takeEvents and the requests given to its callback, and its final state is checked as well. The
// helpers build the records a link would deliver, with senders written as the room's address, a
// slash and a nick; our own nick is "me". RecordsInEventsOut turns each step into the matching
// call on the room. The last test covers the link's own states, outside the table.
const std::string kRoom = "k7q2m9@rooms.localhost";

// With mayCreate false, a room that comes into being through the join has to be left again and
// reported as NoSuchRoom.
struct Join {
    bool mayCreate;
};
// Carries no data: the type alone tells the visitor which call to make.
struct Leave {};
// The answer to a "configure" request; it matters only while the room waits for one, and a case
// sends it after the join was undone to show that.
struct Configured {
    bool ok;
};
// The reason is fixed in the test loop as "gone".
struct Down {};
using Step = std::variant<Join, Leave, RoomPresence, RoomMessage, Configured, Down, RoomPingAnswer>;

// An empty type means the occupant is present, "unavailable" that it left, "error" that a join was
// refused. The real address stays empty unless the room discloses it.
RoomPresence occupant(const std::string& nick, const std::string& type = "", const std::string& realAddress = "") {
    RoomPresence p;
    p.from = kRoom + "/" + nick;
    p.type = type;
    p.realAddress = realAddress;
    return p;
}

// Our own presence, told by the room's status codes.
RoomPresence self(std::vector<std::string> codes, const std::string& type = "") {
    RoomPresence p = occupant("me", type);
    // A nick other than the one asked for, so the room can recognise us only by status code 110
    // and not by name.
    p.from = kRoom + "/me-as-the-room-names-me";
    p.statusCodes = std::move(codes);
    return p;
}

// The conditions may include "text", which only accompanies the actual reason and must not hide
// it.
RoomPresence refused(std::vector<std::string> conditions) {
    RoomPresence p = occupant("me", "error");
    p.errors = std::move(conditions);
    return p;
}

// Besides "result" and "error" a case passes "get", which is no answer and must produce nothing.
RoomPingAnswer pong(const std::string& nick, const std::string& type, std::vector<std::string> errors = {}) {
    return {kRoom + "/" + nick, type, std::move(errors)};
}

// By default a live message to the whole room. No body at all differs from an empty one, hence the
// optional.
RoomMessage said(const std::string& from, std::optional<std::string> body, bool delayed = false,
                 const std::string& type = "groupchat") {
    RoomMessage m;
    m.from = from;
    m.type = type;
    m.delayed = delayed;
    m.body = std::move(body);
    return m;
}

// Gives each event a single line, so the expected lists can be read as text and a failure shows
// the difference in words.
std::string line(const MatchEvent& e) {
    switch (e.kind) {
    case MatchEventKind::Connected: return "Connected";
    case MatchEventKind::Disconnected: return "Disconnected: " + e.body;
    case MatchEventKind::Joined: return e.created ? "Joined created" : "Joined";
    case MatchEventKind::JoinRefused: {
        // Indexed by the enum's number, so the names must stand in the order of the refusal
        // values; a value inserted there needs its name here.
        const char* why[] = {"None", "NoSuchRoom", "Full", "NickInUse", "Other"};
        return std::string("JoinRefused ") + why[static_cast<int>(e.refusal)] + ": " + e.body;
    }
    // The address appears only when the room disclosed it, so "PeerJoined carol" also states that
    // none was known.
    case MatchEventKind::PeerJoined: return "PeerJoined " + e.nick + (e.realAddress.empty() ? "" : " " + e.realAddress);
    case MatchEventKind::PeerLeft: return "PeerLeft " + e.nick;
    case MatchEventKind::Message: return "Message " + e.nick + ": " + e.body;
    case MatchEventKind::Kicked: return "Kicked";
    case MatchEventKind::PeerAnswered: return "PeerAnswered " + e.nick;
    }
    // The switch has no default, which lets a compiler with warnings on point out a kind that has
    // no line.
    return "?";
}

// The events leave out the "Connected" that starts each run, since the loop takes it beforehand.
struct Case {
    const char* name;
    std::vector<Step> steps;              // after the link is up
    std::vector<std::string> events;      // what the room tells, in order
    std::vector<std::string> sent;        // what it asks the link to send
    // Cases that end inside the room leave this out; the others name the state they end in.
    MatchLinkState end = MatchLinkState::InRoom;
};

// Code 110 marks our own presence, 201 a room made by this join, 307 or 321 a removal. Traced with
// creation allowed: Join sends "enter", 110 with 201 sends "configure", and only Configured{true}
// gives "Joined created"; 110 alone gives "Joined" at once. Other occupants are told once: bob,
// present before our entry, comes ahead of "Joined", his second presence is silent, and dave's
// departure is dropped because he was never seen. For pings, "service-unavailable" still proves
// the device is there, while "recipient-unavailable" does not.
const Case kCases[] = {
    {"AJoinThatMakesTheRoomCountsOnceTheRoomIsConfigured",
     {Join{true}, self({"110", "201"}), Configured{true}},
     {"Joined created"},
     {"enter", "configure"}},
    {"ANewRoomTheServerWillNotConfigureIsLeftAndRefused",
     {Join{true}, self({"110", "201"}), Configured{false}},
     {"JoinRefused Other: the new room could not be set up"},
     {"enter", "configure", "leave"},
     MatchLinkState::Online},
    {"EnteringARoomThatIsThere", {Join{false}, self({"110"})}, {"Joined"}, {"enter"}},
    {"AJoinThatMadeTheRoomFindsNoSuchRoomAndUndoesIt",
     {Join{false}, self({"110", "201"}), Configured{true}},
     {"JoinRefused NoSuchRoom: no such room"},
     {"enter", "leave"},
     MatchLinkState::Online},
    {"AMembersOnlyRoomRefusesAsFull",
     {Join{false}, refused({"registration-required", "text"})},
     {"JoinRefused Full: the room admits only its members"},
     {"enter"},
     MatchLinkState::Online},
    {"ANameInUseIsRefused",
     {Join{false}, refused({"conflict"})},
     {"JoinRefused NickInUse: the name is taken in the room"},
     {"enter"},
     MatchLinkState::Online},
    {"ARoomTheServerDoesNotHaveIsRefused",
     {Join{false}, refused({"item-not-found"})},
     {"JoinRefused NoSuchRoom: no such room"},
     {"enter"},
     MatchLinkState::Online},
    {"AnyOtherErrorIsARefusalOfItsOwn",
     {Join{true}, refused({"service-unavailable"})},
     {"JoinRefused Other: the room refused the join"},
     {"enter"},
     MatchLinkState::Online},
    {"AnErrorOnceInIsNoRefusal", {Join{false}, self({"110"}), refused({"conflict"})}, {"Joined"}, {"enter"}},
    {"OurOwnNickIsOurPresenceEvenWithoutAStatusCode", {Join{false}, occupant("me")}, {"Joined"}, {"enter"}},
    {"OthersBeforeAndAfterOurEntryArriveOnceAndLeave",
     {Join{false}, occupant("bob", "", "bob@localhost/r1"), self({"110"}), occupant("bob"), occupant("carol"),
      occupant("bob", "unavailable"), occupant("dave", "unavailable")},
     {"PeerJoined bob bob@localhost/r1", "Joined", "PeerJoined carol", "PeerLeft bob"},
     {"enter"}},
    {"PresencesBeforeAJoinOrFromAnotherRoomArePassedOver",
     {occupant("bob"), Join{false}, RoomPresence{"other@rooms.localhost/bob", "", {}, "", {}}, self({"110"})},
     {"Joined"},
     {"enter"}},
    {"RemovedFromTheRoomByAKick",
     {Join{false}, self({"110"}), occupant("bob"), self({"110", "307"}, "unavailable"), occupant("bob")},
     {"Joined", "PeerJoined bob", "Kicked"},
     {"enter"},
     MatchLinkState::Online},
    {"RemovedFromTheRoomWhenItBecameMembersOnly",
     {Join{false}, self({"110"}), self({"110", "321"}, "unavailable")},
     {"Joined", "Kicked"},
     {"enter"},
     MatchLinkState::Online},
    {"OurOwnDepartureIsNoKick",
     {Join{false}, self({"110"}), self({"110"}, "unavailable")},
     {"Joined"},
     {"enter"},
     MatchLinkState::Online},
    {"OnlyLiveRoomMessagesFromOthersReachTheGame",
     {Join{false}, said(kRoom + "/bob", "early"), self({"110"}), said(kRoom + "/bob", "move 1"),
      said(kRoom + "/me", "our own echo"), said(kRoom + "/bob", "old", true), said(kRoom + "/bob", std::nullopt),
      said(kRoom + "/bob", "private", false, "chat"), said(kRoom, "from the room itself"),
      said("other@rooms.localhost/bob", "elsewhere")},
     {"Joined", "Message bob: move 1"},
     {"enter"}},
    {"AfterLeavingNothingOfTheRoomArrives",
     {Join{false}, self({"110"}), Leave{}, Leave{}, said(kRoom + "/bob", "late"), occupant("bob")},
     {"Joined"},
     {"enter", "leave"},
     MatchLinkState::Online},
    // A ping's answer from the device, or its error (a client without ping),
    // shows it is there; the server's word that nobody answered does not.
    {"APingAnsweredOrRefusedByTheDeviceShowsItIsThere",
     {Join{false}, self({"110"}), occupant("bob"), occupant("carol"), pong("bob", "result"),
      pong("carol", "error", {"service-unavailable", "text"}), pong("bob", "error", {"feature-not-implemented"}),
      pong("bob", "error", {"remote-server-timeout"}), pong("bob", "error", {"recipient-unavailable"}),
      pong("carol", "error", {"item-not-found"}), pong("bob", "get"), pong("dave", "result"),
      RoomPingAnswer{"other@rooms.localhost/bob", "result", {}}},
     {"Joined", "PeerJoined bob", "PeerJoined carol", "PeerAnswered bob", "PeerAnswered carol", "PeerAnswered bob"},
     {"enter"}},
    {"APingAnswerAfterTheOccupantLeftOrWeDidIsPassedOver",
     {Join{false}, self({"110"}), occupant("bob"), occupant("bob", "unavailable"), pong("bob", "result"),
      occupant("carol"), Leave{}, pong("carol", "result")},
     {"Joined", "PeerJoined bob", "PeerLeft bob", "PeerJoined carol"},
     {"enter", "leave"},
     MatchLinkState::Online},
    {"TheLinkGoingDownEndsTheRoomAndIsToldOnce",
     {Join{false}, occupant("bob"), self({"110"}), Down{}, Down{}, self({"110"}), Join{true}},
     {"PeerJoined bob", "Joined", "Disconnected: gone", "JoinRefused Other: not connected"},
     {"enter"},
     MatchLinkState::Offline},
};

class MatchRoomRules : public ::testing::TestWithParam<Case> {};

TEST_P(MatchRoomRules, RecordsInEventsOut) {
    const Case& c = GetParam();
    // Declared before the room, whose callback writes into it by reference.
    std::vector<std::string> sent;
    // Runs while the room is making the request, so its addresses must still be set when "leave"
    // goes out; a room that forgot them first would fail the check below. Configuration goes to
    // the room itself, entering and leaving to our place in it.
    MatchRoom room([&](RoomRequest r) {
        sent.push_back(r == RoomRequest::Enter ? "enter" : r == RoomRequest::Leave ? "leave" : "configure");
        // What a request goes to, as the transports address it.
        EXPECT_EQ(r == RoomRequest::ConfigureNew ? room.address() : room.occupantAddress(),
                  r == RoomRequest::ConfigureNew ? kRoom : kRoom + "/me");
    });
    // Needed before up(), which has no effect on a room that is not connecting.
    room.connecting();
    room.up();
    // Takes the "Connected" event away, so that the cases list only what their own steps cause.
    ASSERT_EQ(room.takeEvents().size(), 1u);
    for (const Step& step : c.steps) {
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                // The lambda is compiled once for each step type, and if constexpr drops the calls
                // that would not compile for it; exactly one line remains for each type.
                if constexpr (std::is_same_v<S, Join>) room.join(kRoom, "me", s.mayCreate);
                if constexpr (std::is_same_v<S, Leave>) room.leave();
                if constexpr (std::is_same_v<S, RoomPresence>) room.onPresence(s);
                if constexpr (std::is_same_v<S, RoomMessage>) room.onMessage(s);
                if constexpr (std::is_same_v<S, Configured>) room.onConfigured(s.ok);
                // This reason comes back in the event, as "Disconnected: gone".
                if constexpr (std::is_same_v<S, Down>) room.down("gone");
                if constexpr (std::is_same_v<S, RoomPingAnswer>) room.onPingAnswer(s);
            },
            step);
    }
    std::vector<std::string> events;
    // Taken once after all the steps, so the list also proves the order across them.
    for (const MatchEvent& e : room.takeEvents()) events.push_back(line(e));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(room.state(), c.end);
    // Taking the events empties the queue; an event handed out twice would show here.
    EXPECT_TRUE(room.takeEvents().empty());
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which is why the cases are named in one word.
INSTANTIATE_TEST_SUITE_P(Cases, MatchRoomRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(MatchRoom, TheLinkIsToldUpOnceAndOnlyAfterItWasAskedFor) {
    // Any request fails the test: a join refused for want of a connection must not reach the link.
    MatchRoom room([](RoomRequest) { ADD_FAILURE() << "nothing to send"; });
    // Nobody has asked for a connection yet, so this is ignored: the state stays Offline and no
    // event appears.
    room.up();
    EXPECT_EQ(room.state(), MatchLinkState::Offline);
    room.connecting();
    EXPECT_EQ(room.state(), MatchLinkState::Connecting);
    // Refused at once rather than kept until the link is up, so its event comes before
    // "Connected".
    room.join(kRoom, "me", true);  // not logged in yet
    room.up();
    // The repeated up() adds nothing; the list below has "Connected" once.
    room.up();
    room.down("connection closed");
    // Events not yet taken survive the reset, as all three are still read below, and the down()
    // after it tells nothing because the link has already ended.
    room.reset();
    room.down("again");
    std::vector<std::string> events;
    for (const MatchEvent& e : room.takeEvents()) events.push_back(line(e));
    EXPECT_EQ(events, (std::vector<std::string>{"JoinRefused Other: not connected", "Connected",
                                                "Disconnected: connection closed"}));
    EXPECT_EQ(room.state(), MatchLinkState::Offline);
}

}  // namespace
