#include "site.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "common/text.h"

namespace fw::standin {

namespace {

// Wraps a body in a full HTML page with CRLF line ends; only the title is escaped, so body and
// head must already be finished markup.
std::string Page(const std::string& title, const std::string& body, const std::string& head = {}) {
    return "<html>\r\n<head><title>" + HtmlEscape(title) + "</title>" + head + "</head>\r\n<body>\r\n" + body +
           "</body>\r\n</html>\r\n";
}

// A missing key reads as an empty string, which callers then treat like an empty field.
std::string Get(const Query& q, const char* key) {
    const auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Trims and lowercases the value first: " ON " gives true and "No" gives false. Any other text
// returns false and leaves out unchanged, so a bad value never flips a switch.
bool FlagValue(const std::string& v, bool& out) {
    const std::string l = LowerAscii(text::Trim(v));
    if (l == "1" || l == "true" || l == "on" || l == "yes") {
        out = true;
    } else if (l == "0" || l == "false" || l == "off" || l == "no") {
        out = false;
    } else {
        return false;
    }
    return true;
}

// Same rule as the command line's numbers, but trimmed first: 1 to 6 digits, so " 30 " gives 30,
// while "-1" or "1e3" fail and out keeps its value.
bool CountValue(const std::string& v, int& out) {
    const std::string t = text::Trim(v);
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 6) return false;
    out = std::stoi(t);
    return true;
}

std::string ContentTypeFor(const std::string& name) {
    const std::string l = LowerAscii(name);
    // The extension runs from the last dot, lowercased: "Beep.WAV" gives ".wav". With no dot the
    // substring starts at the end and is empty, which falls through to application/octet-stream.
    const auto ext = l.substr(l.rfind('.') == std::string::npos ? l.size() : l.rfind('.'));
    if (ext == ".wav") return "audio/wav";
    if (ext == ".mp3") return "audio/mpeg";
    if (ext == ".aif" || ext == ".aiff") return "audio/aiff";
    if (ext == ".cfg" || ext == ".txt") return "text/plain";
    return "application/octet-stream";
}

// A name that can only mean a file directly in the downloads folder: no folder separator, no
// "." or "..", no drive or stream colon, and no control byte (an encoded NUL would cut the name
// short when the file is opened: "beep.wav%00.txt" must not serve beep.wav).
bool PlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes are compared unsigned, so bytes of 0x80 and above, as in UTF-8 names, are not
        // mistaken for control bytes.
        return b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':';
    });
}

// Reads the whole file as bytes with no line-end translation, so audio files go out unchanged.
std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The data folder with its downloads folder, made when missing.
std::filesystem::path PreparedDataDir(const std::filesystem::path& dir) {
    // create_directories also makes dir itself and throws if it cannot, so no Site is built over a
    // folder that could not be created.
    std::filesystem::create_directories(dir / "downloads");
    return dir;
}

std::string Cell(const std::string& v) {
    return "<td>" + HtmlEscape(v) + "</td>";
}

}  // namespace

// Opens the site's files in its data folder: the roster from pilots.txt, given the current time;
// the report store in flightwire.db; and requests.log in append mode, so a restart keeps earlier
// lines. The switches, send interval and version start from the options and change later only
// through controlPage or setFaults.
Site::Site(SiteOptions options)
    : dataDir_(PreparedDataDir(options.dataDir)),
      roster_(PilotRoster::LoadOrSeed(dataDir_ / "pilots.txt", std::time(nullptr))),
      store_(options.dataDir / "flightwire.db"),
      faults_(options.faults),
      sendIntervalMinutes_(options.sendIntervalMinutes),
      version_(options.version),
      log_(options.dataDir / "requests.log", std::ios::app | std::ios::binary) {}

// Returns a copy taken under the lock, so a request works with one consistent set of switches even
// if the control page changes them meanwhile.
Faults Site::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void Site::setFaults(const Faults& f) {
    std::lock_guard lock(mutex_);
    faults_ = f;
}

// The control page and everything below /control/ are always exempt, so the faults can always be
// switched off again. An empty scope covers every other page. Otherwise the lowercased scope must
// be a prefix of the lowercase path: scope "/APPLET" applies to "/applet/dr.asp" but not to
// "/board.json".
bool Site::faultsApply(const std::string& lowerPath, const Faults& f) const {
    if (lowerPath == "/control" || StartsWith(lowerPath, "/control/")) return false;
    return f.scope.empty() || StartsWith(lowerPath, LowerAscii(f.scope));
}

