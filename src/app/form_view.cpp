/*
 * Builds and maintains a Qt window for one model Form. The constructor decides between design
 * places and flow layout, then creates the menu entries and one ControlView per control. refresh
 * adds controls appended to the model since the last build, hides views on tab pages not shown,
 * refreshes each view and then lets applyWindow copy the caption, size, place, stay-on-top flag
 * and show state. User moves and state changes are written back to the model; applying_ keeps the
 * changes made by applyWindow itself from being written back.
 */
#include "app/form_view.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace fw::app {
namespace {

// Model sizes and places are in twips; for example, a form width of 6300 becomes 420 pixels.
constexpr int kTwipsPerPixel = 15;
using T = ControlType;

bool Placed(const Control& c) {
    // A control whose width and height are both zero counts as having no place.
    return c.width > 0 || c.height > 0;
}

}  // namespace

FormView::FormView(Form& form, std::function<void()> afterEvent)
    : QWidget(nullptr, Qt::Window), form_(form), afterEvent_(std::move(afterEvent)) {
    setObjectName(QString::fromStdString(form.name()));
    // The design places were made for an 8-point system font, about 11 pixels high.
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    canvas_ = new QWidget(this);
    layout->addWidget(canvas_);
    flow_ = true;
    // A single placed non-menu control is enough to switch the whole form to design places.
    for (const auto& c : form.controls())
        if (c->type != T::Menu && Placed(*c)) flow_ = false;
    buildMenus();
    addControls();
    refresh();
}

void FormView::buildMenus() {
    std::vector<Control*> top;
    std::map<std::string, std::vector<Control*>> children;
    for (const auto& c : form_.controls()) {
        if (c->type != T::Menu) continue;
        // Menus whose container is the form go on the bar; the others are grouped under the menu
        // named by their container.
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
        // A top-level menu with no items becomes a plain action on the bar.
        if (it == children.end()) {
            action = menuBar_->addAction(QString());
        } else {
            QMenu* menu = menuBar_->addMenu(QString());
            action = menu->menuAction();
            for (Control* item : it->second) {
                // A "-" item becomes a separator and gets no ControlView, so it never appears in
                // views_.
                if (item->text == "-") {
                    menu->addSeparator();
                    continue;
                }
                QAction* a = menu->addAction(QString());
                views_.push_back(std::make_unique<ControlView>(form_, *item, a, afterEvent_));
            }
        }
        // The parent menu's view is added after its items' views.
        views_.push_back(std::make_unique<ControlView>(form_, *m, action, afterEvent_));
    }
}

void FormView::addControls() {
    const auto& controls = form_.controls();
    // built_ persists between calls, so later calls build only the controls appended since the
    // last one.
    for (; built_ < controls.size(); ++built_) {
        Control& c = *controls[built_];
        if (c.type == T::Menu) continue;
        // A control inside a placed frame goes into the frame's widget and moves with it.
        QWidget* parent = canvas_;
        QPoint origin;
        if (c.container != form_.name()) {
            // Only frames already in views_ are found, so a frame must come before its children in
            // model order; if several views match, the last one wins. Without a placed frame, the
            // control goes on the canvas at origin (0, 0).
            for (const auto& v : views_) {
                const Control& f = v->control();
                if (f.type == T::Frame && f.name == c.container && v->widget() && Placed(f)) {
                    parent = v->widget();
                    origin = QPoint(f.left, f.top);
                }
            }
        }
        views_.push_back(std::make_unique<ControlView>(form_, c, parent, origin, afterEvent_));
    }
    if (flow_) layoutFlow();
}

