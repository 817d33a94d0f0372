/*
 * Mirrors one model control onto one Qt widget, or onto a menu action, and carries the user's
 * actions back into the model. create picks the widget from the control's type, connectSignals and
 * eventFilter turn widget signals and events into the form's clicks, selections and named events,
 * and refresh copies the model onto the widget. refresh keeps a copy of what was last shown
 * (shown_) and touches only what differs from it. While refresh writes to the widget, updating_ is
 * set, and userDid then drops the signals that the widget emits, so only the user's own changes
 * reach the model.
 */
#include "gui/control_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "common/text.h"
#include "gui/layout_scale.h"
#include "gui/pictures.h"

namespace fw::app {
namespace {

using T = ControlType;

// Text boxes taller than one line show several lines.
bool MultiLine(const Control& c) {
    // The choice is made once, when the widget is created. For example, height 25 gives a one-line
    // edit, and height 40 or a 0 by 0 size gives a multi-line edit.
    return c.type == T::TextBox && (c.height > 30 || (c.height == 0 && c.width == 0));
}

// Captions use "&" for the access key as the widgets do.
QString Caption(const std::string& s) {
    // Captions pass through unchanged apart from the code page conversion.
    return ToQt(s);
}

// Everything the widget shows, compared at every refresh.
bool Same(const Control& a, const Control& b) {
    // Only these fields are compared, so a change to any other field of a control does not by
    // itself cause a refresh.
    return a.text == b.text && a.toolTip == b.toolTip && a.visible == b.visible && a.enabled == b.enabled &&
           a.value == b.value && a.foreColor == b.foreColor && a.backColor == b.backColor && a.bold == b.bold &&
           a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.picture == b.picture &&
           a.passwordChar == b.passwordChar && a.locked == b.locked && a.isDefault == b.isDefault && a.items == b.items && a.listIndex == b.listIndex &&
           a.hasFocus == b.hasFocus && a.selStart == b.selStart && a.selLength == b.selLength;
}

}  // namespace

QColor ToQColor(Colour c) {
    // The colour holds red in its lowest byte, then green, then blue. For example, 0x0000FF gives
    // red 255, and 0xFF0000 gives blue 255.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QString ToQt(const std::string& cp1252) {
    // Model texts are in code page 1252; Qt takes UTF-8.
    return QString::fromStdString(text::ToUtf8(cp1252));
}

// A control drawn as a widget inside parent. Its position is taken relative to origin, the
// container's top-left corner in model coordinates.
ControlView::ControlView(Form& form, Control& control, QWidget* parent, QPoint origin, std::function<void()> afterEvent)
    : form_(form), c_(control), origin_(origin), afterEvent_(std::move(afterEvent)) {
    create(parent);
    connectSignals();
}

// A menu entry drawn as a Qt action. It has no widget, and its triggering is passed to the form as
// a click.
ControlView::ControlView(Form& form, Control& control, QAction* action, std::function<void()> afterEvent)
    : form_(form), c_(control), action_(action), afterEvent_(std::move(afterEvent)) {
    QObject::connect(action, &QAction::triggered, this,
                     [this] { userDid([this] { form_.click(c_.name, c_.index); }); });
}

// Menu controls get no widget here, so widget_ stays null for them and refresh returns early.
void ControlView::create(QWidget* parent) {
    switch (c_.type) {
        case T::Label: {
            auto* l = new QLabel(parent);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget_ = l;
            break;
        }
        case T::TextBox:
            if (MultiLine(c_))
                widget_ = new QPlainTextEdit(parent);
            else
                widget_ = new QLineEdit(parent);
            break;
        case T::Button:
            widget_ = new QPushButton(parent);
            break;
        case T::CheckBox:
            widget_ = new QCheckBox(parent);
            break;
        case T::OptionButton: {
            auto* r = new QRadioButton(parent);
            // Without this, Qt would switch the sibling buttons itself and the widgets could
            // disagree with the model.
            r->setAutoExclusive(false);  // the model keeps one option per container
            widget_ = r;
            break;
        }
        case T::Picture:
        case T::Image:
            widget_ = new PictureLabel(parent);
            break;
        case T::ListBox:
            widget_ = new QListWidget(parent);
            break;
        case T::ComboBox:
            widget_ = new QComboBox(parent);
            break;
        case T::Frame:
            widget_ = new QGroupBox(parent);
            break;
        case T::TabStrip: {
            // A tab strip with its pages, one for each tab; the frames of the pages go in.
            auto* t = new QTabWidget(parent);
            // A page is made for each item the control holds at creation time; later changes to
            // items only rename existing tabs.
            for (const auto& item : c_.items) t->addTab(new QWidget(t), Caption(item));
            widget_ = t;
            break;
        }
        case T::Browser: {
            auto* holder = new QFrame(parent);  // crops the browser view placed inside it
            holder->setFrameStyle(QFrame::NoFrame);
            widget_ = holder;
            break;
        }
        case T::Menu:
            break;
    }
    if (widget_) {
        // The object name is the control's key, and every event of the widget passes through
        // eventFilter.
        widget_->setObjectName(QString::fromStdString(c_.key()));
        widget_->installEventFilter(this);
    }
}

// Runs a model change for a user action, then afterEvent_. While refresh is writing to the widget,
// the widget's own signals are ignored, so a programmatic change never looks like the user's.
void ControlView::userDid(const std::function<void()>& change) {
    if (updating_) return;
    change();
    if (afterEvent_) afterEvent_();
}

void ControlView::connectSignals() {
    const std::string name = c_.name;
    const int index = c_.index;
    if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
        // Check boxes and option buttons toggle themselves on a click. fresh_ forces a full
        // refresh, because the model may hold the same value as shown_, and Same alone would then
        // leave the widget's own toggle standing.
        QObject::connect(b, &QAbstractButton::clicked, this, [this, name, index] {
            userDid([&] { form_.userClick(name, index); });
            // The model decides the state, whatever the widget did by itself.
            fresh_ = true;
            refresh();
        });
    } else if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        // textEdited comes only from typing, not from setText. shown_.text is updated together
        // with the model, so the next refresh does not set the text again and move the cursor.
        QObject::connect(e, &QLineEdit::textEdited, this, [this, e, name, index](const QString& s) {
            userDid([&] {
                c_.text = text::FromUtf8(s.toStdString());
                c_.selStart = e->cursorPosition();
                shown_.text = c_.text;
                form_.touch();
                form_.fire(name, "Change", index);
            });
        });
        // The selection the user makes is the model's, as code reads it (no event of its own).
        QObject::connect(e, &QLineEdit::selectionChanged, this, [this, e] { takeSelection(e); });
        QObject::connect(e, &QLineEdit::cursorPositionChanged, this, [this, e] { takeSelection(e); });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, this, [this, p, name, index] {
            userDid([&] {
                // The model keeps CR LF line ends; the widget uses LF, and refresh converts them
                // back.
                c_.text = text::FromUtf8(text::Replace(p->toPlainText().toStdString(), "\n", "\r\n"));
                shown_.text = c_.text;
                form_.touch();
                form_.fire(name, "Change", index);
            });
        });
    } else if (auto* cb = qobject_cast<QComboBox*>(widget_)) {
        QObject::connect(cb, &QComboBox::activated, this,
                         [this, name, index](int row) { userDid([&] { form_.userSelect(name, row, index); }); });
    } else if (auto* l = qobject_cast<QListWidget*>(widget_)) {
        QObject::connect(l, &QListWidget::currentRowChanged, this,
                         [this, name, index](int row) { userDid([&] { form_.selectItem(name, row, index); }); });
    } else if (auto* t = qobject_cast<QTabWidget*>(widget_)) {
        QObject::connect(t, &QTabWidget::currentChanged, this,
                         [this, name, index](int tab) { userDid([&] { form_.selectItem(name, tab, index); }); });
    }
}