// Only one connection action is chosen, with drop first, then reset, then hang: with drop and hang
// both on, the connection is dropped. Delay, HTTP/1.0 and lost reply are passed on alongside
// whichever action was chosen. Outside the fault scope the decision is returned as constructed.
FrontDecision Site::decide(const RawRequest& raw) {
    const Faults f = faults();
    FrontDecision d;
    if (!faultsApply(LowerAscii(TargetPath(raw.target)), f)) return d;
    if (f.drop) {
        d.action = FaultAction::Drop;
    } else if (f.resetConnection) {
        d.action = FaultAction::Reset;
    } else if (f.hang) {
        d.action = FaultAction::Hang;
    }
    d.delaySeconds = f.delaySeconds;
    d.http10 = f.http10;
    d.loseReply = f.loseReply;
    return d;
}

// Appends one tab-separated line per request: UTC time, method, target and the status text the
// front layer passes. logMutex_ keeps lines whole across worker threads without waiting on the
// control page, and each line is flushed so the file is current while the server runs.
void Site::logRequest(const RawRequest& raw, const std::string& status) {
    std::lock_guard lock(logMutex_);
    // A tab inside the target would split its field.
    std::string target;
    // For example "/a<tab>b" is written as "/a%09b".
    for (char c : raw.target) target += c == '\t' ? std::string("%09") : std::string(1, c);
    log_ << UtcText(std::time(nullptr)) << '\t' << raw.method << '\t' << target << '\t' << status << '\n';
    log_.flush();
}

// Routes on the lowercase path, so any letter case the client uses matches, and returns nothing
// for an unknown path. Where a name is cut from the path (downloads, weather, trailers), the
// offsets found on the lowercase path are applied to req.path, so the name keeps its case.
std::optional<PageReply> Site::handle(const PageRequest& req) {
    const std::string& p = req.lowerPath;
    std::optional<PageReply> reply;

    if (p == "/control") {
        return controlPage(req);  // never bent by the faults
    } else if (p == "/operations/flightwire/main.asp") {
        reply = loginPage(req);
    } else if (p == "/admin/flw.asp") {
        reply = adminPage();
    } else if (p == "/applet/dr.asp") {
        reply = reportPage(req);
    } else if (StartsWith(p, "/operations/flightwire/downloads/")) {
        reply = downloadFile(req.path.substr(std::string("/operations/flightwire/downloads/").size()));
    } else if (p == "/files" || p == "/files/" || p == "/operations/flightwire/downloads/") {
        reply = downloadList();
    } else if (p == "/" || p == "/applet/flw.asp" || p == "/index.asp") {
        reply = boardPage(false);
    } else if (p == "/applet/lastday.asp") {
        reply = boardPage(true);
    } else if (p == "/board.json") {
        reply = boardJson(req);
    } else if (p == "/home/flwabout.asp") {
        reply = sitePlaceholder("Flightwire - download the latest version");
    } else if (p == "/operations/bid/bidmain.asp" || p == "/operations/trek/trekmain.asp" ||
               p == "/operations/scheduled/schmain.asp" || p == "/operations/personal/permain.asp" ||
               p == "/community/events.asp" || p == "/svforum/viewforum.php" || p == "/svforum/index.php") {
        reply = sitePlaceholder("Skyvale");
    } else if (p == std::string(kTimeDistanceBase) + "/time-distance.asp") {
        reply = TimeDistancePage(req.query);
    } else if (StartsWith(p, std::string(kWeatherBase) + "/weather/current/") && p.size() > 5 &&
               p.substr(p.size() - 5) == ".html") {
        // Takes the part between the prefix and ".html": for the base plus
        // "/weather/current/EGLL.html" the name is "EGLL".
        const auto start = std::string(kWeatherBase).size() + std::string("/weather/current/").size();
        reply = WeatherPage(req.path.substr(start, req.path.size() - 5 - start), std::time(nullptr));
    } else if (p == std::string(kBoxOfficeBase) + "/boxoffice/latest/rank.html") {
        reply = BoxOfficeListPage();
    } else if (p == std::string(kBoxOfficeBase) + "/shop" || p == "/shop") {
        reply = MoviePage(req.query, req.host, kBoxOfficeBase);
    } else if (StartsWith(p, std::string(kBoxOfficeBase) + "/trailer/") && p.size() > 5 &&
               p.substr(p.size() - 5) == ".html") {
        const auto start = std::string(kBoxOfficeBase).size() + std::string("/trailer/").size();
        reply = TrailerPage(req.path.substr(start, req.path.size() - 5 - start));
    } else if (p == std::string(kMapBase) + "/maps/map.adp") {
        reply = MapPage(req.query);
    }

    // Body faults use a fresh snapshot, taken after the page is built, and touch only pages inside
    // the fault scope. An unknown path has no reply here and so gets no body faults.
    if (reply) {
        const Faults f = faults();
        if (faultsApply(p, f)) {
            // With both empty and oversize on, the cleared body is then padded, so the reply holds
            // only the padding.
            if (f.empty) reply->body.clear();
            // Padding appends an HTML comment of spaces until the body reaches the size. With
            // oversize_kb=2, a 300-byte body gains "<!--", 1748 spaces and "-->", 2055 bytes in
            // all, hence "at least N kB". With oversize_kb=0 nothing is added.
            const auto padded = static_cast<size_t>(f.oversizeKb) * 1024;
            if (reply->body.size() < padded)
                reply->body += "<!--" + std::string(padded - reply->body.size(), ' ') + "-->";
        }
    }
    return reply;
}

