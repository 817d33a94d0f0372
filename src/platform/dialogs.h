#pragma once
#include <string>

namespace fw::platform {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK, Cancel, Yes, No };

// Modal message and input boxes. Texts are Windows-1252, lines joined by CR LF.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An empty title means the program's default title.
    virtual Answer message(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                           const std::string& title = {}) = 0;
    // The text entered, or "" when cancelled.
    virtual std::string input(const std::string& prompt, const std::string& title = {},
                              const std::string& defaultText = {}) = 0;
};

}  // namespace fw::platform
