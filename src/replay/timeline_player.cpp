/*
 * Implements the platform pieces that the timeline drives. TimelineFiles serves the flight file
 * from its flight field and plan files from plansFolder, and passes every other path to the host
 * files. Before each look at a flight or plan file it calls beforeLook, so timeline events due now
 * can change those fields first. TimelineHttp passes fetches to an inner client unless the
 * address's service is down. It logs each report with its verdict and counts refusals in a row
 * against maxRetries.
 */
#include "replay/timeline_player.h"

#include <filesystem>

#include "account/downloads.h"
#include "common/text.h"
#include "monitor/sending.h"
#include "record/gz.h"
#include "record/recorder.h"

namespace fw::replay {

namespace fs = std::filesystem;

bool TimelineFiles::IsFlightFile(const std::string& path) {
    return record::IsFlightFilePath(path);
}

bool TimelineFiles::IsPlanFile(const std::string& path) {
    return record::IsPlanFilePath(path);
}

std::optional<std::string> TimelineFiles::plan(const std::string& path) const {
    // Only the file name is matched, without case, against the folder's entries, and a copy with
    // ".gz" added also matches; e.g. a path ending in KJFK.pln matches kjfk.pln or kjfk.pln.gz.
    const auto slash = path.find_last_of("\\/");
    const std::string name = text::LCase(slash == std::string::npos ? path : path.substr(slash + 1));
    // A missing or unreadable folder ends the loop through ec and gives no plan.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(plansFolder, ec)) {
        const std::string file = text::LCase(e.path().filename().string());
        if (file == name || file == name + ".gz") return record::ReadFileBytes(e.path().string());
    }
    return std::nullopt;
}

bool TimelineFiles::timelines(const std::string& path) const {
    // A plan is looked for in the FS2002 folder until the timeline names a plan folder: the line that
    // names one may be due now.
    const bool look = IsFlightFile(path) || IsPlanFile(path);
    // beforeLook is called even while plansFolder is empty, so a due line naming a plan folder
    // applies before the test below.
    if (look && beforeLook) beforeLook();
    // A plan path goes to the host files until a plan folder has been named.
    return IsFlightFile(path) || (!plansFolder.empty() && IsPlanFile(path));
}

std::optional<std::string> TimelineFiles::readAll(const std::string& path) const {
    if (!timelines(path)) return HostFiles::readAll(path);
    // An empty flight field means the flight file is absent.
    if (IsFlightFile(path)) return flight;
    return plan(path);
}

bool TimelineFiles::readInto(const std::string& path, std::string& bytes) const {
    if (!timelines(path)) return HostFiles::readInto(path, bytes);
    return readTimelined(path, bytes);
}

bool TimelineFiles::readTimelined(const std::string& path, std::string& bytes) const {
    auto b = IsFlightFile(path) ? flight : plan(path);
    if (!b) return false;
    bytes = std::move(*b);
    return true;
}

bool TimelineFiles::readIntoStamped(const std::string& path, std::string& bytes,
                                    std::optional<platform::FileStamp>& stamp) const {
    if (!timelines(path)) return HostFiles::readIntoStamped(path, bytes, stamp);
    stamp.reset();
    return readTimelined(path, bytes);
}

bool TimelineFiles::fetchedAtStartUp(const std::string& path) const {
    const std::string& folder = pilotsProgramFolder;
    // The path must start with the folder followed by a backslash; e.g. with folder C:\FW,
    // C:\FW\x.wav passes and C:\FWX\x.wav does not.
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '\\')
        return false;
    const std::string name = text::LCase(path.substr(folder.size() + 1));
    const bool sound = name.ends_with(".wav") || name.ends_with(".mp3") || name.ends_with(".aif");
    if (!sound) return false;  // the save module's pair is the pilot's to copy, not assumed
    // Only a sound named in the account's required-file list counts, compared without case.
    for (const auto& file : account::RequiredFiles())
        if (text::LCase(file) == name) return true;
    return false;
}

bool TimelineFiles::exists(const std::string& path) const {
    // A missing host file still exists if the program would have fetched it at start-up.
    if (!timelines(path)) return HostFiles::exists(path) || fetchedAtStartUp(path);
    if (IsFlightFile(path)) return flight.has_value();
    return plan(path).has_value();
}

std::optional<std::int64_t> TimelineFiles::length(const std::string& path) const {
    if (timelines(path)) {
        const auto bytes = IsFlightFile(path) ? flight : plan(path);
        if (!bytes) return std::nullopt;
        return static_cast<std::int64_t>(bytes->size());
    }
    return HostFiles::length(path);
}

TimelineHttp::TimelineHttp(platform::HttpClient& inner, Facts& out, const Config& cfg)
    : inner_(inner), out_(out), cfg_(cfg) {}

bool TimelineHttp::setDown(const std::string& service, bool down) {
    bool known = false;
    // Only names that ServiceBases lists for this configuration can be taken down or brought back.
    for (const auto& base : record::ServiceBases(cfg_)) known = known || base.first == service;
    if (!known) return false;
    if (down)
        down_.insert(service);
    else
        down_.erase(service);
    return true;
}

std::string TimelineHttp::serviceOf(const std::string& url) const {
    return record::ServiceOf(cfg_, url);
}

std::string TimelineHttp::fetch(const std::string& url) {
    // beforeLook runs first, so a service going down at this moment already affects this fetch.
    if (beforeLook) beforeLook();
    const bool isDown = down_.count(serviceOf(url)) != 0;
    // A fetch from a downed service never reaches the inner client and gives empty text.
    std::string body = isDown ? std::string{} : inner_.fetch(url);
    // Only addresses containing /applet/dr.asp, in any case, are counted as reports.
    if (text::Contains(text::LCase(url), "/applet/dr.asp")) {
        const bool ok = text::Contains(body, monitor::kReportAccepted);
        // An empty body is "no answer"; other text without the accepted marker is a refusal.
        const char* verdict = ok ? "accepted" : body.empty() ? "no answer" : "refused";
        out_.add("SENT",
                 {{"tick", std::to_string(tickNumber ? tickNumber() : 0)}, {"verdict", verdict}, {"address", url}});
        // An acceptance resets the count, and "no answer" counts as a refusal; e.g. with
        // maxRetries 5, the sixth failure in a row and each one after it tell onRefusals.
        refusals_ = ok ? 0 : refusals_ + 1;
        if (refusals_ > maxRetries && onRefusals)
            onRefusals("the server refused a report " + std::to_string(refusals_) + " times in a row (--max-retries " +
                       std::to_string(maxRetries) + ")");
    }
    return body;
}

}  // namespace fw::replay
