#pragma once
// The line on the table that names the computer's level in a solo game
// ("Computer: expert"); empty in a duel. It follows the stored choice, which
// the computer reads at the start of each of its turns.
#include "engine/Component.h"

namespace engine {
class Text;
}

namespace opponent {

class ComputerLevelLabel : public engine::Component {
public:
    void update() override;
};

}  // namespace opponent
