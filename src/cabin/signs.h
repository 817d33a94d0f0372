#pragma once
#include "shell/app.h"

namespace fw::cabin {

// The seat-belt sign switch: toggles the sign (tag "ON"/"OFF") with its chime.
void picSeatbelts2_Click(App& app);

}  // namespace fw::cabin
