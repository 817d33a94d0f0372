#pragma once
// One widget per control of the model, kept in step with it: the widget shows the control's
// text, tool tip, visibility, state, value, colours, font and place, and the user's actions on it
// go back to the model (clicks, edits, selections, focus). A handful of control types, one class.
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

#include "common/controls.h"

namespace fw::app {

class ControlView : public QObject {
public:
    // afterEvent runs after every user action has reached the model (the view refreshes).
    ControlView(Form& form, Control& control, QWidget* parent, QPoint origin, std::function<void()> afterEvent);
    // A menu entry instead of a widget.
    ControlView(Form& form, Control& control, QAction* action, std::function<void()> afterEvent);

    Control& control() const { return c_; }
    QWidget* widget() const { return widget_; }
    QAction* action() const { return action_; }
    // The window's layout scale: places and sizes are the model's times this factor.
    void setScale(double scale) {
        if (scale != scale_) scale_ = scale, viewChanged_ = true;
    }
    // A tab strip's page (a frame on it goes in), or nullptr.
    QWidget* page(int index) const;
    // Shows the model's state; only what changed since the last call touches the widget.
    void refresh();
    // How many refreshes found something to show (the widget was touched).
    int updates() const { return updates_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create(QWidget* parent);
    void connectSignals();
    void applyGeometry();
    void applyColours();
    void userDid(const std::function<void()>& change);
    void takeSelection(QLineEdit* e);

    Form& form_;
    Control& c_;
    QPointer<QWidget> widget_;
    QPointer<QAction> action_;
    QPoint origin_;  // the container's design position: children move with their frame
    double scale_ = 1.0;
    std::function<void()> afterEvent_;
    Control shown_;      // the state the widget shows
    bool fresh_ = true;  // nothing shown yet
    bool updating_ = false;
    bool viewChanged_ = false;
    int updates_ = 0;
};

// The design height of a tab strip's tabs: its pages start this far below its top.
inline constexpr int kTabPageTopPx = 24;

// &HBBGGRR as a widget colour.
QColor ToQColor(Colour c);
QString ToQt(const std::string& cp1252);

}  // namespace fw::app
