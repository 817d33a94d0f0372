/*
 * Fills the identity's airline and flight number by searching with the aircraft's title.
 */
#include "monitor/identify.h"

#include "simdata/aircraft.h"

namespace fw::monitor {

void IdentifyAircraftStep(App& app, const std::string& title) {
    simdata::FindAirlineAndFlightNumber(app, title, app.identity.airline, app.identity.flightNumber);
}

}  // namespace fw::monitor
