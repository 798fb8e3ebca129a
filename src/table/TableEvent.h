#pragma once
// What happens on the table that a player hears: the sounds follow these.
namespace table {

enum class TableEvent {
    CardPickedUp,  // a person took a card up (finger, mouse or key)
    CardPutDown,   // a card landed on a pile after its flight
    CardTurned,    // a face-down card was turned face up during play
    DropRefused,   // a card was refused where it was dropped, or a tapped card had nowhere to go
    FaultCalled,   // the fault panel opened
    TurnPassed,    // the other player is on turn
    GameWon,       // the win panel opened
};

}  // namespace table
