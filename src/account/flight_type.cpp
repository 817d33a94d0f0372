#include "account/flight_type.h"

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
        const Control& src = win.imgFltTypes[index];
        Control& sel = win.imgFltTypeSel;
        sel.picture = src.picture;
        sel.tag = src.tag;
        sel.toolTip = src.toolTip;
    });
    Step(app, [&] {
        const bool bids = index <= 1;
        win.lblYOB.visible = bids;
        win.cmbOpenBids.visible = bids;
        win.txtSelOpenBid.visible = bids;
    });
    Step(app, [&] {
        const char* captions[] = {"Bid Flight: ", "TREK Flight: ", "Scheduled Flight", "Personal Flight",
                                  "Event Flight"};
        for (int i : win.optFltType.indices()) {
            if (win.optFltType[i].value == 0 || i > 4) continue;
            app.st.strFltTypeCaption = captions[i];
            if (i <= 1) app.st.strFltTypeCaption += text::kCRLF + win.cmbOpenBids.text;
        }
    });
    win.frameCurrData.text = app.st.strFltTypeCaption;
    f.touch();
}

void GetOpenBids(App& app) {
    auto& st = app.st;
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Control& list = win.cmbOpenBids;
    Control& selected = win.txtSelOpenBid;
    auto& page = app.wt.txtResults;

    st.intBidCount = 0;
    st.lngPos1 = st.lngPos2 = st.lngPos3 = st.lngPos4 = 0;
    for (auto& bid : st.strBids) {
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
        st.strURL = login.address();
        app.svc.inet1.cancel();
        page.clear();
        page = app.svc.inet1.fetch(login.wireAddress());
    });
    page = text::Replace(page, "<b>", "");
    page = text::Replace(page, "</b>", "");
    page = text::Replace(page, "</td>", "");

    st.strBidsMarker1 = "[open bids]";
    st.strBidsMarker2 = "Route ID:";
    st.strBidsMarker3 = "Expires";
    st.strBidsMarker4 = "</tr>";
    st.lngPos1 = text::InStr(page, st.strBidsMarker1);
    if (st.lngPos1 == 0) return;

    const long idLen = static_cast<long>(st.strBidsMarker2.size());
    while (st.intBidCount < 10) {
        st.lngPos2 = text::InStr(page, st.strBidsMarker2, st.lngPos1);
        if (st.lngPos2 == 0) break;
        st.lngPos3 = text::InStr(page, st.strBidsMarker3, st.lngPos2);
        if (st.lngPos3 == 0) break;
        st.strBidRouteID.clear();
        if (st.lngPos3 > st.lngPos2)
            st.strBidRouteID = text::Trim(
                text::Mid(page, st.lngPos2 + idLen, std::max(0L, static_cast<long>(st.lngPos3) - st.lngPos2 - idLen)));
        st.lngPos4 = text::InStr(page, st.strBidsMarker4, st.lngPos3);
        st.strBidExpires.clear();
        if (st.lngPos4 > st.lngPos3)
            st.strBidExpires = text::Trim(text::Mid(page, st.lngPos3, st.lngPos4 - st.lngPos3));
        if (!st.strBidRouteID.empty() && !st.strBidExpires.empty()) {
            st.strBids[static_cast<std::size_t>(st.intBidCount)] = st.strBidRouteID + "=" + st.strBidExpires;
            ++st.intBidCount;
        }
        st.lngPos1 = st.lngPos3;
        app.yield();
    }

    for (int i = 0; i < st.intBidCount; ++i) {
        app.yield();
        const std::string& bid = st.strBids[static_cast<std::size_t>(i)];
        st.intEqPos = static_cast<std::int16_t>(text::InStr(bid, "="));
        list.items.push_back(text::Left(bid, st.intEqPos - 1));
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
    for (const auto& bid : app.st.strBids) {
        const long eq = text::InStr(bid, "=");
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
    if (!page.empty()) app.svc.shell.openUrl(page);
}

}  // namespace fw::account
