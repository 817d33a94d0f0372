#include "info/info.h"

#include <memory>
#include <vector>

#include "info/map.h"
#include "info/movies.h"

namespace fw::info {

namespace {

// The map window as designed: a closed window comes back with these values, not the last ones.
struct MapDesign {
    std::vector<Control> controls;
    int left = 0, top = 0, width = 0, height = 0, scaleWidth = 0, scaleHeight = 0;
};

MapDesign TakeDesign(const Form& m) {
    MapDesign d;
    for (const auto& c : m.controls()) d.controls.push_back(*c);
    d.left = m.left, d.top = m.top, d.width = m.width, d.height = m.height;
    d.scaleWidth = m.scaleWidth, d.scaleHeight = m.scaleHeight;
    return d;
}

// The controls keep their identity (the window's widgets hold them); only their values go back.
void RestoreDesign(Form& m, const MapDesign& d) {
    for (const Control& design : d.controls)
        if (Control* c = m.find(design.name, design.index)) *c = design;
    m.left = d.left, m.top = d.top, m.width = d.width, m.height = d.height;
    m.scaleWidth = d.scaleWidth, m.scaleHeight = d.scaleHeight;
    m.topmost = false;
    m.windowState = WindowState::Normal;
    m.touch();
}

// Handlers run with their errors passed over, so that a fault in one never ends the program.
void On(App& app, Form& form, const Control& control, const std::string& event, void (*handler)(App&)) {
    form.on(control, event, [&app, handler](int) { Step(app, [&] { handler(app); }); });
}

}  // namespace

void WireInfo(App& app) {
    Form& m = app.frmMap;
    auto design = std::make_shared<const MapDesign>(TakeDesign(m));
    m.on(app.mapWindow.optZoom, "Click", [&app](int index) { Step(app, [&] { optZoom_Click(app, index); }); });
    On(app, m, app.mapWindow.optMapAuto, "Click", optMapAuto_Click);
    On(app, m, app.mapWindow.optManual, "Click", optManual_Click);
    On(app, m, app.mapWindow.optMovie, "Click", optMovie_Click);
    On(app, m, app.mapWindow.chkMapOnTop, "Click", chkMapOnTop_Click);
    m.on("Form_Unload", [&app, design](int) {
        Step(app, [&] { frmMap_Form_Unload(app); });
        RestoreDesign(app.frmMap, *design);
        Step(app, [&] { PlaceBesideMainWindow(app); });
    });
    On(app, app.frmFlightwire, app.mainWindow.chkMap, "Click", chkMap_Click);
    On(app, app.frmFlightwire, app.mainWindow.picMovie, "DblClick", picMovie_DblClick);
}

}  // namespace fw::info
