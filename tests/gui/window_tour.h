#pragma once
// Every window and layout of the program as a pilot meets them, on the real windows and the real
// logic, with doubles for the network, files and sounds: the splash during start-up, the
// question to install the save module, the main window idle and monitoring in both layouts,
// the settings window's three pages, About, the map (first shown and reloaded) and every box a
// monitored flight asks. Message and input boxes are the real ones: each is looked at, then
// answered with Return, as the pilot who accepts the default would. The GUI test checks every
// scene; the screenshot tool photographs them.
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/view.h"
#include "platform/qt/qt_browser.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_shell.h"
#include "test_platform.h"

namespace fw::gui {

// A scene: its name (a file name) and the window to look at.
using Visit = std::function<void(const std::string& scene, QWidget& window)>;

// Yields and sleeps of virtual time; while live (a modal window waits) they serve window events.
class TourLoop : public platform::EventLoop {
public:
    explicit TourLoop(test::VirtualTime& time) : time_(time) {}
    void yield() override;
    void sleepMs(int ms) override;
    bool live = false;
    std::function<void()> onYield;

private:
    test::VirtualTime& time_;
};

// The real boxes; each one is visited, then Return answers it (an input box gets its text typed
// first when one is queued).
class TourDialogs : public platform::Dialogs {
public:
    TourDialogs();
    platform::Answer message(const std::string& text, platform::Buttons buttons, platform::Icon icon,
                             const std::string& title, platform::DefaultButton defaultButton) override;
    std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    Visit visit;
    std::deque<std::string> typed;
    // The title of every box and what Return answered.
    std::vector<std::pair<std::string, platform::Answer>> answered;
    platform::QtDialogs qt;

private:
    void answerWithReturn(const std::string& title);
};

class Tour {
public:
    Tour();
    ~Tour();
    // Walks through every scene in order, visiting each window as it shows.
    void run(const Visit& visit);

    test::TestPlatform p;
    TourLoop loop{p.time};
    TourDialogs dialogs;
    platform::QtShell shell;
    platform::QtWindowManager windows;
    // The map's real browser view, used where FLW_TOUR_MAP_BASE names a map service (the screenshot
    // tool's stand-in server); elsewhere the map shows in the test double.
    const std::string mapBase;
    platform::QtBrowserView mapView;
    platform::Services svc;
    App app;
    std::unique_ptr<app::View> view;
    bool aboutClosedByReturn = false;

private:
    void prepare();
    void show(const Visit& visit, const std::string& scene, const std::string& form);
    void startUp(const Visit& visit);
    void settingsPages(const Visit& visit);
    void about(const Visit& visit);
    void monitoring(const Visit& visit);
    void map(const Visit& visit);
};

// A box's scene name from its title: "box-" and the title's letters and digits, dashes between.
std::string BoxScene(const std::string& title);

}  // namespace fw::gui
