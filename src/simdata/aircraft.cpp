#include "simdata/aircraft.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/text.h"
#include "simdata/extraction.h"
#include "simdata/loading.h"

namespace fw::simdata {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

using text::kCRLF;

constexpr const char* kCfgName = "aircraft.cfg";
constexpr int kSectionCount = 10;  // "[fltsim.0]" to "[fltsim.9]"
constexpr const char* kNotKnown = "N/A";

constexpr const char* kConfirmTitle = "Confirm Airline and Flight#";
constexpr const char* kConfirmText = "Are you flying the following? (Choose NO to keep looking) ";
constexpr const char* kManualTitle = "Manually Input Airline and Flight#?";
constexpr const char* kSpeedTitle = "Enter Cruise Speed";
constexpr const char* kSpeedPrompt =
    "Enter the Cruise Speed you want the estimated flight time to be based upon from 100 to 800 (ie 350, 400, 450, "
    "etc.)";
constexpr const char* kSpeedRejected = "Invalid Cruise Speed entered, please enter a value between 100 and 800";
constexpr const char* kSpeedRejectedTitle = "Invalid Cruise Speed Entered";
constexpr const char* kManualSpeedRejected = "Invalid Cruise Speed entered, please enter a value between 100 and 600";
constexpr float kSpeedProposalUnreadable = 390;

enum class Outcome { NextFile, Identified };

// The running search: the caller's airline and flight number, and the candidates read from the
// matching sections (not reset between sections or files).
struct Search {
    App& app;
    const std::string& title;
    std::string& airline;
    std::string& fltNum;
    std::string candAirline;
    std::string candFltNum;
    bool asked = false;  // the pilot was asked to confirm a section
};

// A typed answer that is a plain number: optional sign, digits with at most one point, spaces
// around it.
bool IsNumber(const std::string& answer) {
    const std::string s = text::Trim(answer);
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digit = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// The subfolders of the aircraft folder in the order a folder list shows them: alphabetical,
// letter case aside.
std::vector<std::string> AircraftFolders(App& app) {
    std::vector<std::string> folders = app.svc.files.subfolders(app.install.simulatorFolder + "\\aircraft");
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::string& a, const std::string& b) { return text::LCase(a) < text::LCase(b); });
    return folders;
}

// The folder's aircraft.cfg as the file list names it; empty when it holds none.
std::string CfgIn(App& app, const std::string& folder) {
    for (const std::string& name : app.svc.files.filesIn(folder))
        if (text::LCase(name) == kCfgName) return name;
    return {};
}

void LoadCfg(App& app, const std::string& folder) {
    app.wt.txtAircraftCFG.clear();
    Step(app, [&] {
        const std::string name = CfgIn(app, folder);
        if (name.empty()) throw std::runtime_error("No aircraft.cfg in " + folder);
        const std::string path = folder + "\\" + name;
        // A flight reads the same aircraft.cfg every tick: it is read again only when its size or
        // time of change differs from when it was last read.
        KeptFile& kept = app.wt.aircraftCfgAsRead;
        const auto stamp = app.svc.files.stamp(path);
        if (stamp && kept.stamp && *stamp == *kept.stamp && kept.path == path) {
            app.wt.txtAircraftCFG = kept.text;
            return;
        }
        kept = {};
        const auto bytes = app.svc.files.readAll(path);
        if (!bytes) throw std::runtime_error("Cannot read " + path);
        app.wt.txtAircraftCFG = LinesWithCrLf(*bytes);
        if (stamp) kept = {path, stamp, app.wt.txtAircraftCFG};
    });
}

// A key of one [fltsim.N] section. Only the section's own lines count: a key the section lacks
// would otherwise be found in a later section, and its title or airline taken for this one's.
std::string SectionValue(App& app, const std::string& section, const std::string& key) {
    Extraction found = ExtractFromAircraftCfg(app, section, key, "VBCRLF");
    if (found.value.empty()) return {};
    const long nextSection = text::InStr(app.wt.txtAircraftCFG, "\r\n[", found.pos1 + 1);
    if (nextSection != 0 && found.pos2 > nextSection) return {};
    return std::move(found.value);
}

