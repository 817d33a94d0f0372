#pragma once
// Start-up figures for the bench: with FLW_STARTUP_REPORT naming a file, the moments (steady clock,
// nanoseconds) at which each watched window first paints are appended to it, one "name ns" line each,
// and with the main window's line the number of widgets and the milliseconds slept on purpose so far;
// a moment later "widgets_built" tells the widgets of every window built by then.
// Without the variable nothing is installed.
#include <functional>
#include <string>
#include <vector>

namespace fw::app {

// mainWindow is the object name of the last window of start-up; sleptMs tells the deliberate waits.
void InstallStartupProbe(std::vector<std::string> windows, std::string mainWindow,
                         std::function<long long()> sleptMs = {});

}  // namespace fw::app