// With no selection, the cursor position becomes the start and the length is 0.
void ControlView::takeSelection(QLineEdit* e) {
    if (updating_) return;
    const bool any = e->hasSelectedText();
    c_.selStart = shown_.selStart = any ? e->selectionStart() : e->cursorPosition();
    c_.selLength = shown_.selLength = any ? static_cast<int>(e->selectedText().size()) : 0;
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_) return false;
    // A window that comes back to the front gives the focus back without an event of the model.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // Focus that comes back through window activation, a popup or a menu bar is ignored, so it
        // fires no GotFocus or LostFocus.
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason) return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn:
            // Also when the model gave the focus, as for code's SetFocus. GotFocus runs once the
            // widget has taken the focus (its own handling would undo a selection made earlier).
            c_.hasFocus = shown_.hasFocus = true;
            // FocusIn is not passed through userDid. refresh gives the focus while updating_ is
            // set, and that GotFocus must still fire; deferring the event lets the widget finish
            // its own focus handling first.
            QTimer::singleShot(0, this, [this] {
                form_.fire(c_.name, "GotFocus", c_.index);
                if (afterEvent_) afterEvent_();
            });
            break;
        case QEvent::FocusOut:
            userDid([this] {
                c_.hasFocus = shown_.hasFocus = false;
                form_.fire(c_.name, "LostFocus", c_.index);
            });
            break;
        case QEvent::MouseButtonRelease:
            // Labels and pictures have no click signal of their own.
            if (qobject_cast<QLabel*>(widget_) && c_.enabled &&
                widget_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                userDid([this] { form_.userClick(c_.name, c_.index); });
            break;
        case QEvent::MouseButtonDblClick:
            userDid([this] { form_.fire(c_.name, "DblClick", c_.index); });
            break;
        default:
            break;
    }
    // Events are only watched; the widget still handles every one of them.
    return false;
}

