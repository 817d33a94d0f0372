#pragma once
// The flight recorder: while monitoring runs, every flight is written as a timeline (see
// timeline.h) with its files, one folder per flight under the program folder's "logbook":
// the flight file each tick read (when it changed), the plan files when they change, the time of
// each tick, the pilot's clicks and answers, services going down and up, the settings at Start,
// and "seen" lines with what the program showed (for the logbook). Files are gzip-compressed.
//
// The recorder sees the program through decorators of its services (RecordingServices) and the
// App's observers; the front end tells it of the pilot's clicks.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "record/timeline.h"
#include "shell/app.h"

namespace fw::record {

inline constexpr const char* kLogbookFolder = "logbook";

// The services by their timeline names ("server", "map", "weather", "timedist", "boxoffice") and
// base addresses; ServiceOf gives the one whose base is the longest prefix of url ("" for none).
std::vector<std::pair<std::string, std::string>> ServiceBases(const Config& cfg);
std::string ServiceOf(const Config& cfg, const std::string& url);
inline constexpr std::int64_t kDefaultLogbookMB = 200;

class Recorder {
public:
    // logbookFolder: the host folder of the flights. The size limit is read from the settings
    // store ("Logbook"/"MaxMB", megabytes, 200 when unset) at each Start.
    Recorder(App& app, std::string logbookFolder);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The pilot clicked a control ("cmdStart", "optFltType(1)"), or picked item `item` of a list
    // (item >= 0); act runs the click's handlers.
    void user(const std::string& controlKey, int item, const std::function<void()>& act);

    // What the decorators see.
    void flightRead(const std::optional<std::string>& bytes);
    void planRead(const std::string& path, const std::optional<std::string>& bytes);
    void answered(const std::string& answer);
    void fetched(const std::string& service, const std::string& url, bool reportAccepted, bool empty);

    // The settings store as it would be saved now, as INI text (set by RecordingServices).
    std::function<std::string()> settingsIni;

    App& app() { return app_; }
    bool recording() const { return open_; }
    // The folder of the flight being recorded, else of the last one; empty before any.
    const std::string& flightFolder() const { return folder_; }
    const std::string& logbookFolder() const { return logbook_; }
    // Removes the oldest flights until the logbook holds at most maxBytes (the current one stays).
    static void Prune(const std::string& logbookFolder, std::int64_t maxBytes, const std::string& keep);

private:
    struct Line {
        Event event;
        std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes (written gzip-compressed)
    };
    void beginAction(const std::string& kind, const std::string& arg);
    void endAction();
    void state(Line line);  // flight, plans, down, up: before the action when at its start, else after
    void writeLine(Line line);
    void startFlight(const Line& start);
    void finishFlight();
    void seenTick();

    App& app_;
    std::string logbook_;
    std::string folder_;
    bool open_ = false;
    int depth_ = 0;
    std::optional<Line> action_;
    std::vector<Line> before_, after_;
    std::optional<std::string> lastFlight_;
    bool flightKnown_ = false;
    std::map<std::string, std::string> plans_;                     // name (lower case) -> bytes, as last recorded
    std::map<std::string, std::optional<std::string>> planPaths_;  // logic path (lower case) -> as last read
    bool plansKnown_ = false;
    std::map<std::string, bool> down_;
    int fileCount_ = 0;
    int planCount_ = 0;
    std::FILE* timeline_ = nullptr;
};

// Decorators of the services the recorder watches. Build them on the real services, give them to
// the App, then attach the recorder once the App exists.
class RecordingServices {
public:
    explicit RecordingServices(const platform::Services& inner, const Config& cfg);
    ~RecordingServices();
    platform::Services services();
    void attach(Recorder* recorder);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fw::record
