#pragma once
// The flight recorder: while monitoring runs, every flight is written as a timeline (see
// timeline.h) with its files, one folder per flight under the program folder's "logbook":
// the flight file each tick read (when it changed), the plan files when they change, the time of
// each tick, the pilot's clicks and answers, services going down and up, the settings at Start,
// settings changed during the flight, and "seen" lines with what the program showed (for the
// logbook).
//
// The tick pays only for noticing a change and for handing the lines to the recorder's writer thread
// (a swap under a lock), without waking it. The flight file comes as the buffer the files service read
// it into (common/shared_bytes.h): the recorder holds a reference, copies nothing and, as the service
// hands the same bytes back as the same buffer and marks other bytes as differing, compares nothing.
// It makes no text and, once warmed, allocates nothing: the writer looks twice a second while a
// flight is recorded and appends them to the flight's open files (the flight files to one pack, see
// pack.h), uncompressed, flushed to the system at once, so a crash of the program loses at most the
// last half second. A finished flight is compressed on another thread; one a crash left raw is
// compressed at the next Start.
//
// The recorder sees the program through decorators of its services (RecordingServices) and the
// App's observers; the front end tells it of the pilot's clicks.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/shared_bytes.h"
#include "core/app.h"
#include "platform/platform.h"
#include "record/timeline.h"
#include "record/worker.h"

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
    void flightRead(const std::optional<SharedBytes>& bytes);          // nothing: the file could not be read
    void planRead(const std::string& path, const std::string* bytes);  // likewise
    // The settings store was written (not while the settings are captured).
    void settingsChanged();
    void answered(const std::string& answer);
    // The program waited ms milliseconds (a sleep of its event loop).
    void waited(int ms);
    void fetched(const std::string& service, const std::string& url, bool reportAccepted, bool empty);

    // The settings store as it would be saved now, as INI text (set by RecordingServices).
    std::function<std::string()> settingsIni;

    App& app() { return app_; }
    bool recording() const { return open_; }
    // The folder of the flight being recorded, else of the last one; empty before any.
    const std::string& flightFolder() const { return folder_; }
    const std::string& logbookFolder() const { return logbook_; }
    // Returns once everything recorded so far is in the flight's files.
    void flushToDisk();
    // Returns once the flights handed to the compressor are compressed.
    void finishCompressing();
    // Removes the oldest flights until the logbook holds at most maxBytes (the current one stays).
    static void Prune(const std::string& logbookFolder, std::int64_t maxBytes, const std::string& keep);

private:
    // What the program showed at the end of a tick; its "seen" line's text is made by the writer.
    struct TickFigures {
        std::string lat, lon;
        std::int64_t alt = 0, gs = 0, phase = 0, valid = 0, ground = 0, reports = 0;
        std::string orig, dest, type;
        std::string text() const;
    };
    // One line of the timeline as the tick's thread leaves it; the writer makes its text. Slots are
    // assigned again rather than made anew, so their strings keep their storage.
    struct Line {
        Event event;
        const char* argPrefix = nullptr;    // written before the argument ("report accepted ")
        std::optional<SharedBytes> flight;  // a flight file: the argument is its slice of the pack
        std::uint64_t packOffset = 0;
        bool seenTick = false;  // the argument is the figures' text
        TickFigures figures;
        std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes
    };
    // Lines kept in place, their storage used again: the first `count` are in use.
    struct Lines {
        std::vector<Line> items;
        std::size_t count = 0;
        Line& add();
        Line& addFrom(Line& from);
        void clear() { count = 0; }
    };
    // What the writer thread appends next: the text first (the header), the pack bytes and files,
    // then the lines.
    struct Batch {
        std::string text;
        Lines lines;
        bool empty() const { return text.empty() && lines.count == 0; }
    };
    struct Disk;
    void beginAction(const char* kind, const std::string& arg);
    void endAction();
    // flight, plans, down, up: during an action, after its line at the action's time plus its waits
    Line& state(DateTime at);
    Line* stateLine(const char* kind);  // nullptr: nothing to record now
    void writeLine(Line& line);         // into the batch (the line's flight buffer goes with it)
    void handOver();                    // the batch to the writer thread
    void writeMail();                   // on the writer's thread
    void settingsLine();
    void startFlight(const Line& start);
    void finishFlight();
    void seenTick();
    void dropAfter();

    App& app_;
    std::string logbook_;
    std::string folder_;
    bool open_ = false;
    int depth_ = 0;
    bool inAction_ = false;
    Line action_;
    // How long the running action has waited as a replay waits: its sleeps, and the pilot's answers
    // (a box returns at the answer's time). The network's time is not in it.
    std::int64_t actionWaitedMs_ = 0;
    Lines after_;
    std::optional<SharedBytes> lastFlight_;  // nothing: unreadable
    bool flightKnown_ = false;
    std::uint64_t packSize_ = 0;
    Batch batch_;
    std::shared_ptr<Disk> disk_;
    std::optional<DateTime> settingsChangedAt_;
    int settingsCount_ = 0;
    std::map<std::string, std::string> plans_;                     // name (lower case) -> bytes, as last recorded
    std::map<std::string, std::optional<std::string>> planPaths_;  // logic path (lower case) -> as last read
    std::vector<std::pair<std::string, std::optional<std::string>>> planReads_;  // path as given -> as last read
    bool plansKnown_ = false;
    std::map<std::string, bool> down_;
    int planCount_ = 0;
    // The hand-over to the writer: the batch waiting for it, and whether a job to take it is posted.
    std::mutex mailMutex_;
    Batch mail_;
    bool mailPosted_ = false;
    Batch writing_;      // the writer's
    std::string text_;   // the writer's
    Worker compressor_;  // destroyed last: a compression still running stops, its flight stays raw
    Worker writer_;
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