QWidget* ControlView::page(int index) const {
    auto* t = qobject_cast<QTabWidget*>(widget_);
    // Gives null for any control that is not a tab strip and for an index outside its tabs.
    return t && index >= 0 && index < t->count() ? t->widget(index) : nullptr;
}

void ControlView::applyGeometry() {
    const QRect r = Scaled(QRect(c_.left - origin_.x(), c_.top - origin_.y(), c_.width, c_.height), scale_);
    widget_->setGeometry(r);
    // A button's picture fills its narrower side, less a small margin.
    if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
        // For example, a button of 100 by 23 at scale 1 gets an icon of 23 less the scaled margin.
        // The minimum of 8 keeps the icon visible on very small buttons.
        const int side = std::max(8, std::min(r.width(), r.height()) - Scaled(4, scale_));
        b->setIconSize(QSize(side, side));
    }
}

void ControlView::applyColours() {
    QPalette pal = widget_->palette();
    const QColor fore = ToQColor(c_.foreColor), back = ToQColor(c_.backColor);
    // Fields (text, list and combo boxes) are coloured through Base and Text; other widgets
    // through Window, WindowText and ButtonText.
    const bool field = c_.type == T::TextBox || c_.type == T::ListBox || c_.type == T::ComboBox;
    // Windows' own controls draw on the window's colour unless given another one; white is the
    // model's default for every control, so it colours only fields and pictures.
    const bool paintBack = field || c_.type == T::Picture || c_.backColor != colours::White;
    if (field) {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
    } else {
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::WindowText, fore);
        pal.setColor(QPalette::ButtonText, fore);
    }
    widget_->setAutoFillBackground(paintBack && !field);
    // A control whose back colour is white, with black text, and which is not a field or a
    // picture, gets the default palette, so it follows the platform's theme.
    widget_->setPalette(paintBack || c_.foreColor != colours::Black ? pal : QPalette());
}

