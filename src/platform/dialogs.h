#pragma once
#include <string>

namespace fw::platform {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Yes, No };
// The button that Return presses, counted from the left: the first unless a box names another.
enum class DefaultButton { First, Second, Third };

// The answer of a box's default button.
constexpr Answer DefaultAnswer(Buttons buttons, DefaultButton button) {
    const int n = static_cast<int>(button);
    switch (buttons) {
        case Buttons::OK:
            return Answer::OK;
        case Buttons::OKCancel:
            return n == 0 ? Answer::OK : Answer::Cancel;
        case Buttons::YesNo:
            return n == 0 ? Answer::Yes : Answer::No;
        case Buttons::YesNoCancel:
            return n == 0 ? Answer::Yes : n == 1 ? Answer::No : Answer::Cancel;
    }
    return Answer::OK;
}

// The answer of Escape (and of the close box): Cancel where the box has it, else No, else OK.
constexpr Answer EscapeAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::OKCancel:
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OK:
            break;
    }
    return Answer::OK;
}

// Modal message and input boxes. Texts are Windows-1252, lines joined by CR LF.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An empty title means the program's default title. Return presses the default button.
    virtual Answer message(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                           const std::string& title = {}, DefaultButton defaultButton = DefaultButton::First) = 0;
    // The text entered, or "" when cancelled.
    virtual std::string input(const std::string& prompt, const std::string& title = {},
                              const std::string& defaultText = {}) = 0;
};

}  // namespace fw::platform