// A window whose controls have no places: one column, top to bottom, in the model's order. Below
// a tab strip, the groups of controls (their containers, in order) go on its pages one by one,
// the last page taking the rest; only the chosen page shows.
void FormView::layoutFlow() {
    // The column is at least 420 - 16 = 404 pixels wide, even when the interior is narrower.
    const int width = std::max(interior().width(), 420) - 16;
    int y = 8, pageTop = 0, bottom = 0, lastPage = -1;
    std::vector<std::string> groups;
    tabs_ = nullptr;
    pages_.assign(views_.size(), -1);
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const auto& v = views_[i];
        const Control& c = v->control();
        if (!v->widget()) continue;
        // Only controls after the first tab strip are paged, and only those whose container is not
        // a control of the form. For example, groups A, B and C below a two-page strip go on page
        // 0, page 1 and page 1.
        if (tabs_ && c.container != form_.name() && !form_.has(c.container)) {
            auto it = std::find(groups.begin(), groups.end(), c.container);
            if (it == groups.end()) it = groups.insert(groups.end(), c.container);
            const int pageCount = std::max<int>(1, static_cast<int>(tabs_->control().items.size()));
            const int page = std::min<int>(static_cast<int>(it - groups.begin()), pageCount - 1);
            // Every page restarts at pageTop, so the pages share the same area below the strip.
            if (page != lastPage) y = pageTop;  // every page starts below the strip
            lastPage = page;
            pages_[i] = page;
        }
        int w = width, h = 0;
        switch (c.type) {
            case T::Label:
                // Allows 7 pixels per character and 16 per line, with a minimum of 18. For
                // example, 100 characters at width 404 give 700 / 404 = 1, plus 1, so 2 lines and
                // 32 pixels.
                h = std::max(18, (static_cast<int>(c.text.size()) * 7 / width + 1) * 16);
                break;
            case T::TextBox:
                h = 110;
                break;
            case T::Button:
                w = 140, h = 26;
                break;
            case T::CheckBox:
            case T::OptionButton:
                h = 20;
                break;
            case T::ComboBox:
                h = 24;
                break;
            case T::ListBox:
                h = 100;
                break;
            case T::Frame:
                h = 22;
                break;
            case T::TabStrip:
                h = 28;
                break;
            case T::Browser:
                w = 420, h = 357;
                break;
            default:
                break;  // pictures without a place stay empty
        }
        v->setFlowRect(QRect(8, y, w, h));
        // A zero-height item is given a rectangle but takes no vertical space.
        if (h > 0) y += h + 4;
        bottom = std::max(bottom, y);
        // Only the first tab strip pages the controls; pageTop is the y just below it.
        if (c.type == T::TabStrip && !tabs_) {
            tabs_ = v.get();
            pageTop = y;
        }
    }
    flowHeight_ = bottom + 4;
}

QSize FormView::interior() const {
    // The scale size wins when both dimensions are positive; otherwise twips are converted, with a
    // floor of 100 by 60 pixels.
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
    // Nothing is redone when the revision is unchanged and no controls were added since the last
    // show.
    if (onlyWhenTouched && shownOnce_ && form_.revision() == shownRevision_ && built_ == form_.controls().size())
        return;
    shownOnce_ = true;
    shownRevision_ = form_.revision();
    if (built_ < form_.controls().size()) addControls();
    if (tabs_) {
        // The strip's listIndex is the page shown; a view with page -1 is never hidden by the
        // view.
        const int page = tabs_->control().listIndex;
        for (std::size_t i = 0; i < views_.size() && i < pages_.size(); ++i)
            views_[i]->setHiddenByView(pages_[i] >= 0 && pages_[i] != page);
    }
    for (const auto& v : views_) v->refresh();
    applyWindow();
}

void FormView::applyWindow() {
    applying_ = true;
    // The first call applies every property; later calls apply only the ones that changed.
    const bool all = fresh_;
    fresh_ = false;
    if (all || form_.caption != caption_) {
        caption_ = form_.caption;
        setWindowTitle(ToQt(caption_));
    }
    QSize size = interior();
    if (flow_) size.setHeight(std::max(size.height(), flowHeight_));
    if (all || size != size_) {
        size_ = size;
        canvas_->setFixedSize(size);
    }
    if (all || form_.left != left_ || form_.top != top_) {
        left_ = form_.left, top_ = form_.top;
        // A window never placed by the program is left where the desktop puts it.
        if (!all || left_ != 0 || top_ != 0) move(left_ / kTwipsPerPixel, top_ / kTwipsPerPixel);
    }
    if (all || form_.topmost != topmost_) {
        topmost_ = form_.topmost;
        if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topmost_) {
            setWindowFlag(Qt::WindowStaysOnTopHint, topmost_);
            // Forcing visible_ to false makes the next block show the window again.
            visible_ = false;  // a change of flags hides the window
        }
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

void FormView::closeEvent(QCloseEvent* e) {
    // Without an onClose handler the close is accepted.
    if (onClose)
        onClose(e);
    else
        e->accept();
}

// The user moved the window: the model keeps its place in twips, as the settings store it.
void FormView::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Moves made while applying or while the window is hidden are not stored. left_ and top_ are
    // updated too, so the next applyWindow does not move the window back.
    if (applying_ || !isVisible()) return;
    form_.left = left_ = x() * kTwipsPerPixel;
    form_.top = top_ = y() * kTwipsPerPixel;
}

void FormView::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Only state changes made by the user reach the model; those made by applyWindow are skipped
    // through applying_.
    if (e->type() != QEvent::WindowStateChange || applying_) return;
    const WindowState s = isMinimized()   ? WindowState::Minimized
                          : isMaximized() ? WindowState::Maximized
                                          : WindowState::Normal;
    form_.windowState = state_ = s;
    form_.touch();
}

}  // namespace fw::app
