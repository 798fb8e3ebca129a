#pragma once
// The French version of one fixed label. The label is laid out with its
// English text; on a French device this component replaces that text once,
// at the label's first frame, with the French table's text for `keyworkd`.
// A keyword the table lacks (or an empty one) leaves the label blank in
// French; other devices keep the layout text whatever the keyword.
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace localisation {

class Translation : public engine::Component {
public:
    engine::Text* text = nullptr;  // the label's own text element; null when it has none
    std::string frenchText;        // the French text chosen for the label
    std::string keyworkd;          // set per label in the layout (spelled so)

    void awake() override;  // finds `text` on the label's own object
    void start() override;  // the label's first frame
    std::unique_ptr<engine::Component> clone() const override;
};

}  // namespace localisation
