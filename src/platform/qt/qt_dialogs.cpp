/*
 * Shows message and input boxes with Qt widgets, converting the logic's Windows-1252 text to UTF-8
 * on the way in and back on the way out. Small ToQt overloads map the logic's icons, answers and
 * button sets to Qt's. owner() picks the parent window, and each box runs beforeShow first, then
 * blocks in its own modal loop until answered.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "common/text.h"

namespace fw::platform {
namespace {

QString ToQt(const std::string& cp1252) {
    // Lines are joined by CR LF in the logic; the widgets break at LF alone.
    return QString::fromStdString(text::ToUtf8(text::Replace(cp1252, "\r\n", "\n")));
}

QMessageBox::Icon ToQt(Icon icon) {
    switch (icon) {
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        // No icon, like any value not listed, falls through to NoIcon.
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQt(Answer answer) {
    switch (answer) {
        case Answer::OK:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
    }
    // Any value not listed above answers Ok.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ToQt(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return QMessageBox::Ok;
        case Buttons::OKCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Any value not listed above shows Ok alone.
    return QMessageBox::Ok;
}

}  // namespace

QWidget* QtDialogs::owner() const {
    // Either an empty parent callback or one that returns null falls back to the active window.
    if (parent)
        if (QWidget* w = parent()) return w;
    return QApplication::activeWindow();
}

Answer QtDialogs::message(const std::string& text, Buttons buttons, Icon icon, const std::string& title,
                          DefaultButton defaultButton) {
    if (beforeShow) beforeShow();
    // An empty title takes the program's title given at construction.
    QMessageBox box(ToQt(icon), ToQt(title.empty() ? defaultTitle_ : title), ToQt(text), ToQt(buttons), owner());
    box.setObjectName("messageBox");
    // Plain text keeps characters such as < and & as written instead of reading them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(ToQt(DefaultAnswer(buttons, defaultButton)));
    box.setEscapeButton(ToQt(EscapeAnswer(buttons)));
    // exec returns the StandardButton pressed, which is mapped back to the logic's answers.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Ok:
            return Answer::OK;
        default:
            break;
    }
    // Closed by the window's close box: the escape answer of the buttons shown.
    return EscapeAnswer(buttons);
}

std::string QtDialogs::input(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    if (beforeShow) beforeShow();
    QInputDialog box(owner());
    box.setWindowTitle(ToQt(title.empty() ? defaultTitle_ : title));
    box.setLabelText(ToQt(prompt));
    box.setTextValue(ToQt(defaultText));
    // A cancelled box answers the empty string, the same as an accepted empty entry.
    if (box.exec() != QDialog::Accepted) return {};
    return text::FromUtf8(box.textValue().toStdString());
}

}  // namespace fw::platform
