#pragma once
#include <functional>
#include <string>

namespace fw::platform {

// The desktop shell: the notification-area icon, the default browser, other programs.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openUrl(const std::string& url) = 0;
    virtual bool run(const std::string& program) = 0;
    // The tray icon: add (or replace) with a tip, change the tip, remove. The callback receives
    // the mouse event ("LeftUp", "LeftDoubleClick", "RightUp").
    virtual void trayAdd(const std::string& tip, std::function<void(const std::string& event)> callback) = 0;
    virtual void traySetTip(const std::string& tip) = 0;
    virtual void trayRemove() = 0;
    virtual bool trayVisible() const = 0;
    // False when the desktop has no notification area at all (no icon can ever show).
    virtual bool trayAvailable() const { return true; }
};

// Window management.
class WindowManager {
public:
    virtual ~WindowManager() = default;
    // Keeps a window of ours in (or out of) the topmost band; form is the window's model name.
    virtual void setTopmost(const std::string& form, bool on) = 0;
    // Brings the top-level window with this title to the front and sends it a key. False when no
    // such window was found or the platform cannot send keys.
    virtual bool sendKeyToWindow(const std::string& title, char key) = 0;
    // Screen size in twips and twips per pixel.
    virtual int screenWidthTwips() const = 0;
    virtual int screenHeightTwips() const = 0;
    virtual int twipsPerPixelX() const { return 15; }
    virtual int twipsPerPixelY() const { return 15; }
};

}  // namespace fw::platform
