/*
 * Asks the organisation server for the report interval and the required program version.
 * FetchSendInterval fetches the admin page into txtResults, reads the SENDINT and VERSION values
 * from it and stores them in app.schedule. If the server's version is newer, it shows a message
 * and closes the main window. RefreshSendInterval repeats the fetch on every twentieth call made
 * outside a monitoring tick. LeadingDecimal and IsNewerVersion compare version texts as decimals
 * held in strings.
 */
#include "account/send_interval.h"

#include "account/pages.h"
#include "common/text.h"
#include "simdata/extraction.h"

namespace fw::account {

namespace {

constexpr const char* kIntervalPage = "/Admin/flw.asp";
constexpr const char* kAboutPage = "/home/FLWAbout.asp";

// The leading decimal number of a version text, as digits: the whole part without leading zeros
// and the fraction without trailing zeros ("02.10" gives "2" and "1"). Texts of any length compare
// exactly, with no integer range to overflow.
struct Decimal {
    std::string whole;
    std::string fraction;
};

// For example, " +02.10x" skips the blank and the plus, reads the whole part "02" and the fraction
// "10", and trims them to "2" and "1". A text with no digits gives two empty parts.
Decimal LeadingDecimal(const std::string& v) {
    auto digit = [&v](std::size_t i) { return i < v.size() && v[i] >= '0' && v[i] <= '9'; };
    std::size_t i = 0;
    while (i < v.size() && v[i] == ' ') ++i;
    if (i < v.size() && v[i] == '+') ++i;
    Decimal d;
    while (digit(i)) d.whole += v[i++];
    if (i < v.size() && v[i] == '.')
        for (++i; digit(i); ++i) d.fraction += v[i];
    const auto significant = d.whole.find_first_not_of('0');
    // An all-zero whole part is erased completely, so "0.5" and ".5" give the same result.
    d.whole.erase(0, significant == std::string::npos ? d.whole.size() : significant);
    while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
    return d;
}

void ShowNewVersionRequired(App& app) {
    const std::string msg = "A new required version of Flightwire (v" + app.schedule.serverVersion + ") is available." +
                            text::kCRLF + "Please download and replace your current version (v" + app.versionText() +
                            ")" + text::kCRLF + "so you can take advantage of the latest enhancements," + text::kCRLF +
                            "changes, and fixes." + text::kCRLF + "You can download the latest version from" +
                            text::kCRLF + app.cfg.serverBase + kAboutPage + text::kCRLF + text::kCRLF +
                            "Press OK to end program...";
    app.svc.dialogs.message(msg, platform::Buttons::OK, platform::Icon::None, "New Flightwire version is required");
}

}  // namespace

bool IsNewerVersion(const std::string& serverVersion, const std::string& ownVersion) {
    // Compared as the decimals they are: "10.00" is newer than "9.00", "2.1" newer than "2.05".
    const Decimal s = LeadingDecimal(serverVersion);
    const Decimal o = LeadingDecimal(ownVersion);
    // Once leading zeros are gone, a longer whole part is the larger number, so "10" beats "9".
    if (s.whole.size() != o.whole.size()) return s.whole.size() > o.whole.size();
    // Whole parts of equal length compare the same way as text and as numbers.
    if (s.whole != o.whole) return s.whole > o.whole;
    // Equal decimals are not newer; for example, "2.10" against "2.1" compares "1" with "1" and
    // gives false.
    return s.fraction > o.fraction;  // digit by digit: a shorter fraction that is a prefix is smaller
}

std::string SendIntervalTip(std::int16_t minutes) {
    // Zero or a negative value gives the unavailable text.
    if (minutes > 0) return minutes == 1 ? "data sent once a min." : "data sent every " + text::Str(minutes) + " mins.";
    return "Skyvale is currently unavailable to receive data";
}

void FetchSendInterval(App& app) {
    auto& inet = app.svc.webPages;
    auto& reply = app.wt.txtResults;

    const std::string address = app.cfg.serverBase + kIntervalPage;
    Step(app, [&] { inet.cancel(); });
    reply.clear();
    // Reset before the fetch, so a failed fetch leaves the tool tip showing the server as
    // unavailable.
    app.schedule.sendIntervalMin = 0;
    Step(app, [&] { reply = inet.fetch(address); });

    if (!reply.empty()) {
        long statusPos = 0;
        Step(app, [&] { statusPos = text::InStr(inet.responseHeaders(), kStatusOK); });
        if (statusPos > 0) {
            Step(app, [&] {
                const double minutes = text::Val(simdata::ExtractBetween(app, "SENDINT", ":", "</font>"));
                // A zero or unreadable interval falls back to 5 minutes.
                app.schedule.sendIntervalMin = minutes > 0 ? text::CInt(minutes) : std::int16_t{5};
            });
            bool newer = false;
            Step(app, [&] {
                // The version is read only while serverVersion is empty, so it is checked once per
                // run.
                if (!app.schedule.serverVersion.empty()) return;
                std::string version = simdata::ExtractBetween(app, "VERSION", ":", "</td>");
                // A non-positive value leaves serverVersion empty, so the next fetch tries to read
                // it again.
                if (text::Val(version) <= 0) return;
                app.schedule.serverVersion = std::move(version);
                newer = IsNewerVersion(app.schedule.serverVersion, app.versionText());
            });
            if (newer) {
                ShowNewVersionRequired(app);
                // Returns before serverReached and the tool tip are set.
                app.closeMainWindow();
                return;
            }
            // Nothing here sets this back to false, so after one success later failed refreshes
            // show no unavailable message.
            app.schedule.serverReached = true;
        }
    }

    app.mainWindow.txtPilotInfo.toolTip = SendIntervalTip(app.schedule.sendIntervalMin);
    app.frmFlightwire.touch();
    if (!app.schedule.serverReached) app.svc.dialogs.message(kUnavailable);
}

void RefreshSendInterval(App& app) {
    Step(app, [&] {
        ++app.schedule.intervalCheckTicks;
        // Never in the middle of a monitoring tick: the tick shares the web client and txtResults.
        if (app.schedule.intervalCheckTicks > 19 && !app.schedule.inTick) {
            app.schedule.intervalCheckTicks = 0;
            FetchSendInterval(app);
        }
    });
}

}  // namespace fw::account
