/*
 * Sets the main window's interior size fields and places the main window in the system's topmost
 * band.
 */
#include "ui/layout.h"

namespace fw::ui {

void Size(App& app, int width, int height) {
    app.frmFlightwire.scaleWidth = width;
    app.frmFlightwire.scaleHeight = height;
}

void AlwaysOnTop(App& app) {
    app.frmFlightwire.topmost = true;
    app.svc.windows.setTopmost(app.frmFlightwire.name(), true);
}

}  // namespace fw::ui