void ControlView::refresh() {
    const Control& c = c_;
    Control& s = shown_;
    // A full refresh is forced by fresh_ (after a click) or viewChanged_; otherwise nothing is
    // done when the model matches what was shown last.
    if (!fresh_ && !viewChanged_ && Same(c, s)) return;
    const bool all = fresh_ || viewChanged_;
    fresh_ = viewChanged_ = false;
    // The counter rises once for each refresh that changes something.
    ++updates_;
    // Set for the whole of the writing, so the signals that setText, setCurrentRow and the like
    // emit do not go back into the model.
    updating_ = true;
    if (action_) {
        if (all || c.text != s.text) action_->setText(Caption(c.text));
        if (all || c.visible != s.visible) action_->setVisible(c.visible);
        if (all || c.enabled != s.enabled) action_->setEnabled(c.enabled);
        if (all || c.value != s.value) {
            // A menu entry is made checkable only while its value is non-zero.
            action_->setCheckable(c.value != 0);
            action_->setChecked(c.value != 0);
        }
        s = c;
        updating_ = false;
        return;
    }
    if (!widget_) {
        updating_ = false;
        return;
    }
    QWidget* w = widget_;
    if (all || c.text != s.text || c.picture != s.picture || c.items != s.items || c.listIndex != s.listIndex) {
        if (auto* pic = dynamic_cast<PictureLabel*>(w)) {
            pic->setPicture(c.picture);
            // A picture that draws an image shows no caption; an indicator without one does.
            pic->setText(pic->showsImage() ? QString() : ToQt(c.text));
        } else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(ToQt(c.text));
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The text is set only when it differs, so the cursor is not moved without need.
            if (e->text() != ToQt(c.text)) e->setText(ToQt(c.text));
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            const QString t = ToQt(text::Replace(c.text, "\r\n", "\n"));
            if (p->toPlainText() != t) p->setPlainText(t);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(Caption(c.text));
            b->setIcon(PictureIcon(c.picture));
        }
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(ToQt(text::Replace(c.text, "\r\n", " ")));  // a frame's caption is one line
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            if (all || c.items != s.items) {
                cb->clear();
                for (const auto& item : c.items) cb->addItem(ToQt(item));
            }
            // A list index beyond the items gives no selection. For example, index 5 with 3 items
            // gives -1.
            cb->setCurrentIndex(c.listIndex < cb->count() ? c.listIndex : -1);
        } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
            if (all || c.items != s.items) {
                lw->clear();
                for (const auto& item : c.items) lw->addItem(ToQt(item));
            }
            lw->setCurrentRow(c.listIndex < lw->count() ? c.listIndex : -1);
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count() && i < static_cast<int>(c.items.size()); ++i)
                t->setTabText(i, Caption(c.items[static_cast<std::size_t>(i)]));
            // An index outside the tabs leaves the current tab as it is.
            if (c.listIndex >= 0 && c.listIndex < t->count()) t->setCurrentIndex(c.listIndex);
        }
    }
    if (all || c.value != s.value) {
        // Only check boxes and option buttons are checkable; push buttons ignore the value.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) b->setChecked(c.value != 0);
    }
    if (all || c.passwordChar != s.passwordChar || c.locked != s.locked) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setEchoMode(c.passwordChar ? QLineEdit::Password : QLineEdit::Normal);
            e->setReadOnly(c.locked);
        }
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setReadOnly(c.locked);
    }
    if (all || c.isDefault != s.isDefault) {
        if (auto* b = qobject_cast<QPushButton*>(w)) b->setDefault(c.isDefault);
    }
    if (all || c.toolTip != s.toolTip) w->setToolTip(ToQt(c.toolTip));
    if (all || c.enabled != s.enabled) w->setEnabled(c.enabled);
    if (all || c.bold != s.bold) {
        QFont f = w->font();
        f.setBold(c.bold);
        w->setFont(f);
    }
    if (all || c.foreColor != s.foreColor || c.backColor != s.backColor) applyColours();
    if (all || c.left != s.left || c.top != s.top || c.width != s.width || c.height != s.height) applyGeometry();
    if (all || c.visible != s.visible) w->setVisible(c.visible);
    // The selection is clamped to the text. For example, with text "abc", start 1 and length 5
    // select 2 characters, and start 5 puts the cursor at 3.
    if (auto* e = qobject_cast<QLineEdit*>(w);
        e && (all || c.text != s.text || c.selStart != s.selStart || c.selLength != s.selLength)) {
        const int length = static_cast<int>(e->text().size());
        const int start = std::clamp(c.selStart, 0, length);
        if (c.selLength > 0)
            e->setSelection(start, std::min(c.selLength, length - start));
        else
            e->setCursorPosition(start);
    }
    // Worked out before shown_ takes the model's state, since the comparison needs the old value.
    const bool focusPending = c.hasFocus && !s.hasFocus;
    s = c;
    // The focus goes over once the window shows; its GotFocus may change the model again, which
    // the next refresh shows.
    if (focusPending && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
    else if (focusPending)
        s.hasFocus = false;
    updating_ = false;
}

}  // namespace fw::app
