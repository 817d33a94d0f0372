/*
 * Connects the main window's account controls to their handlers in the pilot-verification,
 * flight-type and open-bid code. Each handler is a lambda that captures app by reference, so app
 * must outlive the form's event bindings.
 */
#include "account/account.h"

#include "account/flight_type.h"
#include "account/verify.h"

namespace fw::account {

void WireAccount(App& app) {
    Form& f = app.frmFlightwire;
    f.on(app.mainWindow.cmdVerifyPilot, "Click", [&app](int) { cmdVerifyPilot_Click(app); });
    f.on(app.mainWindow.txtUSERNAME, "GotFocus", [&app](int) { txtUSERNAME_GotFocus(app); });
    f.on(app.mainWindow.txtPSWRD, "GotFocus", [&app](int) { txtPSWRD_GotFocus(app); });
    f.on(app.mainWindow.cmdShowURL, "Click", [&app](int) { cmdShowURL_Click(app); });
    // The option group passes the clicked option's index on to the handler. The other handlers
    // ignore the integer argument.
    f.on(app.mainWindow.optFltType, "Click", [&app](int i) { optFltType_Click(app, i); });
    f.on(app.mainWindow.cmbOpenBids, "Click", [&app](int) { cmbOpenBids_Click(app); });
    f.on(app.mainWindow.imgFltTypeSel, "Click", [&app](int) { imgFltTypeSel_Click(app); });
}

}  // namespace fw::account
