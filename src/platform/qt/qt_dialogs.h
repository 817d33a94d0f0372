#pragma once
// Message and input boxes. Texts are Windows-1252 in the logic and UTF-8 in the widgets.
#include <QWidget>
#include <functional>

#include "platform/dialogs.h"

namespace fw::platform {

class QtDialogs : public Dialogs {
public:
    // defaultTitle: the program's title, used when a box has none.
    explicit QtDialogs(std::string defaultTitle) : defaultTitle_(std::move(defaultTitle)) {}
    Answer message(const std::string& text, Buttons buttons, Icon icon, const std::string& title,
                   DefaultButton defaultButton) override;
    std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    // The window the boxes belong to (the active one when it gives none).
    std::function<QWidget*()> parent;
    // Runs around every box (the view shows the model before the box blocks).
    std::function<void()> beforeShow;

private:
    QWidget* owner() const;
    std::string defaultTitle_;
};

}  // namespace fw::platform
