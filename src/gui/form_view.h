#pragma once
// One window of the model: its widgets, its menu bar, its caption, place, size and state. The
// whole layout is drawn at one scale (layout_scale.h); Return and Escape press the buttons the
// model names as default and cancel buttons.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/controls.h"
#include "gui/control_view.h"

class QMenuBar;

namespace fw::app {

class FormView : public QWidget {
public:
    FormView(Form& form, std::function<void()> afterEvent);
    Form& form() const { return form_; }
    // Shows the model's state (widgets, then the window itself); new controls get widgets. With
    // onlyWhenTouched, a form whose revision has not moved since it was last shown is left alone.
    void refresh(bool onlyWhenTouched = false);
    ControlView* find(const std::string& name, int index = -1) const;
    QWidget* widgetOf(const std::string& name, int index = -1) const;
    // The factor the window's layout is drawn at.
    double layoutScale() const { return scale_; }
    // Runs when the user (or the program) closes the window; it decides whether it closes.
    std::function<void(QCloseEvent*)> onClose;
    // Runs once, when the window first paints.
    std::function<void()> onFirstPaint;
    // A change of parent or window flags hides a widget: the model's visibility is shown again.
    void showAgainAfterReparent();
    // The menu bar of a window that has menus, else null.
    QMenuBar* menuBar() const { return menuBar_; }
    // A window the program never placed opens centred on the screen (a frameless splash).
    bool centreWhenUnplaced = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void addControls();
    void buildMenus();
    QWidget* parentOf(const Control& c, QPoint& origin) const;
    double captionScale() const;
    QSize interior() const;
    void applyWindow();
    void takeOuterSize();
    bool pressButton(bool cancel);

    Form& form_;
    std::function<void()> afterEvent_;
    QWidget* canvas_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<std::unique_ptr<ControlView>> views_;
    std::size_t built_ = 0;  // controls of the model that have a widget
    double scale_ = 1.0;
    int borderWidthTwips_ = 0, borderHeightTwips_ = 0;  // the window's frame, as designed
    bool applying_ = false;
    std::uint64_t shownRevision_ = 0;
    bool shownOnce_ = false;
    bool fresh_ = true;
    // The window state last shown.
    std::string caption_;
    bool visible_ = false, topmost_ = false;
    WindowState state_ = WindowState::Normal;
    int left_ = 0, top_ = 0;
    QSize size_;
};

}  // namespace fw::app
