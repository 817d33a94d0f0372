/*
 * Verifies the pilot's user name and password against the organisation's login page and manages
 * the login boxes. cmdVerifyPilot_Click builds the address with LoginAddress and fetches the page
 * into txtResults. It then reads the pilot number between its marker and the next "</b>", and from
 * that sets pilot.verified, the password masking and the visibility of the administrator button.
 * When not starting monitoring, it also loads the open bids. The focus handlers select the hint
 * texts, and cmdShowURL_Click shows the last report address.
 */
#include "account/verify.h"

#include <string_view>

#include "account/flight_type.h"
#include "account/pages.h"
#include "common/text.h"

namespace fw::account {

QueryAddress LoginAddress(App& app) {
    return {app.cfg.serverBase + kLoginPage,
            {{kLoginUser, text::Trim(app.mainWindow.txtUSERNAME.text)},
             {kLoginPassword, text::Trim(app.mainWindow.txtPSWRD.text)}}};
}

void cmdVerifyPilot_Click(App& app) {
    auto& inet = app.svc.webPages;
    Control& pilotNo = app.mainWindow.lblPILNO;
    Control& password = app.mainWindow.txtPSWRD;

    QueryAddress login;
    Step(app, [&] { login = LoginAddress(app); });
    Step(app, [&] {
        inet.cancel();
        app.wt.txtResults.clear();
        app.wt.txtResults = inet.fetch(login.wireAddress());
    });
    // An empty page or a missing status shows the unavailable message and leaves pilot.verified
    // unchanged.
    const bool good = !app.wt.txtResults.empty() && text::Contains(inet.responseHeaders(), kStatusOK);
    if (!good) {
        app.svc.dialogs.message(kUnavailable);
        return;
    }
    Step(app, [&] {
        const std::string_view marker = kPilotNumberMarker;
        const long at = text::InStr(app.wt.txtResults, marker);
        // A page without the marker clears the pilot number, which counts as a failed login below.
        if (at < 1) {
            pilotNo.text.clear();
            return;
        }
        const long end = text::InStr(app.wt.txtResults, "</b>", at);
        const long markerLen = static_cast<long>(marker.size());
        // For example, with the 18-character marker at position 100 and "</b>" at 124, the pilot
        // number is the 6 characters starting at 118.
        if (at < end)
            pilotNo.text = text::Mid(app.wt.txtResults, at + markerLen, end - at - markerLen);
        else
            pilotNo.text.clear();
    });
    if (pilotNo.text.empty()) {
        app.svc.dialogs.message(
            "Username and Password was NOT verified - program can NOT be run until it is verified.");
        // After a failed login the password box stops masking, so the typed text is visible.
        password.passwordChar = '\0';
        app.pilot.verified = false;
        app.frmFlightwire.touch();
        return;
    }
    password.passwordChar = '*';
    // During Start the open bids are not fetched and no welcome message is shown.
    if (!app.pilot.startingMonitoring) {
        Step(app, [&] { FetchOpenBids(app); });
        app.svc.dialogs.message(std::string("Congratualtions!") + text::kCRLF +
                                "Since your username and password was verified successfully" + text::kCRLF +
                                "you now have permission to use this progam.");
    }
    app.pilot.verified = true;
    // The administrator check reads the box as typed: surrounding blanks make it fail.
    const std::string upper = text::UCase(app.mainWindow.txtUSERNAME.text);
    bool admin = false;
    // The comparison is exact against the upper-cased name, so the configured names match only
    // when stored in upper case.
    for (const auto& name : app.cfg.adminUserNames) admin = admin || upper == name;
    app.mainWindow.cmdShowURL.visible = admin;
    app.frmFlightwire.touch();
}

namespace {
void SelectHint(App& app, Control& c, const char* hint) {
    // The text is selected only when the box still holds the hint exactly; text the user typed is
    // left alone.
    if (c.text == hint) {
        // The whole hint is selected, so that typing replaces it.
        c.selStart = 0;
        c.selLength = static_cast<int>(c.text.size());
        app.frmFlightwire.touch();
    }
}
}  // namespace

void txtUSERNAME_GotFocus(App& app) {
    SelectHint(app, app.mainWindow.txtUSERNAME, "enter username");
}
void txtPSWRD_GotFocus(App& app) {
    SelectHint(app, app.mainWindow.txtPSWRD, "enter password");
}

void cmdShowURL_Click(App& app) {
    app.svc.dialogs.input("Last URL created and used to send to Skyvale...", "Last URL-ADMIN USE ONLY",
                          app.schedule.lastAddress);
}

}  // namespace fw::account
