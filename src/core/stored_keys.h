#pragma once
// Every key the program keeps in the per-user settings store, in one table. The section and key
// texts are what the stored file holds: they stay exactly as they are, whatever the members that
// hold the values are called. Reads and writes name a key from this table, never a text.
#include <string>

#include "common/text.h"

namespace fw::settings {

struct StoredKey {
    std::string section;
    std::string key;
    // "Section/Key", the name under which a key that could not be read is remembered.
    std::string name() const { return section + "/" + key; }
};

namespace keys {

// The main window's place, and the map window's.
inline const StoredKey kScreenLeft{"Screen", "Left"};
inline const StoredKey kScreenTop{"Screen", "Top"};
inline const StoredKey kScreenMapLeft{"Screen", "Map-Left"};
inline const StoredKey kScreenMapTop{"Screen", "Map-Top"};

// The pilot's credentials as typed in, and the pilot number the server gave.
inline const StoredKey kPilotUserName{"Pilot", "USERNAME"};
inline const StoredKey kPilotPassword{"Pilot", "PSWRD"};
inline const StoredKey kPilotNumber{"Pilot", "PILNO"};

// The main window's and the map window's options.
inline const StoredKey kFlightType{"Options", "optFltType"};
inline const StoredKey kLastUrl{"Options", "strLastURL"};
inline const StoredKey kKeepOnTop{"Options", "KeepOnTop"};
inline const StoredKey kSounds{"Options", "Sounds"};
inline const StoredKey kInflightSounds{"Options", "Sounds-Inflight"};
inline const StoredKey kMap{"Options", "Map"};
inline const StoredKey kMapMethod{"Options", "MapAutoMan"};
inline const StoredKey kMapZoom{"Options", "MapZoom"};
inline const StoredKey kMapOnTop{"Options", "MapOnTop"};
inline const StoredKey kSimulatorFolder{"Options", "FS2002Path"};

// What the last flight left: the movie shown, the airports, the ground time used.
inline const StoredKey kMinutesSinceMovie{"Last", "MinsAgoMovie"};
inline const StoredKey kMovieTitle{"Last", "MovieTitle"};
inline const StoredKey kMovieIdNumber{"Last", "MovieIDNumber"};
inline const StoredKey kMovieTrailerUrl{"Last", "MovieTrailerURL"};
inline const StoredKey kLastDeparture{"Last", "Orig"};
inline const StoredKey kLastDestination{"Last", "Dest"};
inline const StoredKey kGroundSecondsUsed{"OnGround", "Used"};

// The settings window's section.
inline const std::string kSettingsSection = "Settings";
inline const StoredKey kSeatbeltSign{kSettingsSection, "Seatbelt"};
inline const StoredKey kSpecialAtc{kSettingsSection, "SpecialATC"};
// The in-flight sound and special programme switches, numbered by their check box's index.
inline StoredKey InflightSound(int index) {
    return {kSettingsSection, "InfltSnd-" + text::Str(index)};
}
inline StoredKey SpecialProgram(int index) {
    return {kSettingsSection, "SpecialProg" + text::Str(index)};
}

// The logbook's size limit in megabytes.
inline const StoredKey kLogbookMaxMB{"Logbook", "MaxMB"};

}  // namespace keys
}  // namespace fw::settings
