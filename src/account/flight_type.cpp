/*
 * Handles the flight-type choice and the pilot's open bids on the main window. optFltType_Click
 * copies the chosen type's picture, tag and tool tip to the selection image, shows the bid
 * controls only for the first two types and builds the frame caption. FetchOpenBids fetches the
 * login page, parses up to ten "route=expiry" entries into app.bids and fills the combo.
 * cmbOpenBids_Click looks the chosen route up in those entries. imgFltTypeSel_Click opens the tag
 * copied earlier as a page address.
 */
#include "account/flight_type.h"

#include <algorithm>
#include <string_view>

#include "account/verify.h"
#include "common/text.h"

namespace fw::account {

namespace {
constexpr const char* kNoBids = "You currently don't have any open bids. So only non BID flts are allowed.";
}

void optFltType_Click(App& app, int index) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app, [&] {
        // The tag copied here is what imgFltTypeSel_Click later opens in the browser.
        const Control& src = win.imgFltTypes[index];
        Control& sel = win.imgFltTypeSel;
        sel.picture = src.picture;
        sel.tag = src.tag;
        sel.toolTip = src.toolTip;
    });
    Step(app, [&] {
        // Indices 0 and 1, the bid and TREK flight types, are the only ones that use the open-bid
        // controls.
        const bool bids = index <= 1;
        win.lblYOB.visible = bids;
        win.cmbOpenBids.visible = bids;
        win.txtSelOpenBid.visible = bids;
    });
    Step(app, [&] {
        const char* captions[] = {"Bid Flight: ", "TREK Flight: ", "Scheduled Flight", "Personal Flight",
                                  "Event Flight"};
        for (int i : win.optFltType.indices()) {
            // Unselected options and indices beyond the five captions are skipped. If several
            // options are set, the last one wins; if none is set, the caption keeps its previous
            // value.
            if (win.optFltType[i].value == 0 || i > 4) continue;
            app.bids.flightTypeCaption = captions[i];
            if (i <= 1) app.bids.flightTypeCaption += text::kCRLF + win.cmbOpenBids.text;
        }
    });
    win.frameCurrData.text = app.bids.flightTypeCaption;
    f.touch();
}

void FetchOpenBids(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Control& list = win.cmbOpenBids;
    Control& selected = win.txtSelOpenBid;
    auto& page = app.wt.txtResults;

    // Everything is cleared before the fetch, so a failed fetch or a page without the marker
    // leaves an empty list.
    app.bids.count = 0;
    for (auto& bid : app.bids.entries) {
        app.yield();
        bid.clear();
    }
    list.items.clear();
    list.listIndex = -1;
    list.text.clear();
    selected.text.clear();
    f.touch();

    Step(app, [&] {
        const QueryAddress login = LoginAddress(app);
        app.svc.webPages.cancel();
        page.clear();
        page = app.svc.webPages.fetch(login.wireAddress());
    });
    // Bold tags and cell ends are removed so the text between the markers is plain.
    page = text::Replace(page, "<b>", "");
    page = text::Replace(page, "</b>", "");
    page = text::Replace(page, "</td>", "");

    // The list's marker, then per bid its route identifier and its expiry, up to the row's end.
    constexpr std::string_view kListMarker = "[open bids]";
    constexpr std::string_view kRouteMarker = "Route ID:";
    constexpr std::string_view kExpiresMarker = "Expires";
    constexpr std::string_view kRowEnd = "</tr>";
    long from = text::InStr(page, kListMarker);
    // When the marker is missing, the function returns with an empty list and without showing the
    // kNoBids text.
    if (from == 0) return;

    const long idLen = static_cast<long>(kRouteMarker.size());
    // At most ten entries are stored, indexed by the running count. The code treats positions as
    // 1-based, with 0 meaning not found.
    while (app.bids.count < 10) {
        const long route = text::InStr(page, kRouteMarker, from);
        if (route == 0) break;
        const long expires = text::InStr(page, kExpiresMarker, route);
        if (expires == 0) break;
        std::string routeId;
        // For example, "Route ID: AB12 Expires in 3 days</tr>" yields the route "AB12" and the
        // expiry "Expires in 3 days"; the expiry text starts at the marker itself.
        if (expires > route)
            routeId = text::Trim(text::Mid(page, route + idLen, std::max(0L, expires - route - idLen)));
        const long rowEnd = text::InStr(page, kRowEnd, expires);
        std::string expiry;
        if (rowEnd > expires) expiry = text::Trim(text::Mid(page, expires, rowEnd - expires));
        // A row missing either part is skipped without using up a slot.
        if (!routeId.empty() && !expiry.empty()) {
            app.bids.entries[static_cast<std::size_t>(app.bids.count)] = routeId + "=" + expiry;
            ++app.bids.count;
        }
        // The next search starts from this expiry, so each route marker is read once.
        from = expires;
        app.yield();
    }

    for (int i = 0; i < app.bids.count; ++i) {
        app.yield();
        const std::string& bid = app.bids.entries[static_cast<std::size_t>(i)];
        const auto eq = static_cast<std::int16_t>(text::InStr(bid, "="));
        // The text before '=' is the route, so the combo lists routes only.
        list.items.push_back(text::Left(bid, eq - 1));
    }
    if (list.items.empty())
        selected.text = kNoBids;
    else
        f.selectItem(win.cmbOpenBids, 0);
    f.touch();
}

void cmbOpenBids_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Control& selected = win.txtSelOpenBid;
    selected.text.clear();
    const std::string& current = win.cmbOpenBids.text;
    for (const auto& bid : app.bids.entries) {
        const long eq = text::InStr(bid, "=");
        // Filled entries come first after FetchOpenBids, so the first entry without '=' ends the
        // search.
        if (eq == 0) break;
        if (text::Left(bid, eq - 1) == current) {
            selected.text = text::Mid(bid, eq + 1);
            break;
        }
    }
    f.touch();
}

void imgFltTypeSel_Click(App& app) {
    const std::string& page = app.mainWindow.imgFltTypeSel.tag;
    // An empty tag opens nothing.
    if (!page.empty()) app.svc.shell.openUrl(page);
}

}  // namespace fw::account
