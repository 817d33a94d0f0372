#pragma once
// The cabin: the flight's phase as the cabin announcements follow it, the seat-belt signs, and the
// ambient hums on the ground and in the air. The monitor's phase and in-flight steps write it.
#include <cstdint>

namespace fw {

struct Cabin {
    std::int16_t flightPhase = 0;        // the phase the cabin follows (monitor/phase); 0 before the first
    std::int32_t cruiseAltitudeFt = 0;   // the cleared altitude when cruise was first reached; 0 until then
    std::int16_t lastInflightSound = 0;  // the announcement played last (1..10), each once per phase
    std::int16_t signsPhase = 0;         // the phase the seat-belt and smoking signs were set for
    // Hums: ticks spent stopped, slow or fast on the ground, and the level of the hum played last in
    // each band (a band restarts after 40 ticks); the airborne hums play once per band.
    std::int16_t stoppedHumTicks = 0, stoppedHumLevel = 0;
    std::int16_t slowHumTicks = 0, slowHumLevel = 0;
    std::int16_t fastHumTicks = 0, fastHumLevel = 0;
    std::int16_t airHum = 0;   // 10 or 20: the cruise hum of that area played
    std::int16_t hurtHum = 0;  // 10: the fast low approach hum played
};

}  // namespace fw
