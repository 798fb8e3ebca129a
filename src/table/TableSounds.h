#pragma once
// Plays the sound of each table event (CardSounds.h). The deal and the
// restore of a saved game are silent: the sounds start once the cards lie
// in their piles.
#include "engine/Component.h"
#include "table/TableEvent.h"

namespace table {

class TableSounds final : public engine::Component {
public:
    void start() override;
    void update() override;

private:
    void heard(TableEvent e) const;
    bool settled_ = false;
};

}  // namespace table