// ---------------------------------------------------------------------------------------------
// The airline's pages

PageReply Site::loginPage(const PageRequest& req) const {
    // Credentials come from the username and pswrd query fields, trimmed.
    const Pilot* pilot = roster_.check(text::Trim(Get(req.query, "username")), text::Trim(Get(req.query, "pswrd")));
    // A failed login still answers 200, with the failure as page text.
    if (!pilot) {
        return {200, "text/html",
                Page("Skyvale - Flightwire login",
                     "<h2>Skyvale Flightwire</h2>\r\n<p><font color=\"red\">Login failed: the user name or password is "
                     "not recognised.</font></p>\r\n")};
    }
    std::string body = "<h2>Skyvale Flightwire</h2>\r\n<table border=\"0\" cellpadding=\"3\">\r\n";
    body += "<tr><td>Welcome back, " + HtmlEscape(pilot->user) + "</td></tr>\r\n";
    body += "<tr><td>Pilot Number: <b>" + HtmlEscape(pilot->number) + "</b></td></tr>\r\n</table>\r\n";
    // One cell per bid: the client cuts the route id at "Expires" and the expiry at "</tr>".
    body += "<table border=\"1\" cellpadding=\"3\">\r\n<tr><th>[open bids]</th></tr>\r\n";
    if (pilot->bids.empty()) body += "<tr><td>You have no open bids.</td></tr>\r\n";
    for (const auto& b : pilot->bids) {
        body += "<tr><td><b>Route ID:</b> " + HtmlEscape(b.routeId) + " <b>Expires</b> " + HtmlEscape(b.expires) +
                "</td></tr>\r\n";
    }
    body += "</table>\r\n";
    return {200, "text/html", Page("Skyvale - Flightwire pilot page", body)};
}

// Takes mutex_ because the control page can change the send interval and the version while this
// page is built.
PageReply Site::adminPage() const {
    std::lock_guard lock(mutex_);
    // SENDINT's value ends at "</font>", VERSION's at "</td>".
    std::string body = "<table border=\"1\" cellpadding=\"3\">\r\n";
    body += "<tr><td><font face=\"Arial\">SENDINT: " + std::to_string(sendIntervalMinutes_) + "</font></td></tr>\r\n";
    body += "<tr><td>VERSION: " + HtmlEscape(version_) + "</td></tr>\r\n</table>\r\n";
    return {200, "text/html", Page("Flightwire administration", body)};
}

