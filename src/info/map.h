#pragma once
// The map window: the public web map at the last reported position, its viewing choices and zoom,
// the trailer view, and its place and options remembered when it closes.
#include <string>

#include "core/app.h"
#include "core/settings_store.h"

namespace fw::info {

// The map page's address at the current position, without the zoom key.
std::string MapAddress(App& app);

// Map window handlers.
void optZoom_Click(App& app, int index);
void optMapAuto_Click(App& app);
void optManual_Click(App& app);
void optMovie_Click(App& app);
void chkMapOnTop_Click(App& app);
void AlwaysOnTopMap(App& app);
void RemoveFromOnTopMap(App& app);
// The values the map window stores when it closes: its place and options.
void MapWindowValues(App& app, const settings::StoreValue& store);
// The map window's closing steps: its place and options into the settings store, layout.mapClosed set.
void frmMap_Form_Unload(App& app);

// Main window: the map wanted or not.
void chkMap_Click(App& app);

// The map window's designed place: beside the main window (at its right, else at its left, else
// below it), never over it.
void PlaceBesideMainWindow(App& app);

// Closes the map window when it is loaded; its closing steps run.
void UnloadMapWindow(App& app);

}  // namespace fw::info
