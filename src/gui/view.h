#pragma once
// The windows of the running program: one FormView per form of the App. The model says when a
// form changed (its revision); nothing polls. In yields only the forms the model touched are
// shown again; after every user action and handler every form is compared, control by control,
// and only what differs is redrawn. A window's widgets are built when it is first needed: the
// splash at once, the main and map windows once the splash has been on screen, the others once
// the main window has, or any of them earlier when the model shows it or a caller asks for it.
#include <QIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "gui/form_view.h"

namespace fw::app {

class View {
public:
    // attachBrowser receives the holder widget of every browser control (the map's view goes in).
    View(App& app, std::function<void(const Control&, QWidget* holder)> attachBrowser = {});
    ~View();
    // Shows every change of the model; cheap when nothing changed.
    void refresh();
    // Shows the forms whose revision moved since they were last shown; nothing else is looked at.
    void refreshChanged();
    // The window of that form, built if it was not yet.
    FormView* form(const std::string& name);
    FormView& main();
    QWidget* widget(const std::string& form, const std::string& control, int index = -1);
    // The window of that form if it has been built, else null (nothing is built).
    FormView* built(const std::string& name) const;
    // Runs once the window of that form is built (at once if it is).
    void whenBuilt(const std::string& name, std::function<void(FormView&)> then);
    // The main window's icon as the model has it (normal or greyed).
    QIcon mainIcon() const;

    // Runs once the main window has painted and the windows that wait for it are built.
    std::function<void()> onMainShown;
    // Closing the main window runs this once (the shut-down sequence), then the program quits.
    std::function<void()> onMainClose;
    bool mainClosed() const { return mainClosed_; }

private:
    void closeMain(QCloseEvent* e);
    void showMainIcon();
    std::string mainIconName() const;
    void closeOther(Form& f, QCloseEvent* e);

    struct Window {
        Form* form;
        int stage;  // 0 at once, 1 after the first window was on screen, 2 after the main window was
        std::unique_ptr<FormView> view;
        std::vector<std::function<void(FormView&)>> whenBuilt;
    };
    FormView& build(Window& w);
    Window* find(const std::string& name);
    void buildDue();

    App& app_;
    std::function<void(const Control&, QWidget* holder)> attachBrowser_;
    std::vector<Window> forms_;
    int stageShown_ = 0;  // 1 once a window was on screen at the end of a pass, 2 once the main window was
    void show(bool onlyWhenTouched);
    bool refreshing_ = false;
    bool again_ = false;  // the model changed while it was being shown
    bool mainClosing_ = false;
    bool mainClosed_ = false;
    std::string mainIcon_;
};

}  // namespace fw::app