bool Confirmed(App& app, const Search& s) {
    const std::string question =
        kConfirmText + kCRLF + s.title + kCRLF + "Airline: " + s.candAirline + kCRLF + "Flight#: " + s.candFltNum;
    return app.svc.dialogs.message(question, Buttons::YesNo, Icon::Question, kConfirmTitle,
                                   platform::DefaultButton::Second) == Answer::Yes;
}

// The proposal of the first cruise-speed prompt, from the "cruise_speed" line that follows the
// section (it usually stands in a later section of the file).
std::string SpeedProposal(App& app, const std::string& section) {
    if (app.identity.cruiseSpeedKt != 0) return {};
    std::string value = ExtractAircraftCfgValue(app, section, "cruise_speed", "VBCRLF");
    if (value.empty()) return "0";
    value = text::Replace(text::Replace(value, "=", ""), " ", "");
    if (value.size() > 5) value = text::Left(value, 5);
    const double speed = text::Val(value);
    return text::SingleText(speed > 0 ? static_cast<float>(speed) : kSpeedProposalUnreadable);
}

// Asks until the answer is a number in range. The prompt repeats while the program runs; a
// shut-down asked for meanwhile ends it, so the program never hangs on it.
template <class InRange, class Reject>
void AskSpeed(App& app, const std::string& prompt, std::string proposal, bool proposeRejected, InRange inRange,
              Reject reject) {
    for (;;) {
        const std::string answer = app.svc.dialogs.input(prompt, kSpeedTitle, proposal);
        if (IsNumber(answer) && inRange(text::Val(answer))) {
            app.identity.cruiseSpeedKt = static_cast<float>(text::Val(answer));
            return;
        }
        if (app.closing) return;
        reject();
        if (app.closing) return;
        if (proposeRejected) proposal = answer;
    }
}

void AskCruiseSpeed(App& app, const std::string& section) {
    AskSpeed(
        app, kSpeedPrompt, SpeedProposal(app, section), true, [](double v) { return v >= 100 && v <= 800; },
        [&app] { app.svc.dialogs.message(kSpeedRejected, Buttons::OK, Icon::Critical, kSpeedRejectedTitle); });
}

Outcome Examine(Search& s, const std::string& folder) {
    App& app = s.app;
    LoadCfg(app, folder);
    const std::string& cfg = app.wt.txtAircraftCFG;
    if (!text::Contains(cfg, "title=")) return Outcome::NextFile;
    for (int n = 0; n < kSectionCount; ++n) {
        const std::string section = "[fltsim." + std::to_string(n) + "]";
        if (!text::Contains(cfg, section)) return Outcome::NextFile;
        const std::string title = SectionValue(app, section, "title=");
        if (title.empty()) return Outcome::NextFile;
        if (title != s.title) continue;

        std::string value = SectionValue(app, section, "atc_airline=");
        if (!value.empty()) s.candAirline = value;
        value = SectionValue(app, section, "atc_flight_number=");
        if (!value.empty()) s.candFltNum = value;

        if (text::UCase(s.candAirline) != text::UCase(s.airline) || s.candFltNum != s.fltNum) {
            s.asked = true;
            if (!Confirmed(app, s)) continue;
            s.airline = s.candAirline;
            s.fltNum = s.candFltNum;
            AskCruiseSpeed(app, section);
            return Outcome::Identified;
        }
        s.airline = text::UCase(s.candAirline);
        s.fltNum = s.candFltNum;
        return Outcome::Identified;
    }
    return Outcome::NextFile;
}

void ManualEntry(App& app, std::string& airline, std::string& fltNum) {
    auto& dialogs = app.svc.dialogs;
    const std::string question = "Since the airline name and flight number could not be located," + kCRLF +
                                 "do you want to enter them in manually?";
    if (dialogs.message(question, Buttons::YesNo, Icon::Question, kManualTitle) != Answer::Yes) return;
    airline =
        dialogs.input("Enter Airline name (ie Delta, United, American Airlines, etc.)", "Enter Airline Name", airline);
    fltNum = dialogs.input("Enter Flight Number (ie 501, 1234, etc.)", "Enter Flight Number", fltNum);
    const std::string prompt = "Enter the Cruise Speed you want the estimated flight time " + kCRLF +
                               "to be based upon from 100 to 600 (ie 350, 400, 450, etc.)";
    AskSpeed(
        app, prompt, {}, false, [](double v) { return v > 100 && v < 600; },
        [&app] { app.svc.dialogs.message(kManualSpeedRejected); });
}

