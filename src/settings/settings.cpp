#include "settings/settings.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "account/flight_type.h"
#include "common/text.h"
#include "core/settings_store.h"
#include "info/map.h"
#include "window_logic/layout.h"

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
    const std::string left = GetSetting(app, keys::kScreenLeft);
    const std::string top = GetSetting(app, keys::kScreenTop);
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
    const std::string left = GetSetting(app, keys::kScreenMapLeft);
    const std::string top = GetSetting(app, keys::kScreenMapTop);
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

void LoadUserName(App& app) {
    const std::string v = GetSetting(app, keys::kPilotUserName);
    if (v.empty()) return;
    app.pilot.userName = v;
    app.mainWindow.txtUSERNAME.text = v;
}

void LoadPassword(App& app) {
    const std::string v = GetSetting(app, keys::kPilotPassword);
    Control& pswrd = app.mainWindow.txtPSWRD;
    if (v.empty()) {
        pswrd.passwordChar = '\0';  // the prompt text stays readable
    } else {
        app.pilot.password = v;
        pswrd.text = v;
        pswrd.passwordChar = '*';
    }
}

void LoadPilotNumber(App& app) {
    const std::string v = GetSetting(app, keys::kPilotNumber);
    if (v.empty()) return;
    app.pilot.pilotNumber = text::CInt(v);  // a number beyond 16 bits cannot be read
    app.mainWindow.lblPILNO.text = text::Str(app.pilot.pilotNumber);
}

void LoadFlightType(App& app) {
    const std::string v = GetSetting(app, keys::kFlightType);
    const int index = v.empty() ? 0 : text::CInt(v);
    // An index that names no option stops the load here.
    app.frmFlightwire.setValue(app.mainWindow.optFltType[index], 1);
    account::optFltType_Click(app, index);
}

// "N" in any letter case unchecks; anything else, missing included, checks.
int CheckedUnlessNo(App& app, const StoredKey& key) {
    return text::UCase(GetSetting(app, key)) == "N" ? 0 : 1;
}

void LoadMapMethod(App& app) {
    MapWindow& win = app.mapWindow;
    Form& m = win.form;
    m.loaded = true;
    const std::string method = GetSetting(app, keys::kMapMethod);
    if (method.empty() || method == "Auto")
        m.setValue(win.optMapAuto, 1);
    else
        m.setValue(win.optManual, 1);
}

void LoadMapZoom(App& app) {
    const int zoom = text::CInt(GetSetting(app, keys::kMapZoom));
    app.frmMap.setValue(app.mapWindow.optZoom[zoom], 1);  // an index that names no option cannot be read
}

void LoadMapOnTop(App& app) {
    app.frmMap.setValue(app.mapWindow.chkMapOnTop, GetSetting(app, keys::kMapOnTop) == "N" ? 0 : 1);
}

void LoadMinsAgoMovie(App& app) {
    const std::string v = GetSetting(app, keys::kMinutesSinceMovie);
    if (text::Val(v) > 0) app.movie.minutesRunning = text::CLng(v);
}

void LoadLastMovie(App& app) {
    std::string v = GetSetting(app, keys::kMovieTitle);
    if (!v.empty()) app.movie.title = v;
    v = GetSetting(app, keys::kMovieIdNumber);
    if (!v.empty()) app.movie.boxOfficeId = v;
    v = GetSetting(app, keys::kMovieTrailerUrl);
    if (!v.empty()) app.movie.trailerAddress = v;
}

// The values the main window stores at shut-down, in order.
void MainWindowValues(App& app, const StoreValue& store) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    // A window partly off screen is remembered at the edge.
    const int sw = app.svc.windows.screenWidthTwips();
    const int sh = app.svc.windows.screenHeightTwips();
    const bool leftOk = f.left > 0 && f.left + f.width - 100 < sw;
    const bool topOk = f.top > 0 && f.top + f.height - 100 < sh;
    store(keys::kScreenLeft, leftOk ? text::SingleText(static_cast<float>(f.left)) : "0");
    store(keys::kScreenTop, topOk ? text::SingleText(static_cast<float>(f.top)) : "0");

    store(keys::kPilotUserName, win.txtUSERNAME.text);
    store(keys::kPilotPassword, win.txtPSWRD.text);
    store(keys::kPilotNumber, win.lblPILNO.text);

    for (int i : win.optFltType.indices()) {
        if (win.optFltType[i].value != 0) {
            store(keys::kFlightType, text::Str(i));
            break;
        }
    }
    store(keys::kLastUrl, app.schedule.lastAddress);
    store(keys::kKeepOnTop, YesNo(app.mainWindow.chkKeepOnTop.checked()));
    store(keys::kSounds, YesNo(app.mainWindow.chkSounds.checked()));
    store(keys::kInflightSounds, YesNo(app.mainWindow.chkInfltSounds.checked()));
    store(keys::kMap, YesNo(app.mainWindow.chkMap.checked()));

    // Without a movie the previous run's movie keys stay as they are.
    if (!app.movie.title.empty()) {
        store(keys::kMinutesSinceMovie, text::Str(app.movie.minutesRunning));
        store(keys::kMovieTitle, app.movie.title);
        store(keys::kMovieIdNumber, app.movie.boxOfficeId);
        store(keys::kMovieTrailerUrl, app.movie.trailerAddress);
    }
    store(keys::kSimulatorFolder, app.install.simulatorFolder);
}

