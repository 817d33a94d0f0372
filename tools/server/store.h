#pragma once
// The stand-in server's data: the pilots with their open bids (seeded from a small text file) and
// the filed position reports (SQLite).
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace fw::standin {

struct Bid {
    std::string routeId;
    std::string expires;  // the text shown after the word "Expires"
};

struct Pilot {
    std::string user;
    std::string password;
    std::string number;  // the pilot number as the login page shows it
    std::vector<Bid> bids;
};

// Seed file: one pilot a line, "user name|password|pilot number|bids", bids as
// "route id=expiry" separated by ";" (the last "=" separates, so a route id may hold one);
// an expiry "+N" reads N days from the day the file is loaded. "#" starts a comment line.
class PilotRoster {
public:
    // Reads the seed file, writing the default one first when it is missing.
    static PilotRoster LoadOrSeed(const std::filesystem::path& seedFile, std::time_t now);
    static PilotRoster Parse(std::string_view seedText, std::time_t now);
    static std::string DefaultSeed();

    // User names without regard to case; passwords exactly.
    const Pilot* find(std::string_view user) const;
    const Pilot* check(std::string_view user, std::string_view password) const;
    // The credentials of a position report: the client turns every apostrophe of the report into a
    // full stop, so a pilot whose user name or password holds one is found by that form too.
    const Pilot* checkReported(std::string_view user, std::string_view password) const;
    const std::vector<Pilot>& pilots() const { return pilots_; }

private:
    std::vector<Pilot> pilots_;
};

// The keys of a position report, in the order the client sends them. "CD" (the ATC callsign) is
// left out by the client when there is none, so it is the one key a report may lack.
const std::vector<std::string>& ReportKeys();
inline constexpr std::string_view kOptionalReportKey = "CD";

struct Report {
    std::int64_t id = 0;
    std::int64_t receivedEpoch = 0;  // seconds since 1970, UTC
    std::string received;            // "yyyy-mm-dd hh:mm:ss" UTC
    std::string username;
    std::string pilotNumber;
    std::map<std::string, std::string> keys;  // AA..ED as filed
    std::string rawQuery;
    double validMinutesInWindow = 0;  // sum of "CC" over the pilot's reports in the asked window
    int reportsInWindow = 0;
};

// The outcome of filing a report.
struct Filing {
    std::int64_t id = 0;    // the report's row
    bool repeated = false;  // the same address was filed before: nothing new was filed
};

// Filed reports in the database file; safe to use from several threads.
class ReportStore {
public:
    explicit ReportStore(const std::filesystem::path& dbFile);
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // Files a report once. A client whose reply was lost sends the same address again, so an address
    // (raw query) that is already on file is not filed twice: its first filing is given back.
    Filing add(const Pilot& pilot, const std::map<std::string, std::string>& keys, const std::string& rawQuery,
               std::time_t received);
    // Each pilot's latest report received at or after `since`, the newest first.
    std::vector<Report> latestPerPilot(std::time_t since);
    std::int64_t count();

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

// "yyyy-mm-dd hh:mm:ss" of a UTC time.
std::string UtcText(std::time_t t);

}  // namespace fw::standin
