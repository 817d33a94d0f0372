#include "account/account.h"

#include "account/flight_type.h"
#include "account/verify.h"

namespace fw::account {

void WireAccount(App& app) {
    Form& f = app.frmFlightwire;
    f.on("cmdVerifyPilot_Click", [&app](int) { cmdVerifyPilot_Click(app); });
    f.on("txtUSERNAME_GotFocus", [&app](int) { txtUSERNAME_GotFocus(app); });
    f.on("txtPSWRD_GotFocus", [&app](int) { txtPSWRD_GotFocus(app); });
    f.on("cmdShowURL_Click", [&app](int) { cmdShowURL_Click(app); });
    f.on("optFltType_Click", [&app](int i) { optFltType_Click(app, i); });
    f.on("cmbOpenBids_Click", [&app](int) { cmbOpenBids_Click(app); });
    f.on("imgFltTypeSel_Click", [&app](int) { imgFltTypeSel_Click(app); });
}

}  // namespace fw::account
