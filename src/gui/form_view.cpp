#include "gui/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <utility>

#include "gui/layout_scale.h"
#include "gui/pictures.h"
#include "platform/qt/topmost.h"

namespace fw::app {
namespace {

constexpr int kTwipsPerPixel = 15;
using T = ControlType;

bool Placed(const Control& c) {
    return c.width > 0 || c.height > 0;
}

}  // namespace

FormView::FormView(Form& form, std::function<void()> afterEvent)
    : QWidget(nullptr, Qt::Window), form_(form), afterEvent_(std::move(afterEvent)) {
    setObjectName(QString::fromStdString(form.name()));
    setWindowIcon(PictureIcon(kProgramIcon));
    if (form.scaleWidth > 0 && form.scaleHeight > 0) {
        borderWidthTwips_ = std::max(0, form.width - form.scaleWidth * kTwipsPerPixel);
        borderHeightTwips_ = std::max(0, form.height - form.scaleHeight * kTwipsPerPixel);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    canvas_ = new QWidget(this);
    layout->addWidget(canvas_);
    buildMenus();
    addControls();
    for (const auto& v : views_) v->refresh();  // the captions, measured below
    // The system font, whatever its size; the layout grows with it, and further where one of the
    // window's own captions in that font needs it.
    scale_ = std::max(LayoutScale(font()), captionScale());
    setProperty("layoutScale", scale_);
    for (const auto& v : views_) v->setScale(scale_);
    refresh();
}

// The smallest scale at which every caption the window is built with shows whole: options, check
// boxes, buttons, frame titles and the fixed texts of labels (at design size the widgets measure
// their texts in the font in use).
double FormView::captionScale() const {
    double scale = 1.0;
    for (const auto& v : views_) {
        const Control& c = v->control();
        QWidget* w = v->widget();
        if (!w || !c.visible || c.width <= 0 || c.text.empty()) continue;
        const QFontMetricsF fm(w->font());
        double needed = 0;
        switch (c.type) {
            case T::CheckBox:
            case T::OptionButton:
                needed = w->sizeHint().width();
                break;
            case T::Button:
                // As the style sizes a push button: its margin once, its frame on both sides.
                needed = fm.horizontalAdvance(ToQt(c.text).remove('&')) +
                         style()->pixelMetric(QStyle::PM_ButtonMargin) +
                         2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
                break;
            case T::Frame:
                needed = fm.horizontalAdvance(ToQt(c.text)) + 16;
                break;
            case T::Label: {
                // Wrapped text needs room both ways: the least scale at which it fits.
                double s = scale;
                const QString text = ToQt(c.text);
                while (s < 4.0) {
                    const QRectF room(0, 0, c.width * s, c.height * s);
                    const QRectF used = fm.boundingRect(room, Qt::TextWordWrap, text);
                    if (used.width() <= room.width() && used.height() <= room.height()) break;
                    s += 0.02;
                }
                scale = std::max(scale, s);
                continue;
            }
            default:
                continue;
        }
        scale = std::max(scale, needed / c.width);
    }
    return scale;
}

void FormView::buildMenus() {
    std::vector<Control*> top;
    std::map<std::string, std::vector<Control*>> children;
    for (const auto& c : form_.controls()) {
        if (c->type != T::Menu) continue;
        if (c->container == form_.name())
            top.push_back(c.get());
        else
            children[c->container].push_back(c.get());
    }
    if (top.empty()) return;
    menuBar_ = new QMenuBar(this);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
    for (Control* m : top) {
        QAction* action;
        auto it = children.find(m->name);
        if (it == children.end()) {
            action = menuBar_->addAction(QString());
        } else {
            QMenu* menu = menuBar_->addMenu(QString());
            action = menu->menuAction();
            for (Control* item : it->second) {
                if (item->text == "-") {
                    menu->addSeparator();
                    continue;
                }
                QAction* a = menu->addAction(QString());
                views_.push_back(std::make_unique<ControlView>(form_, *item, a, afterEvent_));
            }
        }
        views_.push_back(std::make_unique<ControlView>(form_, *m, action, afterEvent_));
    }
}

// A control inside a placed frame goes into the frame's widget and moves with it; a frame inside
// a tab strip goes on the strip's page of the same order (one frame a page).
QWidget* FormView::parentOf(const Control& c, QPoint& origin) const {
    if (c.container == form_.name()) return canvas_;
    int framesBefore = 0;
    for (const auto& other : form_.controls()) {
        if (other.get() == &c) break;
        if (other->type == T::Frame && other->container == c.container) ++framesBefore;
    }
    for (const auto& v : views_) {
        const Control& f = v->control();
        if (f.name != c.container || !v->widget() || !Placed(f)) continue;
        if (f.type == T::Frame) {
            origin = QPoint(f.left, f.top);
            return v->widget();
        }
        if (f.type == T::TabStrip) {
            if (QWidget* page = v->page(framesBefore)) {
                origin = QPoint(f.left, f.top + kTabPageTopPx);
                return page;
            }
        }
    }
    return canvas_;
}

void FormView::addControls() {
    const auto& controls = form_.controls();
    for (; built_ < controls.size(); ++built_) {
        Control& c = *controls[built_];
        if (c.type == T::Menu) continue;
        QPoint origin;
        QWidget* parent = parentOf(c, origin);
        views_.push_back(std::make_unique<ControlView>(form_, c, parent, origin, afterEvent_));
        views_.back()->setScale(scale_);
    }
}

QSize FormView::interior() const {
    if (form_.scaleWidth > 0 && form_.scaleHeight > 0) return {form_.scaleWidth, form_.scaleHeight};
    return {std::max(form_.width / kTwipsPerPixel, 100), std::max(form_.height / kTwipsPerPixel, 60)};
}

ControlView* FormView::find(const std::string& name, int index) const {
    for (const auto& v : views_)
        if (v->control().name == name && v->control().index == index) return v.get();
    return nullptr;
}

QWidget* FormView::widgetOf(const std::string& name, int index) const {
    ControlView* v = find(name, index);
    return v ? v->widget() : nullptr;
}

void FormView::refresh(bool onlyWhenTouched) {
    if (onlyWhenTouched && shownOnce_ && form_.revision() == shownRevision_ && built_ == form_.controls().size())
        return;
    shownOnce_ = true;
    shownRevision_ = form_.revision();
    if (built_ < form_.controls().size()) addControls();
    for (const auto& v : views_) v->refresh();
    applyWindow();
}

// The model's outer size is the window's real one (twips), so that what the program computes from
// it (centring, the stored place on closing) holds for the window as drawn. Its interior stays in
// design pixels.
void FormView::takeOuterSize() {
    const QSize inner = size();
    const QRect frame = frameGeometry();
    const bool framed = isVisible() && frame.size() != inner;
    const int borderWidth = framed ? (frame.width() - inner.width()) * kTwipsPerPixel : borderWidthTwips_;
    const int borderHeight = framed ? (frame.height() - inner.height()) * kTwipsPerPixel : borderHeightTwips_;
    const QSize outer = sizeHint();
    form_.width = outer.width() * kTwipsPerPixel + borderWidth;
    form_.height = outer.height() * kTwipsPerPixel + borderHeight;
}

void FormView::applyWindow() {
    applying_ = true;
    const bool all = fresh_;
    fresh_ = false;
    if (all || form_.caption != caption_) {
        caption_ = form_.caption;
        setWindowTitle(ToQt(caption_));
    }
    const QSize size = interior();
    if (all || size != size_) {
        size_ = size;
        canvas_->setFixedSize(Scaled(size.width(), scale_), Scaled(size.height(), scale_));
        layout()->activate();
    }
    takeOuterSize();
    if (all || form_.left != left_ || form_.top != top_) {
        left_ = form_.left, top_ = form_.top;
        // A window never placed by the program is left where the desktop puts it, or centred.
        if (!all || left_ != 0 || top_ != 0) {
            move(left_ / kTwipsPerPixel, top_ / kTwipsPerPixel);
        } else if (centreWhenUnplaced) {
            if (const QScreen* s = screen()) move(s->geometry().center() - QPoint(width() / 2, height() / 2));
        }
    }
    if (all || form_.topmost != topmost_) {
        topmost_ = form_.topmost;
        platform::SetStaysOnTop(*this, topmost_);
    }
    if (all || form_.visible != visible_ || form_.windowState != state_) {
        visible_ = form_.visible;
        state_ = form_.windowState;
        if (!visible_)
            hide();
        else if (state_ == WindowState::Minimized)
            showMinimized();
        else if (state_ == WindowState::Maximized)
            showMaximized();
        else
            showNormal();
    }
    applying_ = false;
}

void FormView::showAgainAfterReparent() {
    visible_ = false;
    applyWindow();
}

bool FormView::pressButton(bool cancel) {
    for (const auto& v : views_) {
        const Control& c = v->control();
        if (c.type != T::Button || !(cancel ? c.isCancel : c.isDefault)) continue;
        if (!c.visible || !c.enabled || !v->widget() || !v->widget()->isVisible()) continue;
        form_.click(c.name, c.index);
        if (afterEvent_) afterEvent_();
        return true;
    }
    return false;
}

void FormView::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if ((enter && e->modifiers() == Qt::NoModifier && pressButton(false)) ||
        (e->key() == Qt::Key_Escape && pressButton(true)))
        return;
    QWidget::keyPressEvent(e);
}

void FormView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (onFirstPaint) std::exchange(onFirstPaint, {})();
}

void FormView::closeEvent(QCloseEvent* e) {
    if (onClose)
        onClose(e);
    else
        e->accept();
}

// The user moved the window: the model keeps its place in twips, as the settings store it.
void FormView::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (applying_ || !isVisible()) return;
    form_.left = left_ = x() * kTwipsPerPixel;
    form_.top = top_ = y() * kTwipsPerPixel;
}

void FormView::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || applying_) return;
    const WindowState s = isMinimized()   ? WindowState::Minimized
                          : isMaximized() ? WindowState::Maximized
                                          : WindowState::Normal;
    form_.windowState = state_ = s;
    form_.touch();
}

}  // namespace fw::app
