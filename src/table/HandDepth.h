#pragma once
// The edge of a face-down stack: its layers (this node's children, deepest
// first) show as many as the pile's thickness calls for.
#include <string>

#include "engine/Component.h"

namespace table {

class HandDepth : public engine::Component {
public:
    explicit HandDepth(std::string pileName) : pileName_(std::move(pileName)) {}
    void update() override;
    static constexpr int kCardsPerLayer = 12;

private:
    std::string pileName_;
};

}  // namespace table