// Every refusal answers 200 with an "[Errors- ...]" paragraph and files nothing; only an accepted
// report carries kReportAccepted.
PageReply Site::reportPage(const PageRequest& req) {
    const auto refuse = [](const std::string& why) {
        return PageReply{200, "text/html",
                         Page("Skyvale - position report",
                              "<p>[Errors- " + HtmlEscape(why) + "]</p>\r\n<p>The report was not filed.</p>\r\n")};
    };
    {
        std::lock_guard lock(mutex_);
        // Failed reports are counted down before the credentials are read, so any request to this
        // page, valid or not, uses one up: fail_reports=2 refuses the next two requests.
        if (faults_.failReports > 0) {
            --faults_.failReports;
            return refuse("the flight board database is not available, please try again");
        }
    }
    const std::string user = text::Trim(Get(req.query, "USERNAME"));
    const Pilot* pilot = roster_.checkReported(user, text::Trim(Get(req.query, "PSWRD")));
    if (!pilot) return refuse("user name or password not valid");

    std::string missing;
    std::map<std::string, std::string> keys;
    // Every key from ReportKeys must be present except kOptionalReportKey. Missing required keys
    // are listed in ReportKeys order, comma separated. An absent optional key is left out of keys.
    for (const auto& k : ReportKeys()) {
        const auto it = req.query.find(k);
        if (it == req.query.end()) {
            if (k != kOptionalReportKey) missing += (missing.empty() ? "" : ", ") + k;
        } else {
            keys[k] = it->second;
        }
    }
    if (!missing.empty()) return refuse("missing report keys: " + missing);
    // The AA field must name the logged-in pilot's number; both sides are compared through
    // text::Val.
    if (text::Val(keys["AA"]) != text::Val(pilot->number)) {
        return refuse("pilot number " + keys["AA"] + " does not belong to " + pilot->user);
    }
    const std::time_t now = std::time(nullptr);
    // The stored raw query is the query part of the raw target, passed through AsUtf8. When
    // store_.add reports the report as repeated, nothing new is filed and the reply says so, still
    // showing filing.id.
    const Filing filing = store_.add(*pilot, keys, AsUtf8(TargetQuery(req.rawTarget)), now);
    const std::string filed =
        filing.repeated ? " was filed before; not filed again." : " filed at " + UtcText(now) + " UTC.";
    return {200, "text/html",
            Page("Skyvale - position report", "<p>" + std::string(kReportAccepted) + "</p>\r\n<p>Report " +
                                                  std::to_string(filing.id) + filed + "</p>\r\n")};
}

// Names that could leave the downloads folder get the same 404 as a missing file.
PageReply Site::downloadFile(const std::string& name) const {
    const PageReply notFound{404, "text/html", Page("Not found", "<p>The file was not found.</p>\r\n")};
    if (!PlainFileName(name)) return notFound;
    const auto folder = dataDir_ / "downloads";
    std::filesystem::path file = folder / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // The server's file system ignores case, as the client's requests assume.
        file.clear();
        // When several files differ only in case, the last one the listing yields is served; a
        // request for "BEEP.WAV" finds "beep.wav". If the folder cannot be read, the loop sees no
        // entries and the reply is 404.
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            if (e.is_regular_file() && LowerAscii(e.path().filename().string()) == LowerAscii(name)) file = e.path();
        }
        if (file.empty()) return notFound;
    }
    // The content type follows the requested name, not the name found on disk; the two share the
    // same extension once lowercased.
    return {200, ContentTypeFor(name), FileText(file)};
}

// Names are sorted by byte value, so upper-case initials come before lower-case ones. The links
// use a mixed-case path, which handle matches after lowercasing.
PageReply Site::downloadList() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataDir_ / "downloads", ec)) {
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string body = "<h2>Flightwire downloads</h2>\r\n<ul>\r\n";
    for (const auto& n : names) {
        body +=
            "<li><a href=\"/Operations/Flightwire/Downloads/" + HtmlEscape(n) + "\">" + HtmlEscape(n) + "</a></li>\r\n";
    }
    body += "</ul>\r\n";
    return {200, "text/html", Page("Flightwire downloads", body)};
}

PageReply Site::sitePlaceholder(const std::string& title) const {
    return {200, "text/html",
            Page(title, "<h2>" + HtmlEscape(title) +
                            "</h2>\r\n<p>This page is not part of the stand-in server. See the <a href=\"/APPLET/"
                            "flw.asp\">flight board</a>.</p>\r\n")};
}

// ---------------------------------------------------------------------------------------------
// Flight board

std::time_t Site::flyingNowSince(std::time_t now) const {
    std::lock_guard lock(mutex_);
    // A pilot still flying has reported within three intervals (and at least half an hour).
    return now - 60 * std::max(30, 3 * sendIntervalMinutes_);
}

