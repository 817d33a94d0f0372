#pragma once
// The desktop shell (default browser, other programs, the tray icon) and window management.
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/shell.h"

namespace fw::platform {

class QtShell : public Shell {
public:
    QtShell();
    ~QtShell() override;
    void openUrl(const std::string& url) override;
    bool run(const std::string& program) override;
    // The icon is the main window's current one (greyed while no new data arrives).
    void trayAdd(const std::string& tip, std::function<void(const std::string& event)> callback) override;
    void traySetTip(const std::string& tip) override;
    void trayRemove() override;
    // False when the desktop has no notification area: the icon could not be added.
    bool trayVisible() const override;
    bool trayAvailable() const override;
    // The icon's menu (its items call the model).
    void setTrayMenu(QMenu* menu);
    // The folder programs and addresses are opened from.
    std::string workingFolder;
    // Runs after every tray event has reached the model (the view shows what it changed).
    std::function<void()> afterEvent;
    // The icon the tray shows: the main window's current one.
    std::function<QIcon()> icon;

private:
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::function<void(const std::string&)> callback_;
    QMenu* menu_ = nullptr;
};

class QtWindowManager : public WindowManager {
public:
    // Widgets by form name (frmFlightwire, frmMap...), given by the view.
    std::function<QWidget*(const std::string& form)> widgetOf;
    void setTopmost(const std::string& form, bool on) override;
    // On X11 through xdotool, when it is installed; elsewhere false.
    bool sendKeyToWindow(const std::string& title, char key) override;
    int screenWidthTwips() const override;
    int screenHeightTwips() const override;
};

}  // namespace fw::platform
