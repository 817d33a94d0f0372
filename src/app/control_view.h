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
    // Where the control goes when the model gives it no place (windows laid out by flow).
    void setFlowRect(QRect r) { flow_ = r; }
    // Hidden by the window whatever the model says (a control on a tab page not showing).
    void setHiddenByView(bool hidden) {
        if (hidden != hiddenByView_) hiddenByView_ = hidden, viewChanged_ = true;
    }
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
    QRect flow_;
    std::function<void()> afterEvent_;
    Control shown_;      // the state the widget shows
    bool fresh_ = true;  // nothing shown yet
    bool updating_ = false;
    bool hiddenByView_ = false;
    bool viewChanged_ = false;
    int updates_ = 0;
};

// &HBBGGRR as a widget colour.
QColor ToQColor(Colour c);
QString ToQt(const std::string& cp1252);

}  // namespace fw::app