// Lists the latest report of each pilot inside the window: the flying-now window from
// flyingNowSince, or the last 86400 seconds. The page refreshes itself every 30 seconds.
PageReply Site::boardPage(bool lastDay) {
    const std::time_t now = std::time(nullptr);
    const auto rows = store_.latestPerPilot(lastDay ? now - 86400 : flyingNowSince(now));
    const std::string title = lastDay ? "Skyvale Flightboard - Last Day" : "FLW Flightboard - who is flying now";
    std::string body = "<h2>" + HtmlEscape(title) + "</h2>\r\n<p>" + UtcText(now) + " UTC. " +
                       std::to_string(rows.size()) + (rows.size() == 1 ? " pilot" : " pilots") +
                       (lastDay ? " reported in the last 24 hours." : " flying now.") +
                       " <a href=\"/APPLET/flw.asp\">Flying now</a> | <a href=\"/Applet/LASTDAY.asp\">Last day</a>"
                       " | <a href=\"/board.json\">JSON</a></p>\r\n";
    body +=
        "<table border=\"1\" cellpadding=\"3\" style=\"border-collapse:collapse;font:13px sans-serif\">\r\n"
        "<tr><th>Pilot</th><th>Flight</th><th>Aircraft</th><th>Route</th><th>Position</th><th>Altitude</th>"
        "<th>Heading</th><th>Speed</th><th>ATC state</th><th>ATC</th><th>Next waypoint</th><th>Valid mins</th>"
        "<th>Ground time</th><th>Movie</th><th>Sim time</th><th>Last report (UTC)</th></tr>\r\n";
    for (const auto& r : rows) {
        // The keys are copied so operator[] can read a key missing from a report as empty without
        // changing the row.
        auto k = r.keys;
        // For CC "42", 12.5 valid minutes and 3 reports this gives "42 (12.5 in 3 reports)";
        // snprintf cuts the text off at 63 bytes if CC is long.
        char mins[64];
        std::snprintf(mins, sizeof mins, "%s (%.1f in %d reports)", k["CC"].c_str(), r.validMinutesInWindow,
                      r.reportsInWindow);
        const std::string flight = k["EA"] + " " + k["DH"] + " (" + k["AB"] + ")";
        const std::string atc = k["CF"] + " " + k["CG"] + (k["CD"].empty() ? "" : " " + k["CD"]);
        body += "<tr>" + Cell(r.username + " #" + r.pilotNumber) + Cell(flight) + Cell(k["BH"]) +
                Cell(k["AF"] + " -> " + k["AG"]) + Cell(k["BF"] + " " + k["BG"]) + Cell(k["AC"] + " ft") +
                Cell(k["AD"]) + Cell(k["AE"] + " kt") + Cell(k["DA"]) + Cell(atc) + Cell(k["DB"]) + Cell(mins) +
                Cell(k["ED"]) + Cell(k["EB"]) + Cell(k["DG"]) + Cell(r.received) + "</tr>\r\n";
    }
    body += "</table>\r\n";
    return {200, "text/html; charset=utf-8",
            Page(title, body, "<meta http-equiv=\"refresh\" content=\"30\"><meta charset=\"utf-8\">")};
}

// window=day, in any case, selects the last 24 hours; any other value, or none, gives the
// flying-now window. Pilot and report strings pass through JsonEscape, and the keys object lists
// every ReportKeys entry in that order.
PageReply Site::boardJson(const PageRequest& req) {
    const std::time_t now = std::time(nullptr);
    const bool lastDay = LowerAscii(Get(req.query, "window")) == "day";
    const auto rows = store_.latestPerPilot(lastDay ? now - 86400 : flyingNowSince(now));
    std::string out =
        "{\"generated\":\"" + UtcText(now) + "\",\"window\":\"" + (lastDay ? "day" : "now") + "\",\"pilots\":[";
    bool first = true;
    for (const auto& r : rows) {
        // Each pilot object goes on its own line, with a comma before all but the first, so an
        // empty window yields "pilots":[ followed by a newline and ].
        out += first ? "\n" : ",\n";
        first = false;
        char mins[32];
        std::snprintf(mins, sizeof mins, "%.2f", r.validMinutesInWindow);
        out += "{\"username\":\"" + JsonEscape(r.username) + "\",\"pilotNumber\":\"" + JsonEscape(r.pilotNumber) +
               "\",\"reportId\":" + std::to_string(r.id) + ",\"received\":\"" + r.received +
               "\",\"receivedEpoch\":" + std::to_string(r.receivedEpoch) +
               ",\"reportsInWindow\":" + std::to_string(r.reportsInWindow) + ",\"validMinutesInWindow\":" + mins +
               ",\"keys\":{";
        bool firstKey = true;
        for (const auto& key : ReportKeys()) {
            out += (firstKey ? "\"" : ",\"") + key + "\":\"" + JsonEscape(r.keys.at(key)) + "\"";
            firstKey = false;
        }
        out += "},\"rawQuery\":\"" + JsonEscape(r.rawQuery) + "\"}";
    }
    out += "\n]}\n";
    return {200, "application/json", out};
}