// Keys that could not be read keep, in the record, the value the program put in their place; a
// window closing with that value still in place leaves the stored one alone.
void RememberUnread(App& app, const std::vector<std::string>& unread) {
    auto& record = app.preferences.unreadSettings;
    record.clear();
    const StoreValue remember = [&](const StoredKey& key, const std::string& value) {
        const std::string name = key.name();
        if (std::find(unread.begin(), unread.end(), name) != unread.end()) record[name] = value;
    };
    MainWindowValues(app, remember);
    info::MapWindowValues(app, remember);
}

}  // namespace

void LoadWindowSettings(App& app) {
    // Each key in its own step: a value that cannot be read (a number out of range, an index that
    // names no option) keeps its design value and the rest still load.
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    std::vector<std::string> unread;
    auto load = [&](std::initializer_list<StoredKey> loaded, auto&& fn) {
        if (!Step(app, fn))
            for (const StoredKey& k : loaded) unread.push_back(k.name());
    };
    load({keys::kScreenLeft, keys::kScreenTop}, [&] { PlaceMainWindow(app); });
    load({keys::kScreenMapLeft, keys::kScreenMapTop}, [&] { PlaceMapWindow(app); });
    load({keys::kPilotUserName}, [&] { LoadUserName(app); });
    load({keys::kPilotPassword}, [&] { LoadPassword(app); });
    load({keys::kPilotNumber}, [&] { LoadPilotNumber(app); });
    load({keys::kFlightType}, [&] { LoadFlightType(app); });
    load({keys::kLastUrl}, [&] { app.schedule.lastAddress = GetSetting(app, keys::kLastUrl); });
    load({keys::kKeepOnTop}, [&] {
        f.setValue(win.chkKeepOnTop, CheckedUnlessNo(app, keys::kKeepOnTop));
        if (win.chkKeepOnTop.value == 1) window_logic::AlwaysOnTop(app);
    });
    load({keys::kSounds}, [&] { f.setValue(win.chkSounds, CheckedUnlessNo(app, keys::kSounds)); });
    load({keys::kInflightSounds}, [&] { f.setValue(win.chkInfltSounds, CheckedUnlessNo(app, keys::kInflightSounds)); });
    load({keys::kMap}, [&] { f.setValue(win.chkMap, CheckedUnlessNo(app, keys::kMap)); });
    load({keys::kMapMethod}, [&] { LoadMapMethod(app); });
    load({keys::kMapZoom}, [&] { LoadMapZoom(app); });
    load({keys::kMapOnTop}, [&] { LoadMapOnTop(app); });
    load({keys::kSimulatorFolder}, [&] { app.install.simulatorFolder = GetSetting(app, keys::kSimulatorFolder); });
    load({keys::kMinutesSinceMovie}, [&] { LoadMinsAgoMovie(app); });
    load({keys::kMovieTitle, keys::kMovieIdNumber, keys::kMovieTrailerUrl}, [&] { LoadLastMovie(app); });
    Step(app, [&] { LoadSettingsSection(app); });
    Step(app, [&] { RememberUnread(app, unread); });
    f.touch();
}

void SaveWindowSettings(App& app) {
    Step(app, [&] {
        Form& f = app.frmFlightwire;
        if (f.windowState == WindowState::Minimized) f.windowState = WindowState::Normal;
        MainWindowValues(
            app, [&app](const StoredKey& key, const std::string& value) { SaveLoadedSetting(app, key, value); });
    });
    app.svc.settings.flush();
}

}  // namespace fw::settings
