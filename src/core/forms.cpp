// The windows' controls with their design-time values. Positions are pixels inside the window;
// the Qt layer lays the widgets out from them.
#include <string>

#include "core/window_controls.h"

namespace fw {
namespace {

using T = ControlType;

// Registers a control on the form under its name, index and container name, then sets its caption
// text. An index of -1 makes a lone control, while 0, 1, 2... build a control array such as lblfd.
// The reference comes back so a caller can chain Place or set further fields.
Control& Add(Form& f, const std::string& name, T type, const std::string& text, const std::string& container = {},
             int index = -1) {
    Control& c = f.add(name, type, index, container);
    c.text = text;
    return c;
}

// Sets the control's position and size on the window's pixel grid (scaleWidth by scaleHeight) and
// returns the same control, so Place(Add(...), ...) builds and places in one expression.
Control& Place(Control& c, int l, int t, int w, int h) {
    c.left = l;
    c.top = t;
    c.width = w;
    c.height = h;
    return c;
}

}  // namespace

// The main window, 370 x 289 pixels in the full layout:
//   top strip (0..60):     the arrow button cmdResizeForm at the left, "Options" beside it;
//   middle (60..212):      the flight-data panel (left) and the flight-type panel (right);
//   bottom (214..287):     the pilot's login and open bids.
// The compact layout (cmdResizeForm) keeps the arrow, the flight-data panel moved to the
// left edge below the arrow, and in the top strip the twin buttons and the cabin panel frameSigns;
// the window is then the data panel's width, so the flight-type panel lies outside it.
// Controls inside a frame carry window coordinates of the full layout and move with the frame.
Form& BuildMainWindow(Form& f, const std::string& serverBase) {
    // The outer size is kept at fifteen units per pixel (370 × 15 = 5550, 289 × 15 = 4335), while
    // the scale fields give the 370 by 289 grid that every Place below uses.
    f.width = 370 * 15;
    f.height = 289 * 15;
    f.scaleWidth = 370;
    f.scaleHeight = 289;

    // Menus; the tray's menu is a hidden top-level menu.
    Add(f, "zmnuFlightwire", T::Menu, "Flightwire").visible = false;
    // Its container is the hidden tray menu, so Open is an entry of that menu, not of the menu
    // bar.
    Add(f, "mnuOpen", T::Menu, "Open", "zmnuFlightwire");
    Add(f, "MenuSettings", T::Menu, "&Settings");
    // The flights the recorder wrote: the logbook window, and their folder.
    Add(f, "MenuLogbook", T::Menu, "&Logbook");
    Add(f, "mnuLogbookShow", T::Menu, "Flight &logbook...", "MenuLogbook");
    Add(f, "mnuLogbookFolder", T::Menu, "Open the &recordings folder", "MenuLogbook");
    Add(f, "mnuAbout", T::Menu, "&About");
    Add(f, "mnuExit", T::Menu, "E&xit");

    // Layout switch: its picture comes from one of two hidden holders.
    Control& arrow = Place(Add(f, "cmdResizeForm", T::Button, ""), 2, 3, 14, 57);
    // The tag "Left" starts in step with the arrow_left picture, the same one the hidden
    // cmdArrowLeft holds.
    arrow.tag = "Left";
    arrow.picture = "arrow_left";
    Add(f, "cmdArrowLeft", T::Button, "").picture = "arrow_left";
    Add(f, "cmdArrowRight", T::Button, "").picture = "arrow_right";
    // The two holders are never shown: they only carry the pictures the arrow button takes from
    // them.
    f("cmdArrowLeft").visible = f("cmdArrowRight").visible = false;

    // Options: start and stop, tray, the four switches' check boxes and the full panel's signs.
    Place(Add(f, "frameStartStop", T::Frame, "Options"), 18, 0, 350, 60);
    Place(Add(f, "cmdStart", T::Button, "Start", "frameStartStop"), 23, 14, 54, 22).toolTip =
        "Start sending data to Skyvale";
    // Stop starts disabled while Start is enabled; the compact cmdStop2 is disabled the same way
    // further down.
    Control& stop = Place(Add(f, "cmdStop", T::Button, "Stop", "frameStartStop"), 79, 14, 54, 22);
    stop.toolTip = "Stop sending data to Skyvale";
    stop.enabled = false;
    Place(Add(f, "cmdSysTray", T::Button, "Sys Tray", "frameStartStop"), 135, 14, 62, 22);
    // The signs sit on the frame's bottom row; their picture, colours, tag and tooltip are set to
    // the OFF look near the end of this builder.
    Place(Add(f, "picSeatbelts", T::Picture, "SEATBELTS", "frameStartStop"), 23, 40, 86, 15);
    Place(Add(f, "picSmoking", T::Picture, "NO SMOKING", "frameStartStop"), 111, 40, 86, 15);
    // The four check boxes form two columns (x 203 and 285) on two rows (y 16 and 38); chkMap
    // takes the lower right place.
    Place(Add(f, "chkKeepOnTop", T::CheckBox, "K.O.T.", "frameStartStop"), 203, 16, 80, 17);
    Place(Add(f, "chkSounds", T::CheckBox, "G.S.", "frameStartStop"), 285, 16, 78, 17);
    Place(Add(f, "chkInfltSounds", T::CheckBox, "I.S.", "frameStartStop"), 203, 38, 80, 17);
    Place(Add(f, "chkMap", T::CheckBox, "Map", "frameStartStop"), 285, 38, 78, 17);
    // This one has exactly chkMap's rectangle and is hidden, so it never shows over it.
    Place(Add(f, "chkStopSysTray", T::CheckBox, "Hidden Stop SysTray", "frameStartStop"), 285, 38, 78, 17).visible =
        false;

    // Current flight data
    Place(Add(f, "frameCurrData", T::Frame, ""), 2, 60, 206, 152);
    // The four header labels and the data lamp share the row at y 73 to 74 across the panel's top.
    Place(Add(f, "lblAirlineNameFltNum", T::Label, "", "frameCurrData"), 6, 74, 100, 12);
    Place(Add(f, "lblEstFltTime", T::Label, "", "frameCurrData"), 108, 74, 26, 12);
    Place(Add(f, "lblMinsGroundRemain", T::Label, "", "frameCurrData"), 136, 74, 28, 12);
    Place(Add(f, "lblInfltSoundNum", T::Label, "", "frameCurrData"), 166, 74, 16, 12);
    Place(Add(f, "picDataComm", T::Picture, "", "frameCurrData"), 190, 73, 14, 13).backColor = colours::Yellow;
    // lines and switchTips are parallel: entry i of each belongs to the same row, and the loop
    // below reads all 12 of both.
    const char* lines[] = {"Hdg: ", "AltClr: ", "ATC: ", "Orig:", "Slew:",    "Pause:",
                           "GS:",   "Alt:",     "FP:",   "Dest:", "SimRate:", "Interval:"};
    const char* switchTips[] = {"Hdg", "AltClr", "ATC",         "Orig", "Slew",    "Pause",
                                "GS",  "Alt",    "Flight Plan", "Dest", "SimRate", "Interval"};
    // Rows 0 to 5 make the left column at x 6 and rows 6 to 11 the right one at x 106, each
    // stepping 12 pixels down from y 88; row 7 ("Alt:") lands at x 106, y 100.
    for (int i = 0; i < 12; ++i) {
        const int left = i < 6 ? 6 : 106;
        const int top = 88 + (i % 6) * 12;
        // Each row is a 7-pixel grey switch label with its text label 8 pixels to the right; 6 + 8
        // + 90 ends at 104, just short of the right column at 106.
        Control& s = Place(Add(f, "lblFD_switch", T::Label, "", "frameCurrData", i), left, top, 7, 12);
        s.toolTip = std::string("click to switch color for ") + switchTips[i];
        s.backColor = Rgb(128, 128, 128);
        Control& l = Place(Add(f, "lblfd", T::Label, lines[i], "frameCurrData", i), left + 8, top, 90, 12);
        l.tag = colours::kGreenLineTag;
        l.foreColor = colours::Green;
        l.backColor = colours::Black;
    }
    // The last row starts at 88 + 5 × 12 = 148 and ends at 160, so this label begins at 161.
    Place(Add(f, "lblLastSent", T::Label, "", "frameCurrData"), 6, 161, 198, 12);
    // The film picture and the text box below share the corner at (6, 174); the picture and the
    // trailer label start hidden, which leaves the text box in view.
    Control& film = Place(Add(f, "picMovie", T::Picture, "", "frameCurrData"), 6, 174, 36, 22);
    film.picture = "film";
    film.visible = false;  // while a movie runs
    Control& trailer = Place(Add(f, "lblMovieTrailer", T::Label, "Trailer", "frameCurrData"), 6, 196, 36, 13);
    trailer.toolTip = "A movie trailer is available for you to view on the Map Plus screen";
    trailer.visible = false;
    Place(Add(f, "txtPilotInfo", T::TextBox, "", "frameCurrData"), 6, 174, 198, 36);

    // Flight type
    Place(Add(f, "frameOptions", T::Frame, "Flight Type"), 210, 60, 158, 152);
    // captions, tags, pages and tips are parallel five-entry arrays indexed by the loop's i; an
    // entry added to one must be added to all of them.
    const char* captions[] = {"Bid", "TREK", "Schedule", "Personal", "Events"};
    const char* tags[] = {"BID", "TREK", "SCH", "PER", "EVT"};
    const char* pages[] = {"/Operations/BID/BIDMAIN.asp", "/Operations/trek/TREKMain.asp",
                           "/Operations/SCHEDULED/SCHMAIN.asp", "/Operations/PERSONAL/PERMAIN.asp",
                           "/Community/Events.asp"};
    const char* tips[] = {
        "click image to open browser to main Bid page", "click image to open browser to main TREK page",
        "click image to open browser to main Schedule page", "click image to open browser to main Personal page",
        "click image to open browser to main Events page"};
    for (int i = 0; i < 5; ++i) {
        // Option i sits at y 76 + 20i, from 76 for Bid to 156 for Events.
        Control& o = Add(f, "optFltType", T::OptionButton, captions[i], "frameOptions", i);
        o.tag = tags[i];
        Place(o, 216, 76 + i * 20, 72, 17);
        // Each type has a hidden image whose tag holds the page to open and whose picture name is
        // built from the type's tag, as in flttype_TREK.
        Control& img = Add(f, "imgFltTypes", T::Image, "", "frameOptions", i);
        // The page paths begin with "/", so serverBase is expected to end without one, as the
        // configuration's cleaning and its default leave it.
        img.tag = serverBase + pages[i];
        img.toolTip = tips[i];
        img.picture = std::string("flttype_") + tags[i];
        img.visible = false;
    }
    // Bid, option 0, starts selected.
    f("optFltType", 0).value = 1;
    // The large image stands beside the options, with its hint label under it.
    Place(Add(f, "imgFltTypeSel", T::Image, "", "frameOptions"), 290, 76, 74, 74);
    Place(Add(f, "lblFltTypeSel", T::Label, "click image to goto webpage", "frameOptions"), 290, 154, 74, 40);

    // Pilot info
    Place(Add(f, "framePilotInfo", T::Frame, "Your SV Info"), 2, 214, 366, 73);
    // Both boxes start with their hint as their actual text.
    Place(Add(f, "txtUSERNAME", T::TextBox, "enter username", "framePilotInfo"), 8, 229, 90, 20);
    Place(Add(f, "txtPSWRD", T::TextBox, "enter password", "framePilotInfo"), 102, 229, 90, 20);
    f("txtUSERNAME").toolTip = "your Skyvale login username";
    f("txtPSWRD").toolTip = "your Skyvale login password";
    Place(Add(f, "cmdVerifyPilot", T::Button, "Verify", "framePilotInfo"), 196, 229, 50, 20).toolTip =
        "Use this to verify you have the correct username and password by checking your pilot# shown";
    Place(Add(f, "lblPILNOCaption", T::Label, "Your Skyvale Pilot#", "framePilotInfo"), 250, 226, 84, 28);
    Place(Add(f, "lblPILNO", T::Label, "000", "framePilotInfo"), 336, 233, 28, 14);
    Place(Add(f, "lblYOB", T::Label, "Your Open Bids", "framePilotInfo"), 8, 258, 84, 14);
    Place(Add(f, "cmbOpenBids", T::ComboBox, "", "framePilotInfo"), 94, 255, 124, 21);
    Place(Add(f, "txtSelOpenBid", T::TextBox, "", "framePilotInfo"), 222, 255, 142, 21);
    Place(Add(f, "cmdShowURL", T::Button, "Show URL", "framePilotInfo"), 296, 255, 68, 21).visible = false;

    // Compact layout: the twin buttons and the cabin panel in the top strip, hidden in the full
    // layout. The compact check boxes stay hidden: the switch pictures stand for them there.
    Place(Add(f, "cmdStart2", T::Button, "Start"), 18, 2, 58, 20).visible = false;
    // The twin buttons run in a row from x 18 to 204, inside the data panel's width that the
    // compact window keeps.
    Place(Add(f, "cmdStop2", T::Button, "Stop"), 78, 2, 58, 20).visible = false;
    Place(Add(f, "cmdSysTray2", T::Button, "Sys Tray"), 138, 2, 66, 20).visible = false;
    // Disabled like cmdStop, so the two layouts start in the same state.
    f("cmdStop2").enabled = false;
    Place(Add(f, "chkKeepOnTop2", T::CheckBox, "K"), 18, 24, 50, 16).visible = false;
    Place(Add(f, "chkSounds2", T::CheckBox, "G"), 70, 24, 50, 16).visible = false;
    Place(Add(f, "chkInfltSounds2", T::CheckBox, "I"), 122, 24, 50, 16).visible = false;
    // The cabin panel takes the strip under the twin buttons (y 22 to 60); its pictures carry
    // window coordinates inside that rectangle.
    Place(Add(f, "frameSigns", T::Frame, ""), 18, 22, 188, 38).visible = false;
    Place(Add(f, "picSeatbelts2", T::Picture, "SEATBELTS", "frameSigns"), 22, 27, 70, 14);
    Place(Add(f, "picSmoking2", T::Picture, "NO SMOKING", "frameSigns"), 22, 42, 70, 14);
    // The switch pictures take the check boxes' captions in the same order as switchTipLabels
    // below: keep on top, general sounds, inflight sounds, map.
    const char* switchCaptions[] = {"K.O.T.", "G.S.", "I.S.", "Map"};
    // Switch i sits at x 96 + 27i (96, 123, 150, 177), each 26 wide, so the last ends at 203,
    // inside the panel's right edge at 206.
    for (int i = 0; i < 4; ++i)
        Place(Add(f, "picSwitch", T::Picture, switchCaptions[i], "frameSigns", i), 96 + i * 27, 27, 26, 29);

    // The looks of the signs and switches, copied into them by state.
    // The cabin panel is dark: a lit sign glows amber on it, a switch's lamp green.
    constexpr Colour kPanel = Rgb(27, 30, 35);
    // Six hidden holders give an on and an off look for seatbelts, smoking and the switches; a
    // sign or switch takes its picture and colours from one of them.
    const struct {
        const char* name;
        const char* picture;
    } looks[] = {
        {"picSeatbeltsOn", "sign_seatbelts_on"}, {"picSeatbeltsOff", "sign_seatbelts_off"},
        {"picSmokingOn", "sign_smoking_on"},     {"picSmokingOff", "sign_smoking_off"},
        {"picSwitchOn", "switch_on"},            {"picSwitchOff", "switch_off"},
    };
    // Every holder gets the dark panel colour behind it and white in front.
    for (const auto& look : looks) {
        Control& p = Add(f, look.name, T::Picture, "");
        p.picture = look.picture;
        p.backColor = kPanel;
        p.foreColor = colours::White;
        p.visible = false;
    }
    // Everything starts off, as its check box does.
    auto off = [&f](Control& c, const char* look) {
        // The tag holds the state word, while the picture and colours are read from the holder by
        // name, so the holders must already exist when this runs.
        c.tag = "OFF";
        c.picture = f(look).picture;
        c.backColor = f(look).backColor;
        c.foreColor = f(look).foreColor;
    };
    // The full and compact copies of each sign start alike.
    for (const char* n : {"picSeatbelts", "picSeatbelts2"}) off(f(n), "picSeatbeltsOff");
    for (const char* n : {"picSmoking", "picSmoking2"}) off(f(n), "picSmokingOff");
    f("picSeatbelts").toolTip = f("picSeatbelts2").toolTip = "Seatbelts is OFF";
    f("picSmoking").toolTip = f("picSmoking2").toolTip = "No Smoking is OFF";
    const char* switchTipLabels[] = {"Keep on top is", "General sounds is", "Inflight sounds is", "Map is"};
    // Each switch's tooltip is its label plus the state, e.g. "Map is OFF" for switch 3.
    for (int i = 0; i < 4; ++i) {
        off(f("picSwitch", i), "picSwitchOff");
        f("picSwitch", i).toolTip = std::string(switchTipLabels[i]) + " OFF";
    }

    // The program's icon, normal and greyed (the tray shows one of them).
    Add(f, "picSV", T::Picture, "").visible = false;
    Add(f, "picSVdis", T::Picture, "").visible = false;
    f("picSV").picture = "flightwire_icon";
    f("picSVdis").picture = "flightwire_icon_grey";
    // The form is marked loaded only after every control above has been added.
    f.loaded = true;
    return f;
}

// The splash keeps fifteen units per pixel as well: 6000 / 400 = 15 and 3600 / 240 = 15.
Form& BuildSplashWindow(Form& f) {
    f.width = 6000;
    f.height = 3600;
    f.scaleWidth = 400;
    f.scaleHeight = 240;
    Place(Add(f, "imgLogo", T::Image, ""), 16, 16, 64, 64).picture = "flightwire_logo";
    Place(Add(f, "lblProductName", T::Label, ""), 96, 18, 288, 20).bold = true;
    Place(Add(f, "lblVersion", T::Label, ""), 96, 42, 288, 16);
    Place(Add(f, "lblCopyright", T::Label, ""), 96, 62, 288, 16);
    Place(Add(f, "lblWarning", T::Label, "Loading please wait..."), 16, 204, 368, 18).bold = true;
    return f;
}

// 420 × 15 and 330 × 15 give the outer size for a 420 by 330 pixel grid.
Form& BuildAboutWindow(Form& f) {
    f.width = 420 * 15;
    f.height = 330 * 15;
    f.scaleWidth = 420;
    f.scaleHeight = 330;
    Add(f, "MenuWebLinks", T::Menu, "&Web Links");
    Add(f, "MenuFLWFlightboard", T::Menu, "FLW Flight&board-see who is flying now...", "MenuWebLinks");
    Add(f, "MenuFlightwireForums", T::Menu, "&FLW Forums", "MenuWebLinks");
    // The lone "-" caption, with its Sep name, divides the FLW links from the Skyvale ones.
    Add(f, "MenuWebLinksSep", T::Menu, "-", "MenuWebLinks");
    Add(f, "MenuSkyvaleHome", T::Menu, "Skyvale &Home", "MenuWebLinks");
    Add(f, "MenuSVFlightboard", T::Menu, "Skyvale Flightboard-Last Day", "MenuWebLinks");
    Add(f, "MenuSkyvaleForums", T::Menu, "Skyvale &Forums", "MenuWebLinks");
    Place(Add(f, "imgLogo", T::Image, ""), 10, 10, 48, 48).picture = "flightwire_logo";
    Place(Add(f, "lblTitle", T::Label, ""), 70, 10, 340, 18).bold = true;
    Place(Add(f, "lblVersion", T::Label, ""), 70, 30, 340, 14);
    Place(Add(f, "lblDescription", T::Label, ""), 70, 46, 340, 44);
    Place(Add(f, "txtDisclaimer", T::TextBox, ""), 10, 94, 400, 176).locked = true;
    Place(Add(f, "lblCopyright", T::Label, ""), 10, 280, 310, 14);
    Control& ok = Place(Add(f, "cmdOK", T::Button, "OK"), 330, 276, 80, 22);
    ok.isDefault = true;  // Return and Escape both close the window
    ok.isCancel = true;
    // System Info sits under OK; its bottom at 302 + 22 = 324 stays inside the 330-pixel height.
    Place(Add(f, "cmdSysInfo", T::Button, "&System Info..."), 330, 302, 80, 22);
    return f;
}

// 9000 × 7500 on a 600 by 500 grid again makes fifteen units per pixel.
Form& BuildMapWindow(Form& f) {
    f.width = 9000;
    f.height = 7500;
    f.scaleWidth = 600;
    f.scaleHeight = 500;
    // The map and trailer views lie in the holder, which crops them; the platform's one browser
    // view, inside the holder, shows whichever of the two is visible. They come first so that every
    // other control stays above them.
    const char* viewTip = "Map is based on last location when data was sent to Skyvale";
    // WebMap and WebMovie fill the holder's whole rectangle, 420 by 357; WebMovie starts hidden,
    // so the map is what shows.
    Place(Add(f, "WebMap", T::Browser, "", "picMapHolder"), 0, 0, 420, 357).toolTip = viewTip;
    Control& movie = Place(Add(f, "WebMovie", T::Browser, "", "picMapHolder"), 0, 0, 420, 357);
    movie.toolTip = viewTip;
    movie.visible = false;
    // The holder itself is added after the two views that name it as their container.
    Place(Add(f, "picMapHolder", T::Browser, ""), 0, 0, 420, 357);
    Place(Add(f, "frameMapLocationMethod", T::Frame, "Viewing Choices"), 2, 358, 126, 60);
    Control& automatic =
        Place(Add(f, "optMapAuto", T::OptionButton, "Auto update map", "frameMapLocationMethod"), 5, 372, 122, 14);
    // Automatic updates start selected; Manual and the trailer option start off, and the trailer
    // one is also hidden.
    automatic.value = 1;
    Place(Add(f, "optManual", T::OptionButton, "Manually view map", "frameMapLocationMethod"), 5, 386, 122, 14);
    Control& trailer =
        Place(Add(f, "optMovie", T::OptionButton, "Play Movie Trailer", "frameMapLocationMethod"), 5, 400, 122, 14);
    trailer.toolTip = "Choose this option to play movie trailer";
    trailer.visible = false;  // until a trailer is available
    Place(Add(f, "frameMapZooms", T::Frame, "Zoom Option for Automatic Updates ONLY"), 130, 358, 204, 60);
    const char* zooms[] = {">300mi", "300mi", "100mi", "40mi", "10mi", "4-5mi", "1mi", "1800ft", "900ft", "300ft"};
    // There are four zooms to a row: option i sits at x 132 + 50 × (i mod 4), y 372 + 14 × (i div
    // 4), so the ten fill rows of 4, 4 and 2, and option 5 (4-5mi) lands at (182, 386).
    for (int i = 0; i < 10; ++i)
        Place(Add(f, "optZoom", T::OptionButton, zooms[i], "frameMapZooms", i), 132 + (i % 4) * 50, 372 + (i / 4) * 14,
              50, 14);
    // The widest zoom, >300mi, starts selected.
    f("optZoom", 0).value = 1;
    Control& onTop = Place(Add(f, "chkMapOnTop", T::CheckBox, "Keep On Top"), 336, 358, 84, 16);
    onTop.toolTip = "Choose this option to keep this screen on top of other windows";
    Place(Add(f, "lblURLMap", T::Label, ""), 336, 376, 84, 40);
    return f;
}

// The settings window, 480 x 360 pixels: the tab strip with one framed page a tab, OK, Cancel and
// Apply below it at the right.
Form& BuildSettingsWindow(Form& f) {
    f.width = 7500;
    f.height = 6000;
    f.scaleWidth = 480;
    f.scaleHeight = 360;
    Control& tabs = Place(Add(f, "SSTab1", T::TabStrip, ""), 8, 8, 464, 310);
    // The doubled ampersand shows one "&" in the third tab, where a single one would mark an
    // access key.
    tabs.items = {"Inflight Sounds  ", "Seatbelt Sign", "Special ATC && Programs"};
    tabs.listIndex = 0;
    // OK answers Return and Cancel answers Escape, as the flags do on the About window.
    Control& ok = Place(Add(f, "cmdOK", T::Button, "OK"), 232, 326, 76, 24);
    ok.isDefault = true;
    Control& cancel = Place(Add(f, "cmdCancel", T::Button, "Cancel"), 314, 326, 76, 24);
    cancel.isCancel = true;
    // Apply sits at the right end: 396 + 76 = 472, the tab strip's right edge (8 + 464).
    Place(Add(f, "cmdApply", T::Button, "Apply"), 396, 326, 76, 24);
    // One frame on each page, in the tabs' order.
    for (const char* frame : {"frameInfltSnd", "frameSeatbelt", "frameSpecialATC"})
        Place(Add(f, frame, T::Frame, "", "SSTab1"), 16, 40, 448, 270);

    // The eleven sound captions give chkInfltSnd(0..10); the loop below counts on exactly eleven.
    const char* sounds[] = {"F.A.-Passenger Loading",
                            "F.A.-Safety Video Annoucement",
                            "Captain-Prepare for Takeoff",
                            "F.A.-Airbourne-Recline Seat/Relax",
                            "F.A.-Climbing to Flight Level",
                            "Captain-At Flight Level",
                            "Captain-Landing in 15 mins.",
                            "Captain-Prepare for Landing",
                            "F.A.-Pretaxi In to Gate",
                            "Captain-Prepare for Gate Arrival",
                            "Other (humorous)"};
    // Every sound starts checked, one every 20 pixels from y 50, so the eleventh sits at 250 and
    // ends at 267, inside the frame.
    for (int i = 0; i < 11; ++i)
        Place(Add(f, "chkInfltSnd", T::CheckBox, sounds[i], "frameInfltSnd", i), 26, 50 + i * 20, 230, 17).value = 1;
    Place(Add(f, "lblSettingsHelp_InflitSnds", T::Label,
              "During the flight and when you have Inflight Sounds chosen on main screen, each sound file will play "
              "at the approapriate time if checked.   Uncheck the ones you do not want to hear.  In addition, if you "
              "choose the OTHER these will play only when conditions arise from your flight (mostly humorous ones).",
              "frameInfltSnd"),
          266, 52, 188, 240);

    // beltCaps and beltTags are parallel; the tag carries the mode word (Auto, Auto_Manual,
    // Manual) apart from the caption.
    const char* beltCaps[] = {"Automatic", "Automatic/Manual", "Manual"};
    const char* beltTags[] = {"Auto", "Auto_Manual", "Manual"};
    for (int i = 0; i < 3; ++i)
        Place(Add(f, "optSeatbelt", T::OptionButton, beltCaps[i], "frameSeatbelt", i), 30, 56 + i * 22, 220, 18).tag =
            beltTags[i];
    Place(Add(f, "lblSettingsHelp_Seatbelt", T::Label,
              "During the flight and when you have Inflight Sounds chosen, you have the choice of how the seatbelt "
              "sign is controlled.  Choose Automatic ONLY, when you want it controlled for you and never want to "
              "change the defaults.  Automatic/Manual is the seatbelt will come on and off at normal times, but "
              "during that stage of the flight you can override it by clicking it to change it's status.  Manual is "
              "you will controll it yourself from the start to the end of the flight.",
              "frameSeatbelt"),
          30, 130, 420, 150);

    // atcCaps and atcTags pair up in the same way; only Other ATC's tag differs from its caption,
    // with a hyphen in place of the space.
    const char* atcCaps[] = {"VATSIM", "Other ATC", "NONE"};
    const char* atcTags[] = {"VATSIM", "Other-ATC", "NONE"};
    Place(Add(f, "lblSpecialATC", T::Label, "Special ATC", "frameSpecialATC"), 30, 52, 180, 16).bold = true;
    for (int i = 0; i < 3; ++i)
        Place(Add(f, "optSpecialATC", T::OptionButton, atcCaps[i], "frameSpecialATC", i), 38, 72 + i * 20, 170, 17)
            .tag = atcTags[i];
    Place(Add(f, "lblSpecialProgs", T::Label, "Special Programs", "frameSpecialATC"), 250, 52, 200, 16).bold = true;
    const char* progs[] = {"FS Navigator", "Radar Contact", "ActiveSky", "FS Maintenance"};
    // Each program's tag repeats its caption.
    for (int i = 0; i < 4; ++i)
        Place(Add(f, "chkSplProgram", T::CheckBox, progs[i], "frameSpecialATC", i), 258, 72 + i * 20, 190, 17).tag =
            progs[i];
    Place(Add(f, "lblSettingsHelp_SpecialATC", T::Label,
              "When sending data to Skyvale and not using the Microsoft Flight Simulator 2002 ATC, the choice you make "
              "here will be used instead of showing ATC=No.  If you do not want to use any of these defaults and show "
              "ATC=No on the Flightwire, then choose NONE.  In addition, if you are using any other special programs "
              "inconjunction with FS2002, then you can choose to have those shown as well.",
              "frameSpecialATC"),
          30, 160, 420, 130);
    return f;
}

}  // namespace fw
