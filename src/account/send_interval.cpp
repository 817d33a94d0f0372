#include "account/send_interval.h"

#include "account/pages.h"
#include "common/text.h"
#include "simdata/extraction.h"

namespace fw::account {

namespace {

constexpr const char* kIntervalPage = "/Admin/flw.asp";
constexpr const char* kAboutPage = "/home/FLWAbout.asp";

struct Version {
    long major = 0;
    long revision = 0;
};

// "2.00" -> {2, 0}; "10.00" -> {10, 0}. The revision is the number after the full stop.
Version ParseVersion(const std::string& v) {
    Version out;
    out.major = static_cast<long>(text::Val(v));
    const long dot = text::InStr(v, ".");
    if (dot > 0) out.revision = static_cast<long>(text::Val(text::Mid(v, dot + 1)));
    return out;
}

void ShowNewVersionRequired(App& app) {
    const std::string msg = "A new required version of Flightwire (v" + app.st.strServerVersion + ") is available." +
                            text::kCRLF + "Please download and replace your current version (v" + app.versionText() +
                            ")" + text::kCRLF + "so you can take advantage of the latest enhancements," + text::kCRLF +
                            "changes, and fixes." + text::kCRLF + "You can download the latest version from" +
                            text::kCRLF + app.cfg.serverBase + kAboutPage + text::kCRLF + text::kCRLF +
                            "Press OK to end program...";
    app.svc.dialogs.message(msg, platform::Buttons::OK, platform::Icon::None, "New Flightwire version is required");
}

}  // namespace

bool IsNewerVersion(const std::string& serverVersion, const std::string& ownVersion) {
    // Compared as numbers, major first: as text "10.00" would sort below "9.00".
    const Version s = ParseVersion(serverVersion);
    const Version o = ParseVersion(ownVersion);
    if (s.major != o.major) return s.major > o.major;
    return s.revision > o.revision;
}

std::string SendIntervalTip(std::int16_t minutes) {
    if (minutes > 0) return minutes == 1 ? "data sent once a min." : "data sent every " + text::Str(minutes) + " mins.";
    return "Skyvale is currently unavailable to receive data";
}

void GetSendDataInterval(App& app) {
    auto& st = app.st;
    auto& inet = app.svc.inet1;
    auto& reply = app.wt.txtResults;

    Step(app, [&] { st.strURL = app.cfg.serverBase + kIntervalPage; });
    Step(app, [&] { inet.cancel(); });
    reply.clear();
    st.intSendInt = 0;
    Step(app, [&] { reply = inet.fetch(st.strURL); });

    if (!reply.empty()) {
        Step(app, [&] {
            st.strHeaders = inet.responseHeaders();
            st.lngStatusPos = static_cast<std::int32_t>(text::InStr(st.strHeaders, kStatusOK));
        });
        if (st.lngStatusPos > 0) {
            Step(app, [&] {
                simdata::RetrieveVariables(app, "SENDINT", ":", "</font>");
                const double minutes = text::Val(st.strValue);
                st.intSendInt = minutes > 0 ? text::CInt(minutes) : std::int16_t{5};
            });
            bool newer = false;
            Step(app, [&] {
                if (!st.strServerVersion.empty()) return;
                simdata::RetrieveVariables(app, "VERSION", ":", "</td>");
                if (text::Val(st.strValue) <= 0) return;
                st.strServerVersion = st.strValue;
                newer = IsNewerVersion(st.strServerVersion, app.versionText());
            });
            if (newer) {
                ShowNewVersionRequired(app);
                app.closeMainWindow();
                return;
            }
            st.blnServerReached = true;
        }
    }

    app.ctl("txtPilotInfo").toolTip = SendIntervalTip(st.intSendInt);
    app.frmFlightwire.touch();
    if (!st.blnServerReached) app.svc.dialogs.message(kUnavailable);
}

void Timer2_Timer(App& app) {
    Step(app, [&] {
        auto& st = app.st;
        ++st.intTimer2Cnt;
        // Never in the middle of a monitoring tick: the tick shares the web client and txtResults.
        if (st.intTimer2Cnt > 19 && !st.blnInTick) {
            st.intTimer2Cnt = 0;
            GetSendDataInterval(app);
        }
    });
}

}  // namespace fw::account
