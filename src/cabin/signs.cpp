#include "cabin/signs.h"

namespace fw::cabin {

// Not built yet: the sign toggles without chime or pictures.
void picSeatbelts2_Click(App& app) {
    Control& sign = app.ctl("picSeatbelts2");
    sign.tag = sign.tag == "ON" ? "OFF" : "ON";
    app.ctl("picSeatbelts").tag = sign.tag;
    app.frmFlightwire.touch();
}

}  // namespace fw::cabin
