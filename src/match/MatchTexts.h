#pragma once
// The player-visible texts of a match between two devices, English and French.
#include <string>

#include "match/MatchSession.h"

namespace match {

enum class Text {
    Connecting,
    WaitingForFriend,   // the host, before the guest arrives
    ShareCode,          // under the code
    WaitingForOpponent,
    Reconnecting,
    YourTurn,
    OpponentsTurn,
    CheckingCall,
    LeaveMatch,
    BadCode,
    OpponentLeft,
    TablesDiffer,
    MoveRefused,
    CodeCopied,
    MatchOver,
};

std::string textOf(Text t, bool french);
// What a session's problem means to the player; empty for none.
std::string problemText(Problem p, bool french);

}  // namespace match
