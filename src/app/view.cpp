#include "app/view.h"

#include <QApplication>
#include <QCloseEvent>

#include "app/pictures.h"

namespace fw::app {

View::View(App& app, std::function<void(const Control&, QWidget*)> attachBrowser) : app_(app) {
    // The program's icon for every window, message boxes included.
    QApplication::setWindowIcon(PictureIcon(kProgramIcon));
    auto after = [this] { refresh(); };
    for (Form* f : {&app.frmFlightwire, &app.frmSplash, &app.frmAbout, &app.frmMap, &app.frmSettings}) {
        auto v = std::make_unique<FormView>(*f, after);
        if (f == &app.frmFlightwire)
            v->onClose = [this](QCloseEvent* e) { closeMain(e); };
        else
            v->onClose = [this, f](QCloseEvent* e) { closeOther(*f, e); };
        if (attachBrowser) {
            for (const auto& c : f->controls())
                if (c->type == ControlType::Browser)
                    if (QWidget* holder = v->widgetOf(c->name, c->index)) attachBrowser(*c, holder);
        }
        forms_.push_back(std::move(v));
    }
    FormView& main = *forms_.front();
    // The about window is a modal child of the main window: the main window takes no input while
    // it shows, and it stays above it (also while the main window keeps on top).
    if (FormView* about = form(app.frmAbout.name())) {
        about->setParent(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
        about->setWindowModality(Qt::ApplicationModal);
    }
    // The splash has no frame; start-up places it in the middle of the screen.
    if (FormView* splash = form(app.frmSplash.name()))
        splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    showMainIcon();
}

// The main window's icon is the model's (normal or greyed, as the tray shows it).
void View::showMainIcon() {
    const std::string& icon = app_.pw.strMainIcon.empty() ? std::string(kProgramIcon) : app_.pw.strMainIcon;
    if (icon == mainIcon_) return;
    mainIcon_ = icon;
    forms_.front()->setWindowIcon(PictureIcon(icon));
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
        for (const auto& f : forms_) f->refresh(onlyWhenTouched);
        showMainIcon();
        if (!again_) break;
    }
    refreshing_ = false;
}

FormView* View::form(const std::string& name) const {
    for (const auto& f : forms_)
        if (f->form().name() == name) return f.get();
    return nullptr;
}

QWidget* View::widget(const std::string& form, const std::string& control, int index) const {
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
    for (const auto& f : forms_) f->hide();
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