// ---------------------------------------------------------------------------------------------
// Control page

PageReply Site::controlPage(const PageRequest& req) {
    std::lock_guard lock(mutex_);
    std::string errors;
    // A reset comes first, so "reset=1&delay=2" leaves just the delay.
    if (const auto it = req.query.find("reset"); it != req.query.end()) {
        bool flag = false;
        if (!FlagValue(it->second, flag)) errors += "bad switch: reset=" + it->second + "\n";
        if (flag) faults_ = Faults{};
    }
    for (const auto& [key, value] : req.query) {
        const std::string k = LowerAscii(key);
        // Keys match in any case. A bad value leaves its field as it was, while the other switches
        // in the same request still apply: "delay=abc&hang=1" turns hang on, reports the delay,
        // and answers 400.
        bool ok = true;
        if (k == "reset") {
            continue;
        } else if (k == "fail_reports") {
            ok = CountValue(value, faults_.failReports);
        } else if (k == "delay") {
            ok = CountValue(value, faults_.delaySeconds);
        } else if (k == "hang") {
            ok = FlagValue(value, faults_.hang);
        } else if (k == "http10") {
            ok = FlagValue(value, faults_.http10);
        } else if (k == "drop") {
            ok = FlagValue(value, faults_.drop);
        } else if (k == "empty") {
            ok = FlagValue(value, faults_.empty);
        } else if (k == "lose_reply") {
            ok = FlagValue(value, faults_.loseReply);
        } else if (k == "reset_connection") {
            ok = FlagValue(value, faults_.resetConnection);
        } else if (k == "oversize_kb") {
            ok = CountValue(value, faults_.oversizeKb);
        } else if (k == "scope") {
            // scope and version take any text after trimming and cannot fail; an empty scope makes
            // the faults cover every page except the control page.
            faults_.scope = text::Trim(value);
        } else if (k == "send_interval") {
            // send_interval changes both the SENDINT shown on the admin page and the flying-now
            // window of the flight board.
            ok = CountValue(value, sendIntervalMinutes_);
        } else if (k == "version") {
            version_ = text::Trim(value);
        } else {
            ok = false;
        }
        if (!ok) errors += "bad switch: " + key + "=" + value + "\n";
    }
    // Any errors come first, then the state after the changes, in the same name=value form the
    // page accepts.
    std::string out = errors;
    out += "fail_reports=" + std::to_string(faults_.failReports) + "\n";
    out += "delay=" + std::to_string(faults_.delaySeconds) + "\n";
    out += std::string("hang=") + (faults_.hang ? "1" : "0") + "\n";
    out += std::string("http10=") + (faults_.http10 ? "1" : "0") + "\n";
    out += std::string("drop=") + (faults_.drop ? "1" : "0") + "\n";
    out += std::string("empty=") + (faults_.empty ? "1" : "0") + "\n";
    out += std::string("lose_reply=") + (faults_.loseReply ? "1" : "0") + "\n";
    out += std::string("reset_connection=") + (faults_.resetConnection ? "1" : "0") + "\n";
    out += "oversize_kb=" + std::to_string(faults_.oversizeKb) + "\n";
    out += "scope=" + faults_.scope + "\n";
    out += "send_interval=" + std::to_string(sendIntervalMinutes_) + "\n";
    out += "version=" + version_ + "\n";
    // 400 marks a request with any refused switch; the current state is shown either way.
    return {errors.empty() ? 200 : 400, "text/plain", out};
}

}  // namespace fw::standin