void ShowResult(App& app, std::string& airline, const std::string& fltNum) {
    Control& label = app.mainWindow.lblAirlineNameFltNum;
    label.text.clear();
    airline = text::UCase(airline);
    label.text = (airline == kNotKnown ? std::string("NO AIRLINE") : airline) + "   " +
                 (fltNum == kNotKnown ? std::string("NO FLT#") : fltNum);
    app.frmFlightwire.touch();
}

// The folder's aircraft.cfg and its stamp; nothing when there is none or its stamp is unknown.
std::optional<std::pair<std::string, platform::FileStamp>> CfgStamp(App& app, const std::string& folder) {
    const std::string name = CfgIn(app, folder);
    if (name.empty()) return std::nullopt;
    std::string path = folder + "\\" + name;
    const auto stamp = app.svc.files.stamp(path);
    if (!stamp) return std::nullopt;
    return std::pair{std::move(path), *stamp};
}

// The same aircraft as on the last call: only the aircraft.cfg found then is examined again. A
// search of the same file, unchanged since, for the same title, airline and flight number, that
// asked the pilot nothing, finds what it found then: that is given again without the search.
void ExamineAgain(Search& s) {
    App& app = s.app;
    KeptSearch& kept = app.wt.aircraftSearchKept;
    const std::string& folder = app.identity.lastAircraftFolder;
    std::optional<std::pair<std::string, platform::FileStamp>> cfg;
    Step(app, [&] { cfg = CfgStamp(app, folder); });
    if (cfg && kept.cfgPath == cfg->first && kept.stamp == cfg->second && kept.title == s.title &&
        kept.airlineIn == s.airline && kept.fltNumIn == s.fltNum) {
        s.airline = kept.airlineOut;
        s.fltNum = kept.fltNumOut;
        return;
    }
    KeptSearch next{{}, {}, s.title, s.airline, s.fltNum, {}, {}};
    bool completed = false;
    kept = {};
    Step(app, [&] {
        Examine(s, folder);
        completed = true;
    });
    const KeptFile& read = app.wt.aircraftCfgAsRead;
    if (!completed || s.asked || !cfg || read.path != cfg->first || read.stamp != cfg->second) return;
    next.cfgPath = read.path;
    next.stamp = *read.stamp;
    next.airlineOut = s.airline;
    next.fltNumOut = s.fltNum;
    kept = std::move(next);
}

}  // namespace

void FindAirlineAndFlightNumber(App& app, const std::string& aircraftTitle, std::string& airline,
                                std::string& flightNumber) {
    Search s{app, aircraftTitle, airline, flightNumber, {}, {}};
    if (!app.identity.lastAircraftTitle.empty() && app.identity.lastAircraftTitle == aircraftTitle) {
        ExamineAgain(s);
        ShowResult(app, airline, flightNumber);
        return;
    }
    airline = kNotKnown;
    flightNumber = kNotKnown;
    Step(app, [&] {
        if (aircraftTitle.empty() || app.install.simulatorFolder.empty()) return;
        const std::vector<std::string> folders = AircraftFolders(app);
        if (folders.empty()) return;
        for (const std::string& folder : folders) {
            app.identity.lastAircraftFolder = app.install.simulatorFolder + "\\aircraft\\" + folder;
            if (CfgIn(app, app.identity.lastAircraftFolder).empty()) continue;
            bool identified = false;
            Step(app, [&] { identified = Examine(s, app.identity.lastAircraftFolder) == Outcome::Identified; });
            if (identified) return;
        }
        ManualEntry(app, airline, flightNumber);
    });
    ShowResult(app, airline, flightNumber);
}

}  // namespace fw::simdata
