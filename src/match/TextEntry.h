#pragma once
// A one-line text box a person types into: a tap on the box gives it the
// keyboard, typed characters are added up to a limit (of characters, not
// bytes), a backspace takes the last one away. Empty, it shows its hint.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace match {

class TextEntry final : public engine::Component {
public:
    std::string value;
    std::string hint;
    std::size_t mostChars = 20;
    bool focused = false;
    std::function<bool(char32_t)> accepts;  // which characters it takes; all printable ones by default
    std::function<void()> onReturn;

    void update() override;
    void type(const std::string& utf8);

private:
    void show();
    engine::Text* label();
};

}  // namespace match
