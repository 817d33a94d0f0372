#include "info/map.h"

#include <charconv>
#include <cmath>

#include "common/text.h"
#include "core/settings_store.h"
#include "info/info.h"
#include "info/movies.h"

namespace fw::info {

namespace {

constexpr const char* kMapPage = "/maps/map.adp?latlongtype=decimal&latitude=";
constexpr const char* kMapCaption = " - Map Plus";

// The layout of the first display, in twips. The browser views are larger than the holder and
// start above and left of it, so that the holder shows only the map image of the page (or the
// picture of the trailer page).
constexpr int kInnerPixels = 420;
constexpr int kHolderWidth = 6300, kHolderHeight = 5360;
constexpr int kViewSize = 9900;
constexpr int kMapLeft = -2590, kMapTop = -3600;
constexpr int kMovieLeft = -130, kMovieTop = -950, kMovieWidth = 6700;
constexpr int kGapBelowHolder = 10;

int PxX(App& app, int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / app.svc.windows.twipsPerPixelX()));
}
int PxY(App& app, int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / app.svc.windows.twipsPerPixelY()));
}

// A coordinate as the map service reads it: the shortest plain decimal text, "." as the point.
std::string PlainDecimal(double v) {
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return {buf, r.ptr};
}

// The index of the first selected zoom option.
int ZoomIndex(const MapWindow& win) {
    for (int i : win.optZoom.indices())
        if (win.optZoom[i].value == 1) return i;
    return 0;
}

// The platform gives the map window one browser view. It shows whichever of the two views is
// visible, the trailer view first: placed where that view lies in the holder and loaded with its
// address.
const Control* ShownView(const MapWindow& win) {
    if (win.WebMovie.visible) return &win.WebMovie;
    if (win.WebMap.visible) return &win.WebMap;
    return nullptr;
}

void SyncBrowser(App& app, bool reload) {
    MapWindow& win = app.mapWindow;
    platform::BrowserView& browser = app.svc.mapBrowser;
    const Control* shown = ShownView(win);
    if (shown == nullptr || shown->text.empty()) {
        browser.hide();
        return;
    }
    const Control& holder = win.picMapHolder;
    browser.place(shown->left - holder.left, shown->top - holder.top, shown->width, shown->height);
    if (reload || browser.currentUrl() != shown->text) browser.navigate(shown->text);
    browser.show();
}

// Loads a page into one of the two views; the browser follows when that view is the one shown.
void Navigate(App& app, Control& view, const std::string& url) {
    view.text = url;
    app.frmMap.touch();
    if (ShownView(app.mapWindow) == &view) SyncBrowser(app, true);
}

void SizeMapWindow(App& app, int width, int height) {
    Form& m = app.frmMap;
    const int tppX = app.svc.windows.twipsPerPixelX();
    const int tppY = app.svc.windows.twipsPerPixelY();
    const int borderWidth = m.scaleWidth > 0 ? m.width - m.scaleWidth * tppX : 0;
    const int borderHeight = m.scaleHeight > 0 ? m.height - m.scaleHeight * tppY : 0;
    m.scaleWidth = width;
    m.scaleHeight = height;
    m.width = width * tppX + borderWidth;
    m.height = height * tppY + borderHeight;
}

void LayOut(App& app) {
    MapWindow& win = app.mapWindow;
    Form& m = win.form;
    Step(app, [&] { chkMapOnTop_Click(app); });
    SizeMapWindow(app, kInnerPixels, kInnerPixels);
    Control& holder = win.picMapHolder;
    holder.top = 0;
    holder.left = 0;
    holder.height = PxY(app, kHolderHeight);
    holder.width = PxX(app, kHolderWidth);
    // The views' full-screen property has no counterpart here: the platform view has no chrome of
    // its own to hide.
    Control& web = win.WebMap;
    web.height = PxY(app, kViewSize);
    web.width = PxX(app, kViewSize);
    web.top = PxY(app, kMapTop);
    web.left = PxX(app, kMapLeft);
    Control& movie = win.WebMovie;
    movie.height = PxY(app, kViewSize);
    movie.width = PxX(app, kMovieWidth);
    movie.top = PxY(app, kMovieTop);
    movie.left = PxX(app, kMovieLeft);
    const int below = holder.top + holder.height + PxY(app, kGapBelowHolder);
    for (Control* c : {&win.frameMapLocationMethod, &win.frameMapZooms, &win.chkMapOnTop}) c->top = below;
    win.lblURLMap.visible = false;
    m.touch();
    SyncBrowser(app, false);
}

// The zooms apply to automatic updates only; the map comes back from the trailer.
void ViewingChoiceClick(App& app) {
    MapWindow& win = app.mapWindow;
    Form& m = win.form;
    win.frameMapZooms.visible = win.optMapAuto.checked();
    Control& web = win.WebMap;
    if (!web.visible) {
        Control& movie = win.WebMovie;
        if (movie.visible) movie.visible = false;
        web.visible = true;
        SyncBrowser(app, false);
    }
    m.touch();
}

}  // namespace

std::string MapAddress(App& app) {
    return app.cfg.mapBase + kMapPage + PlainDecimal(app.snapshot.latitudeDeg) +
           "&longitude=" + PlainDecimal(app.snapshot.longitudeDeg);
}

void DisplayMap(App& app) {
    MapWindow& win = app.mapWindow;
    Form& m = win.form;
    m.caption = app.frmFlightwire.caption + kMapCaption;
    app.layout.mapClosed = false;
    const int zoom = ZoomIndex(win);
    const std::string address = MapAddress(app);
    // First display since the window was loaded.
    if (win.lblURLMap.text.empty()) {
        if (win.optManual.checked()) Navigate(app, win.WebMap, address);
        m.loaded = true;
        m.visible = true;
    }
    win.lblURLMap.text = address;
    if (win.WebMap.left != PxX(app, kMapLeft)) LayOut(app);
    if (win.optMapAuto.checked()) Navigate(app, win.WebMap, address + "&zoom=" + text::Str(zoom));
    m.touch();
}

