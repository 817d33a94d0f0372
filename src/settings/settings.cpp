#include "settings/settings.h"

#include "account/flight_type.h"
#include "common/text.h"
#include "settings/store.h"
#include "ui/layout.h"

namespace fw::settings {

namespace {

// A stored position: the numeric value of the text, in whole twips.
int Twips(const std::string& stored) {
    return text::CLng(text::Val(stored));
}

// Top edge, horizontally centred; a window wider than the screen is narrowed to it.
void CentreAcross(Form& f, int screenWidth) {
    f.top = 0;
    if (screenWidth >= f.width) {
        f.left = (screenWidth - f.width) / 2;
    } else {
        f.left = 0;
        f.width = screenWidth;
    }
}

void PlaceMainWindow(App& app) {
    Form& f = app.frmFlightwire;
    const int sw = app.svc.windows.screenWidthTwips();
    const int sh = app.svc.windows.screenHeightTwips();
    const std::string left = GetSetting(app, "Screen", "Left");
    const std::string top = GetSetting(app, "Screen", "Top");
    if (left.empty() || top.empty()) {
        CentreAcross(f, sw);
        return;
    }
    f.left = Twips(left);
    f.top = Twips(top);
    if (f.left < 0) f.left = 0;
    if (f.top < 0) f.top = 0;
    if (f.left + f.width > sw) {
        f.left = sw - f.width - 100;
        if (f.left < 0) f.left = 0;
    }
    if (f.top + f.height > sh) {
        f.top = sh - f.height - 400;
        if (f.top < 0) f.top = 0;
    }
}

// The map window may start partly off the left or top edge, and needs only most of it on screen.
void PlaceMapWindow(App& app) {
    Form& f = app.frmMap;
    f.loaded = true;
    const int sw = app.svc.windows.screenWidthTwips();
    const int sh = app.svc.windows.screenHeightTwips();
    const std::string left = GetSetting(app, "Screen", "Map-Left");
    const std::string top = GetSetting(app, "Screen", "Map-Top");
    if (left.empty() || top.empty()) {
        CentreAcross(f, sw);
        return;
    }
    f.left = Twips(left);
    f.top = Twips(top);
    if (f.left < -300) f.left = 0;
    if (f.top < -100) f.top = 0;
    if (f.left + 0.7 * f.width > sw) {
        f.left = sw - f.width - 10;
        if (f.left < 0) f.left = 0;
    }
    if (f.top + 0.7 * f.height > sh) {
        f.top = sh - f.height - 400;
        if (f.top < 0) f.top = 0;
    }
}

void LoadPilot(App& app) {
    Form& f = app.frmFlightwire;
    std::string v = GetSetting(app, "Pilot", "USERNAME");
    if (!v.empty()) {
        app.st.strUSERNAME = v;
        f("txtUSERNAME").text = v;
    }
    v = GetSetting(app, "Pilot", "PSWRD");
    Control& pswrd = f("txtPSWRD");
    if (v.empty()) {
        pswrd.passwordChar = '\0';  // the prompt text stays readable
    } else {
        app.st.strPSWRD = v;
        pswrd.text = v;
        pswrd.passwordChar = '*';
    }
    v = GetSetting(app, "Pilot", "PILNO");
    if (!v.empty()) {
        app.st.intPILNO = text::CInt(v);
        f("lblPILNO").text = text::Str(app.st.intPILNO);
    }
}

void LoadFlightType(App& app) {
    const std::string v = GetSetting(app, "Options", "optFltType");
    const int index = v.empty() ? 0 : text::CInt(v);
    app.frmFlightwire.setValue("optFltType", index, 1);  // an index that names no option stops the load here
    account::optFltType_Click(app, index);
}

// "N" in any letter case unchecks; anything else, missing included, checks.
int CheckedUnlessNo(App& app, const std::string& key) {
    return text::UCase(GetSetting(app, "Options", key)) == "N" ? 0 : 1;
}

void LoadMapOptions(App& app) {
    Form& m = app.frmMap;
    m.loaded = true;
    const std::string method = GetSetting(app, "Options", "MapAutoMan");
    if (method.empty() || method == "Auto")
        m.setValue("optMapAuto", 1);
    else
        m.setValue("optManual", 1);
    const int zoom = text::CInt(GetSetting(app, "Options", "MapZoom"));
    m.setValue("optZoom", zoom, 1);  // an index that names no option stops the load here
    m.setValue("chkMapOnTop", GetSetting(app, "Options", "MapOnTop") == "N" ? 0 : 1);
}

void LoadLastMovie(App& app) {
    std::string v = GetSetting(app, "Last", "MinsAgoMovie");
    if (text::Val(v) > 0) app.st.lngMinsAgoMovie = text::CLng(v);
    v = GetSetting(app, "Last", "MovieTitle");
    if (!v.empty()) app.st.strMovieTitle = v;
    v = GetSetting(app, "Last", "MovieIDNumber");
    if (!v.empty()) app.pw.strMovieIDNumber = v;
    v = GetSetting(app, "Last", "MovieTrailerURL");
    if (!v.empty()) app.pw.strMovieTrailerURL = v;
}

}  // namespace

void GetRegSettings(App& app) {
    // No error handling of its own: the first failing step ends the load, and the later keys keep
    // their design values.
    Step(app, [&] {
        Form& f = app.frmFlightwire;
        PlaceMainWindow(app);
        PlaceMapWindow(app);
        LoadPilot(app);
        LoadFlightType(app);
        app.st.strLastURL = GetSetting(app, "Options", "strLastURL");
        f.setValue("chkKeepOnTop", CheckedUnlessNo(app, "KeepOnTop"));
        if (f("chkKeepOnTop").value == 1) ui::AlwaysOnTop(app);
        f.setValue("chkSounds", CheckedUnlessNo(app, "Sounds"));
        f.setValue("chkInfltSounds", CheckedUnlessNo(app, "Sounds-Inflight"));
        f.setValue("chkMap", CheckedUnlessNo(app, "Map"));
        LoadMapOptions(app);
        app.st.strFS2002Path = GetSetting(app, "Options", "FS2002Path");
        LoadLastMovie(app);
        GetSettings(app);
        f.touch();
    });
}

void SaveRegSettings(App& app) {
    Step(app, [&] {
        Form& f = app.frmFlightwire;
        if (f.windowState == WindowState::Minimized) f.windowState = WindowState::Normal;

        // A window partly off screen is remembered at the edge.
        const int sw = app.svc.windows.screenWidthTwips();
        const int sh = app.svc.windows.screenHeightTwips();
        const bool leftOk = f.left > 0 && f.left + f.width - 100 < sw;
        const bool topOk = f.top > 0 && f.top + f.height - 100 < sh;
        SaveSetting(app, "Screen", "Left", leftOk ? text::SingleText(static_cast<float>(f.left)) : "0");
        SaveSetting(app, "Screen", "Top", topOk ? text::SingleText(static_cast<float>(f.top)) : "0");

        SaveSetting(app, "Pilot", "USERNAME", f("txtUSERNAME").text);
        SaveSetting(app, "Pilot", "PSWRD", f("txtPSWRD").text);
        SaveSetting(app, "Pilot", "PILNO", f("lblPILNO").text);

        for (int i : f.indices("optFltType")) {
            if (f("optFltType", i).value != 0) {
                SaveSetting(app, "Options", "optFltType", text::Str(i));
                break;
            }
        }
        SaveSetting(app, "Options", "strLastURL", app.st.strLastURL);
        SaveSetting(app, "Options", "KeepOnTop", YesNo(app.checked("chkKeepOnTop")));
        SaveSetting(app, "Options", "Sounds", YesNo(app.checked("chkSounds")));
        SaveSetting(app, "Options", "Sounds-Inflight", YesNo(app.checked("chkInfltSounds")));
        SaveSetting(app, "Options", "Map", YesNo(app.checked("chkMap")));

        // Without a movie the previous run's movie keys stay as they are.
        if (!app.st.strMovieTitle.empty()) {
            SaveSetting(app, "Last", "MinsAgoMovie", text::Str(app.st.lngMinsAgoMovie));
            SaveSetting(app, "Last", "MovieTitle", app.st.strMovieTitle);
            SaveSetting(app, "Last", "MovieIDNumber", app.pw.strMovieIDNumber);
            SaveSetting(app, "Last", "MovieTrailerURL", app.pw.strMovieTrailerURL);
        }
        SaveSetting(app, "Options", "FS2002Path", app.st.strFS2002Path);
    });
    app.svc.settings.flush();
}

}  // namespace fw::settings
