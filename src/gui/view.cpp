#include "gui/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "gui/pictures.h"

namespace fw::app {

View::View(App& app, std::function<void(const Control&, QWidget*)> attachBrowser)
    : app_(app), attachBrowser_(std::move(attachBrowser)) {
    // The program's icon for every window, message boxes included.
    QApplication::setWindowIcon(PictureIcon(kProgramIcon));
    forms_.push_back({&app.frmFlightwire, 1, nullptr, {}});
    forms_.push_back({&app.frmSplash, 0, nullptr, {}});
    forms_.push_back({&app.frmAbout, 2, nullptr, {}});
    forms_.push_back({&app.frmMap, 1, nullptr, {}});
    forms_.push_back({&app.frmSettings, 2, nullptr, {}});
    // The splash is measured before its first showing centres it.
    buildDue();
}

// The model's size of a window is the drawn one once its widgets exist: a window is built before
// the program places it (the main and map windows while the splash shows, the about and settings
// windows before the pilot can open them).
FormView& View::build(Window& w) {
    if (w.view) return *w.view;
    Form& f = *w.form;
    // The about window is a modal child of the main window: the main window takes no input while
    // it shows, and it stays above it (also while the main window keeps on top).
    FormView* parent = &f == &app_.frmAbout ? &main() : nullptr;
    View* self = this;
    auto v = std::make_unique<FormView>(f, [self] { self->refresh(); });
    if (&f == &app_.frmFlightwire)
        v->onClose = [self](QCloseEvent* e) { self->closeMain(e); };
    else
        v->onClose = [self, &f](QCloseEvent* e) { self->closeOther(f, e); };
    if (attachBrowser_) {
        for (const auto& c : f.controls())
            if (c->type == ControlType::Browser)
                if (QWidget* holder = v->widgetOf(c->name, c->index)) attachBrowser_(*c, holder);
    }
    if (parent) {
        v->setParent(parent, Qt::Dialog | Qt::WindowStaysOnTopHint);
        v->setWindowModality(Qt::ApplicationModal);
        v->showAgainAfterReparent();
    }
    // The splash has no frame; start-up places it in the middle of the screen.
    if (&f == &app_.frmSplash) {
        v->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        v->showAgainAfterReparent();
    }
    w.view = std::move(v);
    if (&f == &app_.frmFlightwire) {
        mainIcon_.clear();
        showMainIcon();
        // Once the main window has painted, the windows that wait for it are built.
        FormView* main = w.view.get();
        main->onFirstPaint = [self, main] {
            QTimer::singleShot(0, main, [self] {
                self->stageShown_ = 2;
                self->refresh();
                if (self->onMainShown) std::exchange(self->onMainShown, {})();
            });
        };
    }
    for (auto& then : std::exchange(w.whenBuilt, {})) then(*w.view);
    return *w.view;
}

// Built in one pass: the windows the model shows, and those whose turn came in an earlier pass.
void View::buildDue() {
    for (auto& w : forms_)
        if (!w.view && (w.form->visible || w.stage <= stageShown_)) build(w);
}

View::Window* View::find(const std::string& name) {
    for (auto& w : forms_)
        if (w.form->name() == name) return &w;
    return nullptr;
}

FormView& View::main() {
    return build(forms_.front());
}

FormView* View::built(const std::string& name) const {
    for (const auto& w : forms_)
        if (w.form->name() == name) return w.view.get();
    return nullptr;
}

void View::whenBuilt(const std::string& name, std::function<void(FormView&)> then) {
    Window* w = find(name);
    if (!w) return;
    if (w->view)
        then(*w->view);
    else
        w->whenBuilt.push_back(std::move(then));
}

std::string View::mainIconName() const {
    return app_.layout.mainIcon.empty() ? std::string(kProgramIcon) : app_.layout.mainIcon;
}

QIcon View::mainIcon() const {
    return PictureIcon(mainIconName());
}

// The main window's icon is the model's (normal or greyed, as the tray shows it).
void View::showMainIcon() {
    FormView* main = forms_.front().view.get();
    if (!main) return;
    const std::string icon = mainIconName();
    if (icon == mainIcon_) return;
    mainIcon_ = icon;
    main->setWindowIcon(PictureIcon(icon));
}

// The about window is the main window's child: it goes first.
View::~View() {
    while (!forms_.empty()) forms_.pop_back();
}

void View::refresh() {
    show(false);
}

void View::refreshChanged() {
    show(true);
}

void View::show(bool onlyWhenTouched) {
    if (refreshing_) {
        again_ = true;
        return;
    }
    refreshing_ = true;
    // A handler that ran while the widgets changed (a focus event) may have changed the model.
    for (int round = 0; round < 3; ++round) {
        again_ = false;
        buildDue();
        for (const auto& w : forms_)
            if (w.view) w.view->refresh(onlyWhenTouched);
        showMainIcon();
        if (!again_) break;
    }
    refreshing_ = false;
    // The next windows' turn comes in a later pass, once these had their chance to paint.
    for (const auto& w : forms_) {
        if (!w.view || !w.view->isVisible()) continue;
        stageShown_ = std::max(stageShown_, w.form == &app_.frmFlightwire ? 2 : 1);
    }
}

FormView* View::form(const std::string& name) {
    Window* w = find(name);
    return w ? &build(*w) : nullptr;
}

QWidget* View::widget(const std::string& form, const std::string& control, int index) {
    FormView* f = this->form(form);
    return f ? f->widgetOf(control, index) : nullptr;
}

// The main window closes through the shut-down sequence, once, however the close was asked for.
void View::closeMain(QCloseEvent* e) {
    e->accept();
    if (mainClosing_) return;
    mainClosing_ = true;
    if (onMainClose) onMainClose();
    mainClosed_ = true;
    for (const auto& w : forms_)
        if (w.view) w.view->hide();
    QApplication::quit();
}

// Another window closed by the user is unloaded: its own closing steps run and it hides.
void View::closeOther(Form& f, QCloseEvent* e) {
    e->ignore();
    if (!f.loaded && !f.visible) return;
    Step(app_, [&] { f.fire("Form", "Unload"); });
    f.visible = false;
    f.loaded = false;
    f.touch();
    refresh();
}

}  // namespace fw::app