void PlaceBesideMainWindow(App& app) {
    Form& m = app.frmMap;
    const Form& main = app.frmFlightwire;
    const int screenWidth = app.svc.windows.screenWidthTwips();
    m.top = main.top;
    if (main.left + main.width + m.width <= screenWidth) {
        m.left = main.left + main.width;
    } else if (main.left - m.width >= 0) {
        m.left = main.left - m.width;
    } else {
        m.left = main.left;
        m.top = main.top + main.height;
    }
    m.touch();
}

void optZoom_Click(App& app, int) {
    MapWindow& win = app.mapWindow;
    // Before the first display there is no position to zoom in on (the stored zoom is applied at
    // start-up that way).
    const std::string address = win.lblURLMap.text;
    if (address.empty()) return;
    Navigate(app, win.WebMap, address + "&zoom=" + text::Str(ZoomIndex(win)));
}

void optMapAuto_Click(App& app) {
    ViewingChoiceClick(app);
}

void optManual_Click(App& app) {
    ViewingChoiceClick(app);
}

void optMovie_Click(App& app) {
    MapWindow& win = app.mapWindow;
    Form& m = win.form;
    win.frameMapZooms.visible = win.optMapAuto.checked();
    if (win.optMovie.checked()) {
        win.WebMap.visible = false;
        win.WebMovie.visible = true;
        const std::string& trailer = app.movie.trailerAddress;
        if (trailer != "N/A" && !trailer.empty() && IsWebAddress(trailer)) Navigate(app, win.WebMovie, trailer);
    } else {
        win.WebMovie.visible = false;
        win.WebMap.visible = true;
    }
    SyncBrowser(app, false);
    m.touch();
}

void chkMapOnTop_Click(App& app) {
    if (app.mapWindow.chkMapOnTop.value == 1)
        AlwaysOnTopMap(app);
    else
        RemoveFromOnTopMap(app);
}

void AlwaysOnTopMap(App& app) {
    Step(app, [&] {
        if (app.mapWindow.chkMapOnTop.value != 1) return;
        app.svc.windows.setTopmost(app.frmMap.name(), true);
        app.frmMap.topmost = true;
        app.frmMap.touch();
    });
}

void RemoveFromOnTopMap(App& app) {
    Step(app, [&] {
        app.svc.windows.setTopmost(app.frmMap.name(), false);
        app.frmMap.topmost = false;
        app.frmMap.touch();
    });
}

void MapWindowValues(App& app, const settings::StoreValue& store) {
    MapWindow& win = app.mapWindow;
    Form& m = win.form;
    const int screenWidth = app.svc.windows.screenWidthTwips();
    const int screenHeight = app.svc.windows.screenHeightTwips();
    // Mostly on screen: kept as it is; otherwise pulled to the edge it went past.
    Step(app, [&] {
        std::string left = "0";
        if (m.left > -0.3 * m.width && m.left + 0.7 * m.width < screenWidth)
            left = text::Str(m.left);
        else if (m.left > 0)
            left = text::Str(screenWidth - m.width);
        store(settings::keys::kScreenMapLeft, left);
    });
    Step(app, [&] {
        std::string top = "0";
        if (m.top > -200 && m.top + 0.7 * m.height < screenHeight)
            top = text::Str(m.top);
        else if (m.top > 0)
            top = text::Str(screenHeight - m.height);
        store(settings::keys::kScreenMapTop, top);
    });
    Step(app, [&] { store(settings::keys::kMapMethod, win.optMapAuto.checked() ? "Auto" : "Manual"); });
    Step(app, [&] { store(settings::keys::kMapZoom, text::Str(ZoomIndex(win))); });
    Step(app, [&] { store(settings::keys::kMapOnTop, settings::YesNo(win.chkMapOnTop.value == 1)); });
}

void frmMap_Form_Unload(App& app) {
    Form& m = app.frmMap;
    // The stored place is that of the normal window.
    Step(app, [&] {
        if (m.windowState == WindowState::Minimized) m.windowState = WindowState::Normal;
    });
    MapWindowValues(app, [&app](const settings::StoredKey& key, const std::string& value) {
        settings::SaveLoadedSetting(app, key, value);
    });
    app.layout.mapClosed = true;
    Step(app, [&] { app.svc.mapBrowser.hide(); });
}

void chkMap_Click(App& app) {
    MainWindow& win = app.mainWindow;
    Form& main = win.form;
    const bool fullLayout = !win.frameSigns.visible;
    // The compact panel's map switch follows the check box: its tag is set to the other state and
    // its toggle run, as for the sound switches.
    const auto followSwitch = [&](const char* tag) {
        Step(app, [&] {
            win.picSwitch[3].tag = tag;
            main.fire(win.picSwitch[3], "Click");
        });
    };
    if (win.chkMap.value == 1) {
        if (fullLayout) followSwitch("OFF");
        main.touch();
        return;
    }
    if (fullLayout) followSwitch("ON");
    Step(app, [&] { app.svc.interfaceSounds.stop(); });
    Step(app, [&] { UnloadMapWindow(app); });
    main.touch();
}

void UnloadMapWindow(App& app) {
    Form& m = app.frmMap;
    if (!m.loaded) return;
    m.fire("Form", "Unload");
    m.visible = false;
    m.loaded = false;
    m.touch();
}

}  // namespace fw::info
