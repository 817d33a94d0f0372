#pragma once
// The windows of the running program: one FormView per form of the App. The model says when a
// form changed (its revision); nothing polls. In yields only the forms the model touched are
// shown again; after every user action and handler every form is compared, control by control,
// and only what differs is redrawn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form_view.h"
#include "shell/app.h"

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
    FormView* form(const std::string& name) const;
    FormView& main() const { return *forms_.front(); }
    QWidget* widget(const std::string& form, const std::string& control, int index = -1) const;

    // Closing the main window runs this once (the shut-down sequence), then the program quits.
    std::function<void()> onMainClose;
    bool mainClosed() const { return mainClosed_; }

private:
    void closeMain(QCloseEvent* e);
    void showMainIcon();
    void closeOther(Form& f, QCloseEvent* e);

    App& app_;
    std::vector<std::unique_ptr<FormView>> forms_;
    void show(bool onlyWhenTouched);
    bool refreshing_ = false;
    bool again_ = false;  // the model changed while it was being shown
    bool mainClosing_ = false;
    bool mainClosed_ = false;
    std::string mainIcon_;
};

}  // namespace fw::app
