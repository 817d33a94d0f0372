#pragma once
// The main window's two layouts (full and compact), the size of a window's interior, the colours
// of the flight-data lines, and the topmost band.
#include "core/app.h"

namespace fw::window_logic {

// The flight-data panel's height, pixels, in either layout.
inline constexpr int kCurrDataHeight = 152;
// A flight-data line's tag holds its colour as text; the monitoring cycle re-applies it.
inline constexpr const char* kDataLineWhite = "&HFFFFFF";

// Gives a window an interior of sWidth x sHeight pixels; its border (outer size less interior)
// stays as it is.
void Size(App& app, Form& sForm, int sWidth, int sHeight);
// The same for the main window.
void Size(App& app, int width, int height);

// The arrow button: full layout ("Left") to compact ("Right") and back.
void cmdResizeForm_Click(App& app);
// Turns data line Index green when it is white, and white in any other colour (red included).
void lblFD_switch_Click(App& app, int Index);

// Puts the main window into the topmost band, only while chkKeepOnTop is checked.
void AlwaysOnTop(App& app);
// Takes the main window out of the topmost band.
void RemoveFromOnTop(App& app);

}  // namespace fw::window_logic
