#pragma once
// One window of the model: its widgets, its menu bar, its caption, place, size and state.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/control_view.h"
#include "common/controls.h"

class QMenuBar;

namespace fw::app {

class FormView : public QWidget {
public:
    FormView(Form& form, std::function<void()> afterEvent);
    Form& form() const { return form_; }
    // Shows the model's state (widgets, then the window itself); new controls get widgets.
    void refresh();
    ControlView* find(const std::string& name, int index = -1) const;
    QWidget* widgetOf(const std::string& name, int index = -1) const;
    // Runs when the user (or the program) closes the window; it decides whether it closes.
    std::function<void(QCloseEvent*)> onClose;
    // The menu bar of a window that has menus, else null.
    QMenuBar* menuBar() const { return menuBar_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void addControls();
    void buildMenus();
    void layoutFlow();
    QSize interior() const;
    void applyWindow();

    Form& form_;
    std::function<void()> afterEvent_;
    QWidget* canvas_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<std::unique_ptr<ControlView>> views_;
    // Windows laid out by flow: the tab strip, and the page of each control (-1: every page).
    ControlView* tabs_ = nullptr;
    std::vector<int> pages_;
    std::size_t built_ = 0;  // controls of the model that have a widget
    bool flow_ = false;      // no control of the window has a place: laid out top to bottom
    int flowHeight_ = 0;
    bool applying_ = false;
    bool fresh_ = true;
    // The window state last shown.
    std::string caption_;
    bool visible_ = false, topmost_ = false;
    WindowState state_ = WindowState::Normal;
    int left_ = 0, top_ = 0;
    QSize size_;
};

}  // namespace fw::app
