/*
 * Builds an App over the platform doubles for window tests, with members declared in the order
 * they must be built: the doubles p and shell first, then the Services bundle that refers to them,
 * then the App over it, and f as a reference into the App. The constructor wires the cabin and
 * then the windows, ticks the sounds box and places the click file so Clicks can count click
 * sounds, and applies the 370 by 289 start-up size. Monitoring fakes a running or stopped session
 * through the start, stop and options controls.
 */
#pragma once
// An App on the test doubles with the chrome and the cabin panel wired, laid out as start-up
// leaves it, and a shell whose tray and program starts can be refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cabin/signs.h"
#include "test_platform.h"
#include "window_logic/chrome.h"
#include "window_logic/layout.h"

namespace fw::window_logic::test {

struct ChromeShell : fw::test::FakeShell {
    bool refuseTray = false;
    bool runOk = true;
    // The base handles the add first; clearing tray afterwards leaves the icon reported absent, as
    // a refusing shell would.
    void trayAdd(const std::string& tip, std::function<void(const std::string&)> cb) override {
        FakeShell::trayAdd(tip, std::move(cb));
        if (refuseTray) tray = false;
    }
    // Records the program and returns runOk without starting anything.
    bool run(const std::string& program) override {
        ran.push_back(program);
        return runOk;
    }
};

struct ChromeTest : ::testing::Test {
    fw::test::TestPlatform p;
    ChromeShell shell;
    // The argument order must match the Services constructor; p.time fills two adjacent slots.
    platform::Services svc{p.webPages,  p.downloads,     p.interfaceSounds, p.ambientSounds, p.browser, p.settings,
                           p.registry,  p.files,         p.dialogs,         p.time,          p.time,    p.random,
                           p.tickTimer, p.intervalTimer, p.instance,        p.process,       shell,     p.windows};
    App app{svc, fw::test::TestConfig()};
    Form& f = app.frmFlightwire;

    ChromeTest() {
        cabin::WireCabin(app);
        WireWindows(app);
        app.layout.mainWindowLoaded = true;
        app.mainWindow.chkSounds.value = 1;
        p.files.put("C:\\FLW\\click.wav", "RIFF");
        // As start-up leaves the layout.
        app.layout.pilotInfoLeftTwips = static_cast<std::int16_t>(app.mainWindow.framePilotInfo.left);
        app.layout.startStopLeftTwips = static_cast<std::int16_t>(app.mainWindow.frameStartStop.left);
        app.layout.currentDataLeftTwips = static_cast<std::int16_t>(app.mainWindow.frameCurrData.left);
        app.layout.widthTwips = 370;
        app.layout.heightTwips = 289;
        Size(app, 370, 289);
    }
    int Clicks() const {
        int n = 0;
        for (const auto& s : p.interfaceSounds.played) n += s.file == "C:\\FLW\\click.wav";
        return n;
    }
    void Monitoring(bool on) {
        app.mainWindow.cmdStart.enabled = app.mainWindow.cmdStart2.enabled = !on;
        app.mainWindow.cmdStop.enabled = app.mainWindow.cmdStop2.enabled = on;
        app.mainWindow.frameOptions.visible = !on;
    }
};

}  // namespace fw::window_logic::test
