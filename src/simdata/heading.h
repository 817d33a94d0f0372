#pragma once
#include <string>

#include "core/app.h"

namespace fw::simdata {

// Builds the program-wide magnetic variation grid (app.hdgTable).
void LoadMagneticVariationGrid(App& app);
// The magnetic heading (1..360; 0 when a position text is empty) for a true heading at a position
// given as texts such as "N047.25.53.29" and "W122.18.32.00".
double MagneticHeading(App& app, const std::string& latitudeText, const std::string& longitudeText,
                       double trueHeadingDeg);

}  // namespace fw::simdata
