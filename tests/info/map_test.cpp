// The map window: first display and layout, automatic and manual viewing, zoom, the trailer view on
// the one browser view, keep on top, the map check box, and what closing stores.
#include "info/map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "info/info.h"
#include "test_platform.h"

namespace fw::info {
namespace {

// Map addresses without the zoom parameter; tests append "&zoom=N" where a zoom applies.
const std::string kJfk = "http://map.test/maps/map.adp?latlongtype=decimal&latitude=40.6413&longitude=-73.7781";
const std::string kLhr = "http://map.test/maps/map.adp?latlongtype=decimal&latitude=51.4775&longitude=-0.4614";
const std::string kTrailer = "http://movies.test/trailer/1808411001.html";

// Each test starts with the info handlers wired, the main caption the map's caption is built from,
// and the position at kJfk.
struct MapTest : ::testing::Test {
    test::TestApp t;
    App& app = t.app;
    Form& map = app.frmMap;
    test::FakeBrowser& browser = t.p.browser;

    MapTest() {
        WireInfo(app);
        app.frmFlightwire.caption = "FLW  v2.00";
        At(40.6413, -73.7781);
    }
    void At(double lat, double lon) {
        app.snapshot.latitudeDeg = lat;
        app.snapshot.longitudeDeg = lon;
    }
    std::string Stored(const std::string& section, const std::string& key) {
        return t.p.settings.get("Flightwire", section, key);
    }
    // Runs the Unload handler, then marks the form hidden and unloaded so the next DisplayMap
    // loads it again.
    void Close() {
        map.fire("Form", "Unload");
        map.visible = map.loaded = false;
    }
};

// With design values the first display is automatic at zoom 0, the first zoom option.
TEST_F(MapTest, FirstDisplayOpensLaysOutAndLoadsTheMapAtTheChosenZoom) {
    DisplayMap(app);

    EXPECT_TRUE(map.loaded);
    EXPECT_TRUE(map.visible);
    EXPECT_EQ(map.caption, "FLW  v2.00 - Map Plus");
    EXPECT_FALSE(app.layout.mapClosed);
    EXPECT_EQ(app.mapWindow.lblURLMap.text, kJfk);
    EXPECT_FALSE(app.mapWindow.lblURLMap.visible);
    ASSERT_EQ(browser.urls, std::vector<std::string>{kJfk + "&zoom=0"});

    // 420 x 420 pixels inside; the views larger than the holder and partly outside it (twips / 15).
    EXPECT_EQ(map.scaleWidth, 420);
    // 6300 twips wide / 15 = 420 pixels; the controls below start at 358, one pixel under the
    // 357-pixel holder.
    EXPECT_EQ(map.scaleHeight, 420);
    EXPECT_EQ(map.width, 6300);
    const Control& holder = app.mapWindow.picMapHolder;
    EXPECT_EQ(std::vector<int>({holder.left, holder.top, holder.width, holder.height}),
              std::vector<int>({0, 0, 420, 357}));
    const Control& web = app.mapWindow.WebMap;
    EXPECT_EQ(std::vector<int>({web.left, web.top, web.width, web.height}), std::vector<int>({-173, -240, 660, 660}));
    const Control& movie = app.mapWindow.WebMovie;
    EXPECT_EQ(std::vector<int>({movie.left, movie.top, movie.width, movie.height}),
              std::vector<int>({-9, -63, 447, 660}));
    for (const char* below : {"frameMapLocationMethod", "frameMapZooms", "chkMapOnTop"})
        EXPECT_EQ(map(below).top, 358) << below;
    // The platform's view shows the map where WebMap lies.
    EXPECT_TRUE(browser.shown);
    EXPECT_EQ(std::vector<int>({browser.left, browser.top, browser.width, browser.height}),
              std::vector<int>({-173, -240, 660, 660}));
    EXPECT_FALSE(t.p.windows.topmost["frmMap"]);  // "Keep On Top" unchecked as designed
}

TEST_F(MapTest, AutomaticUpdateReloadsOnEveryDisplayAtTheChosenZoom) {
    DisplayMap(app);
    // A zoom click reloads at once, and a display at the same place reloads again, which gives the
    // third, repeated address.
    map.click(app.mapWindow.optZoom[6]);
    EXPECT_EQ(browser.urls.back(), kJfk + "&zoom=6");
    DisplayMap(app);
    At(51.4775, -0.4614);
    DisplayMap(app);
    EXPECT_EQ(browser.urls,
              std::vector<std::string>({kJfk + "&zoom=0", kJfk + "&zoom=6", kJfk + "&zoom=6", kLhr + "&zoom=6"}));
    EXPECT_EQ(app.mapWindow.lblURLMap.text, kLhr);
}

TEST_F(MapTest, ManualViewLoadsOnceWithoutZoomThenOnlyOnZoomClicks) {
    // Manual hides the zooms and loads the plain address once; later displays only update
    // lblURLMap.
    map.click(app.mapWindow.optManual);
    EXPECT_FALSE(app.mapWindow.frameMapZooms.visible);
    DisplayMap(app);
    EXPECT_EQ(browser.urls, std::vector<std::string>{kJfk});

    At(51.4775, -0.4614);
    DisplayMap(app);
    EXPECT_EQ(browser.urls.size(), 1u);  // nothing loaded, the address only remembered
    EXPECT_EQ(app.mapWindow.lblURLMap.text, kLhr);

    // Setting a zoom option loads the remembered address, here kLhr, with that zoom.
    map.setValue(app.mapWindow.optZoom[3], 1);
    EXPECT_EQ(browser.urls.back(), kLhr + "&zoom=3");
}

TEST_F(MapTest, PositionInTheAddress) {
    const struct {
        double lat, lon;
        const char* query;
    } cases[] = {
        {51.4775, -0.4614, "latitude=51.4775&longitude=-0.4614"},
        {-33.9461, 151.1772, "latitude=-33.9461&longitude=151.1772"},
        {0, 0, "latitude=0&longitude=0"},
        {47, -122.5, "latitude=47&longitude=-122.5"},
        {0.00001, -179.99999, "latitude=0.00001&longitude=-179.99999"},
    };
    // Coordinates print as plain decimals without trailing zeros or exponent: 47 stays "47", 0
    // stays "0" and 0.00001 is not written as 1e-05.
    for (const auto& c : cases) {
        At(c.lat, c.lon);
        EXPECT_EQ(MapAddress(app), std::string("http://map.test/maps/map.adp?latlongtype=decimal&") + c.query);
    }
}

TEST_F(MapTest, AZoomClickBeforeTheFirstDisplayLoadsNothing) {
    // As start-up applies the stored zoom: no position yet, so no address to zoom in on.
    map.setValue(app.mapWindow.optZoom[4], 1);
    EXPECT_TRUE(browser.urls.empty());
    DisplayMap(app);
    EXPECT_EQ(browser.urls, std::vector<std::string>{kJfk + "&zoom=4"});
}

TEST_F(MapTest, TrailerTakesTheViewAndTheMapComesBack) {
    DisplayMap(app);
    app.movie.trailerAddress = kTrailer;
    app.mapWindow.optMovie.visible = true;
    // The trailer clears the automatic option, hides the zooms and moves the browser to WebMovie's
    // rectangle.
    map.click(app.mapWindow.optMovie);

    EXPECT_FALSE(app.mapWindow.WebMap.visible);
    EXPECT_TRUE(app.mapWindow.WebMovie.visible);
    EXPECT_FALSE(app.mapWindow.frameMapZooms.visible);
    EXPECT_EQ(app.mapWindow.optMapAuto.value, 0);
    EXPECT_EQ(browser.urls.back(), kTrailer);
    EXPECT_EQ(std::vector<int>({browser.left, browser.top, browser.width, browser.height}),
              std::vector<int>({-9, -63, 447, 660}));

    // While the trailer is chosen the map is not reloaded.
    const std::size_t loads = browser.urls.size();
    At(51.4775, -0.4614);
    DisplayMap(app);
    EXPECT_EQ(browser.urls.size(), loads);
    EXPECT_EQ(app.mapWindow.lblURLMap.text, kLhr);

    // Back to the map: its last page shows again, where the map lies.
    map.click(app.mapWindow.optMapAuto);
    EXPECT_TRUE(app.mapWindow.WebMap.visible);
    EXPECT_FALSE(app.mapWindow.WebMovie.visible);
    EXPECT_TRUE(app.mapWindow.frameMapZooms.visible);
    EXPECT_EQ(browser.urls.back(), kJfk + "&zoom=0");
    EXPECT_EQ(std::vector<int>({browser.left, browser.top, browser.width, browser.height}),
              std::vector<int>({-173, -240, 660, 660}));
}

TEST_F(MapTest, TrailerChoiceWithoutAUsableAddressLoadsNothing) {
    // Each address gets a fresh app; "N/A", empty and non-http schemes select the movie view but
    // load and show nothing.
    for (const char* trailer : {"N/A", "", "javascript:alert(1)", "file:///etc/passwd"}) {
        test::TestApp fresh;
        WireInfo(fresh.app);
        DisplayMap(fresh.app);
        fresh.app.movie.trailerAddress = trailer;
        const std::size_t loads = fresh.p.browser.urls.size();
        fresh.app.frmMap.click("optMovie");
        EXPECT_TRUE(fresh.app.frmMap("WebMovie").visible) << trailer;
        EXPECT_EQ(fresh.p.browser.urls.size(), loads) << trailer;
        EXPECT_FALSE(fresh.p.browser.shown) << trailer;  // the empty view shows nothing
    }
}

TEST_F(MapTest, KeepOnTop) {
    // Each click flips both the window manager's topmost flag and the form's.
    map.click(app.mapWindow.chkMapOnTop);
    EXPECT_TRUE(t.p.windows.topmost["frmMap"]);
    EXPECT_TRUE(map.topmost);
    map.click(app.mapWindow.chkMapOnTop);
    EXPECT_FALSE(t.p.windows.topmost["frmMap"]);
    EXPECT_FALSE(map.topmost);
    // Laying out applies the box as it stands.
    app.mapWindow.chkMapOnTop.value = 1;
    DisplayMap(app);
    EXPECT_TRUE(t.p.windows.topmost["frmMap"]);
}

TEST_F(MapTest, ClosingStoresPlaceAndOptions) {
    const struct {
        int left, top;
        const char* storedLeft;
        const char* storedTop;
    } cases[] = {
        {15000, 2000, "12900", "2000"},  // less than 70 % on screen: pulled in to the right edge
        {13400, 2000, "13400", "2000"}, {-100, -100, "-100", "-100"},  // a little past the left and top edges: kept
        {-1900, -200, "0", "0"},                                       // further: at the edge
        {3000, 11000, "3000", "8100"},
    };
    // The screen is 19200 twips wide and the map 6300: at 15000 only 4200 (67%) shows, so it moves
    // to 19200 − 6300 = 12900; at 13400, 5800 (92%) shows and it stays.
    for (const auto& c : cases) {
        test::TestApp fresh;
        WireInfo(fresh.app);
        DisplayMap(fresh.app);
        Form& m = fresh.app.frmMap;
        ASSERT_EQ(m.width, 6300);
        m.left = c.left;
        m.top = c.top;
        // Minimized, the stored place is still taken from left and top.
        m.windowState = WindowState::Minimized;
        m.fire("Form", "Unload");
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        EXPECT_EQ(fresh.p.settings.get("Flightwire", "Screen", "Map-Left"), c.storedLeft);
        EXPECT_EQ(fresh.p.settings.get("Flightwire", "Screen", "Map-Top"), c.storedTop);
    }

    // Options stored on close: a chosen trailer is written as Manual, with zoom 7 and keep on top
    // as Y.
    DisplayMap(app);
    map.click(app.mapWindow.optZoom[7]);
    map.click(app.mapWindow.chkMapOnTop);
    app.movie.trailerAddress = kTrailer;
    map.click(app.mapWindow.optMovie);
    Close();
    EXPECT_EQ(Stored("Options", "MapAutoMan"), "Manual");  // a chosen trailer counts as manual
    EXPECT_EQ(Stored("Options", "MapZoom"), "7");
    EXPECT_EQ(Stored("Options", "MapOnTop"), "Y");
    EXPECT_TRUE(app.layout.mapClosed);
    // Closing also hides the browser double.
    EXPECT_FALSE(browser.shown);
}

TEST_F(MapTest, AClosedWindowComesBackWithItsDesignValues) {
    // Closing stores the chosen options, then resets the controls to design values: empty address,
    // automatic, zoom 0, not on top.
    map.click(app.mapWindow.optManual);
    map.click(app.mapWindow.optZoom[5]);
    DisplayMap(app);
    Close();
    EXPECT_EQ(Stored("Options", "MapAutoMan"), "Manual");
    EXPECT_EQ(app.mapWindow.lblURLMap.text, "");
    EXPECT_EQ(app.mapWindow.optMapAuto.value, 1);
    EXPECT_EQ(app.mapWindow.optZoom[0].value, 1);
    EXPECT_EQ(app.mapWindow.optZoom[5].value, 0);
    EXPECT_EQ(app.mapWindow.chkMapOnTop.value, 0);

    browser.urls.clear();
    At(51.4775, -0.4614);
    DisplayMap(app);
    EXPECT_FALSE(app.layout.mapClosed);
    EXPECT_TRUE(map.visible);
    EXPECT_EQ(app.mapWindow.WebMap.left, -173);  // laid out again
    EXPECT_EQ(browser.urls, std::vector<std::string>{kLhr + "&zoom=0"});
    Close();
    // The second close stores the reset values, since nothing was chosen after reopening.
    EXPECT_EQ(Stored("Options", "MapAutoMan"), "Auto");
    EXPECT_EQ(Stored("Options", "MapZoom"), "0");
    EXPECT_EQ(Stored("Options", "MapOnTop"), "N");
}

// Closed, the window takes its design width of 9000 and is placed beside the main window, trying
// right, then left, then below.
TEST_F(MapTest, AReloadedWindowOpensBesideTheMainWindowNeverOverIt) {
    Form& main = app.frmFlightwire;
    main.width = 5700, main.height = 4800, main.top = 300;  // the screen is 19200 twips wide
    struct Case {
        int mainLeft;
        int mapLeft, mapTop;
    } cases[] = {{0, 5700, 300},       // at its right
                 {12000, 3000, 300},   // no room at the right: at its left
                 {6000, 6000, 5100}};  // room on neither side: below it
    // Main at 0 ends at 5700, so the map goes there. At 12000 it ends at 17700, leaving 1500 on
    // the right, so 12000 − 9000 = 3000. At 6000 it ends at 11700, leaving 7500 right and 6000
    // left, both under 9000, so below: 300 + 4800 = 5100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainLeft);
        main.left = c.mainLeft;
        DisplayMap(app);
        Close();
        EXPECT_EQ(map.width, 9000);
        EXPECT_EQ(map.left, c.mapLeft);
        EXPECT_EQ(map.top, c.mapTop);
    }
}

TEST_F(MapTest, MapCheckBox) {
    Form& main = app.frmFlightwire;
    // Index 3 of picSwitch is added when the form lacks it, and its click records the index and
    // the tag at the moment the toggle runs.
    if (!main.has("picSwitch", 3)) main.add("picSwitch", ControlType::Picture, 3, "frameSigns");
    std::vector<std::string> toggles;  // the switch's tag when its toggle runs
    main.on("picSwitch_Click", [&](int i) { toggles.push_back(std::to_string(i) + app.mainWindow.picSwitch[3].tag); });
    app.mainWindow.frameSigns.visible = false;  // full layout: the compact switch is kept in step

    // Checking with the full layout toggles the compact switch from its OFF tag; the map waits for
    // the next DisplayMap.
    main.setValue(app.mainWindow.chkMap, 1);
    EXPECT_EQ(toggles, std::vector<std::string>{"3OFF"});
    EXPECT_FALSE(map.loaded);  // nothing shown until the next display

    DisplayMap(app);
    t.p.interfaceSounds.playing = true;
    // Unchecking toggles again, stops the interface sound, closes the map and stores its options.
    main.setValue(app.mainWindow.chkMap, 0);
    EXPECT_EQ(toggles, std::vector<std::string>({"3OFF", "3ON"}));
    EXPECT_FALSE(t.p.interfaceSounds.playing);
    EXPECT_FALSE(map.loaded);
    EXPECT_FALSE(map.visible);
    EXPECT_TRUE(app.layout.mapClosed);
    EXPECT_EQ(Stored("Options", "MapAutoMan"), "Auto");

    // With the compact panel showing, the switch is left alone.
    app.mainWindow.frameSigns.visible = true;
    // With frameSigns visible no toggle runs, so the count stays at two.
    main.setValue(app.mainWindow.chkMap, 1);
    main.setValue(app.mainWindow.chkMap, 0);
    EXPECT_EQ(toggles.size(), 2u);
}

}  // namespace
}  // namespace fw::info
