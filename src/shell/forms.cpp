// The windows' controls with their design-time values. Positions are pixels inside the window;
// the Qt layer lays the widgets out from them.
#include <string>

#include "shell/app.h"

namespace fw {
namespace {

using T = ControlType;

// Callers pass an index only for members of a control array, such as optFltType; every other
// control gets -1. The container names the parent frame or menu, and "" places the control at the
// top level. Returning the control lets calls chain into Place or a property assignment.
Control& Add(Form& f, const std::string& name, T type, const std::string& text, const std::string& container = {},
             int index = -1) {
    Control& c = f.add(name, type, index, container);
    c.text = text;
    return c;
}

// Sets the control's pixel rectangle inside its window and returns the control so an assignment
// can follow on the same line.
Control& Place(Control& c, int l, int t, int w, int h) {
    c.left = l;
    c.top = t;
    c.width = w;
    c.height = h;
    return c;
}

void BuildMain(Form& f, const std::string& serverBase) {
    // The size is held at 15 units per pixel (370 * 15 = 5550), while scaleWidth and scaleHeight
    // give the 370 × 289 pixel grid that Place positions use.
    f.width = 370 * 15;
    f.height = 289 * 15;
    f.scaleWidth = 370;
    f.scaleHeight = 289;

    // Menus
    Add(f, "mnuOpen", T::Menu, "&Open");
    Add(f, "MenuSettings", T::Menu, "&Settings");
    Add(f, "MenuWebLinks", T::Menu, "&Web Links");
    // Passing "MenuWebLinks" as the container makes these five items entries under the Web Links
    // menu.
    Add(f, "MenuSkyvaleHome", T::Menu, "Skyvale Home", "MenuWebLinks");
    Add(f, "MenuSVFlightboard", T::Menu, "Skyvale Flightboard", "MenuWebLinks");
    Add(f, "MenuFLWFlightboard", T::Menu, "FLW Flightboard", "MenuWebLinks");
    Add(f, "MenuSkyvaleForums", T::Menu, "Skyvale Forums", "MenuWebLinks");
    Add(f, "MenuFlightwireForums", T::Menu, "Flightwire Forums", "MenuWebLinks");
    Add(f, "mnuAbout", T::Menu, "&About");
    Add(f, "mnuExit", T::Menu, "E&xit");

    // Pilot info
    Place(Add(f, "framePilotInfo", T::Frame, "Pilot Info"), 4, 2, 180, 118);
    Place(Add(f, "txtUSERNAME", T::TextBox, "enter username", "framePilotInfo"), 8, 18, 100, 20);
    Place(Add(f, "txtPSWRD", T::TextBox, "enter password", "framePilotInfo"), 8, 42, 100, 20);
    f("txtUSERNAME").toolTip = "your Skyvale login username";
    f("txtPSWRD").toolTip = "your Skyvale login password";
    // Because Place returns the control, the tooltip is set in the same statement.
    Place(Add(f, "cmdVerifyPilot", T::Button, "Verify", "framePilotInfo"), 112, 18, 64, 44).toolTip =
        "Use this to verify you have the correct username and password by checking your pilot# shown";
    Place(Add(f, "lblPILNOCaption", T::Label, "Your Skyvale Pilot#", "framePilotInfo"), 112, 64, 68, 12);
    Place(Add(f, "lblPILNO", T::Label, "000", "framePilotInfo"), 112, 76, 64, 12);
    Place(Add(f, "cmdShowURL", T::Button, "Show URL", "framePilotInfo"), 112, 86, 64, 18).visible = false;
    Place(Add(f, "lblYOB", T::Label, "Your Open Bids", "framePilotInfo"), 8, 66, 100, 14);
    Place(Add(f, "cmbOpenBids", T::ComboBox, "", "framePilotInfo"), 8, 80, 100, 20);
    Place(Add(f, "txtSelOpenBid", T::TextBox, "", "framePilotInfo"), 8, 100, 170, 18);

    // Flight type
    Place(Add(f, "frameOptions", T::Frame, "Flight Type"), 188, 2, 178, 118);
    // The four arrays are parallel. Entry i of each describes option i, so all four must keep five
    // entries to match the loop count.
    const char* captions[] = {"Bid", "TREK", "Schedule", "Personal", "Events"};
    const char* tags[] = {"BID", "TREK", "SCH", "PER", "EVT"};
    const char* pages[] = {"/Operations/BID/BIDMAIN.asp", "/Operations/trek/TREKMain.asp",
                           "/Operations/SCHEDULED/SCHMAIN.asp", "/Operations/PERSONAL/PERMAIN.asp",
                           "/Community/Events.asp"};
    const char* tips[] = {"click image to open browser to main Bid page", "click image to open browser to main TREK page",
                          "click image to open browser to main Schedule page",
                          "click image to open browser to main Personal page",
                          "click image to open browser to main Events page"};
    for (int i = 0; i < 5; ++i) {
        // Every option and image shares one name and is told apart by its index. For example,
        // index 0 gives option "Bid" with tag "BID" and image "flttype_BID".
        Control& o = Add(f, "optFltType", T::OptionButton, captions[i], "frameOptions", i);
        o.tag = tags[i];
        // Options stack 18 pixels apart. Index 4 sits at top 18 + 4 * 18 = 90.
        Place(o, 192, 18 + i * 18, 80, 16);
        Control& img = Add(f, "imgFltTypes", T::Image, "", "frameOptions", i);
        // The image's tag holds the full page address: the configured server base followed by the
        // page path.
        img.tag = serverBase + pages[i];
        img.toolTip = tips[i];
        img.picture = std::string("flttype_") + tags[i];
        img.visible = false;
    }
    // f("optFltType", 0) looks up the array member at index 0, so Bid is the option selected at
    // start.
    f("optFltType", 0).value = 1;
    Place(Add(f, "imgFltTypeSel", T::Image, "", "frameOptions"), 280, 18, 80, 60);
    Place(Add(f, "lblFltTypeSel", T::Label, "click image to goto webpage", "frameOptions"), 276, 80, 88, 28);

    // Start and stop
    Place(Add(f, "frameStartStop", T::Frame, ""), 4, 122, 180, 40);
    Place(Add(f, "cmdStart", T::Button, "Start", "frameStartStop"), 8, 134, 80, 24).toolTip = "Start sending data to Skyvale";
    Control& stop = Place(Add(f, "cmdStop", T::Button, "Stop", "frameStartStop"), 96, 134, 80, 24);
    stop.toolTip = "Stop sending data to Skyvale";
    // Stop starts disabled; only Start is usable at first.
    stop.enabled = false;

    // Options
    Place(Add(f, "chkKeepOnTop", T::CheckBox, "Keep on top"), 188, 122, 88, 16);
    Place(Add(f, "chkSounds", T::CheckBox, "Sounds"), 188, 138, 88, 16);
    Place(Add(f, "chkInfltSounds", T::CheckBox, "Inflight sounds"), 278, 122, 88, 16);
    Place(Add(f, "chkMap", T::CheckBox, "Map"), 278, 138, 88, 16);
    Place(Add(f, "chkStopSysTray", T::CheckBox, "No tray on error"), 188, 154, 120, 16);
    Place(Add(f, "cmdSysTray", T::Button, "Tray"), 310, 154, 56, 18);

    // Current flight data
    Place(Add(f, "frameCurrData", T::Frame, ""), 4, 164, 362, 122);
    // The twelve labels form four columns and three rows. Index 5, for instance, lands at left 8 +
    // 1 * 88 = 96 and top 192 + 1 * 16 = 208.
    for (int i = 0; i < 12; ++i) {
        Control& l = Add(f, "lblfd", T::Label, "", "frameCurrData", i);
        l.tag = "&H0000FF00&";
        l.foreColor = colours::Green;
        l.backColor = colours::Black;
        Place(l, 8 + (i % 4) * 88, 192 + (i / 4) * 16, 86, 16);
    }
    Place(Add(f, "txtPilotInfo", T::TextBox, "", "frameCurrData"), 8, 242, 300, 40);
    Place(Add(f, "picDataComm", T::Picture, "", "frameCurrData"), 312, 176, 20, 20).backColor = colours::Yellow;
    Place(Add(f, "lblLastSent", T::Label, "", "frameCurrData"), 200, 176, 110, 14);
    Place(Add(f, "lblEstFltTime", T::Label, "", "frameCurrData"), 8, 176, 60, 14);
    Place(Add(f, "lblAirlineNameFltNum", T::Label, "", "frameCurrData"), 70, 176, 128, 14);
    Place(Add(f, "lblMinsGroundRemain", T::Label, "", "frameCurrData"), 312, 200, 50, 28);
    Place(Add(f, "lblInfltSoundNum", T::Label, "", "frameCurrData"), 336, 176, 26, 14);
    Place(Add(f, "lblFD_switch", T::Label, "", "frameCurrData"), 312, 230, 50, 10);

    // Compact layout controls
    Add(f, "cmdStart2", T::Button, "Start").visible = false;
    Add(f, "cmdStop2", T::Button, "Stop").visible = false;
    Add(f, "chkKeepOnTop2", T::CheckBox, "Top").visible = false;
    Add(f, "chkSounds2", T::CheckBox, "Snd").visible = false;
    Add(f, "chkInfltSounds2", T::CheckBox, "Inflt").visible = false;
    Add(f, "cmdSysTray2", T::Button, "Tray").visible = false;
    Add(f, "cmdResizeForm", T::Button, "<<");
    Add(f, "cmdArrowLeft", T::Button, "<").visible = false;
    Add(f, "cmdArrowRight", T::Button, ">").visible = false;

    // Cabin signs and switches
    Add(f, "frameSigns", T::Frame, "");
    // Each of the four sign pictures starts with the tag "OFF".
    for (const char* n : {"picSeatbelts", "picSeatbelts2", "picSmoking", "picSmoking2"}) {
        Control& p = Add(f, n, T::Picture, "", "frameSigns");
        p.tag = "OFF";
    }
    // These pictures are created hidden.
    for (const char* n : {"picSeatbeltsOn", "picSeatbeltsOff", "picSmokingOn", "picSmokingOff", "picSwitchOn",
                          "picSwitchOff"}) {
        Add(f, n, T::Picture, "", "frameSigns").visible = false;
    }
    Add(f, "picSwitch", T::Picture, "", "frameSigns");
    Add(f, "picMovie", T::Picture, "", "frameSigns");
    Add(f, "lblMovieTrailer", T::Label, "", "frameSigns");
    Add(f, "picSV", T::Picture, "");
    Add(f, "picSVdis", T::Picture, "").visible = false;
}

void BuildSplash(Form& f) {
    // The size is set without scaleWidth or scaleHeight, unlike the main window.
    f.width = 6000;
    f.height = 3600;
    Add(f, "lblTitle", T::Label, "Flightwire");
    Add(f, "lblVersion", T::Label, "");
    Add(f, "lblWarning", T::Label, "");
    Add(f, "lblCopyright", T::Label, "");
    Add(f, "lblProductName", T::Label, "");
    Add(f, "imgLogo", T::Image, "");
}

void BuildAbout(Form& f) {
    f.width = 7000;
    f.height = 5000;
    Add(f, "lblTitle", T::Label, "");
    Add(f, "lblVersion", T::Label, "");
    Add(f, "lblDescription", T::Label, "");
    Add(f, "lblCopyright", T::Label, "");
    Add(f, "txtDisclaimer", T::TextBox, "");
    Add(f, "imgLogo", T::Image, "");
    Add(f, "cmdOK", T::Button, "OK");
    Add(f, "cmdSysInfo", T::Button, "&System Info...");
}

void BuildMap(Form& f) {
    f.width = 9000;
    f.height = 7500;
    Add(f, "picMapHolder", T::Browser, "");
    Add(f, "lblURLMap", T::Label, "");
    Add(f, "frameMapLocationMethod", T::Frame, "");
    // "Auto update map" is the map method selected by design.
    Add(f, "optMapAuto", T::OptionButton, "Auto update map", "frameMapLocationMethod").value = 1;
    Add(f, "optManual", T::OptionButton, "Manual", "frameMapLocationMethod");
    Add(f, "frameMapZooms", T::Frame, "Zoom");
    // The ten zoom options are captioned "1" to "10" by index, and index 0 is selected.
    for (int i = 0; i < 10; ++i) Add(f, "optZoom", T::OptionButton, std::to_string(i + 1), "frameMapZooms", i);
    f("optZoom", 0).value = 1;
    Add(f, "chkMapOnTop", T::CheckBox, "Map on top");
    Add(f, "frameMovie", T::Frame, "");
    // Index 0 is captioned "Map" and index 1 "Movie", and "Map" starts selected.
    for (int i = 0; i < 2; ++i) Add(f, "optMovie", T::OptionButton, i == 0 ? "Map" : "Movie", "frameMovie", i);
    f("optMovie", 0).value = 1;
}

void BuildSettings(Form& f) {
    f.width = 7500;
    f.height = 6000;
    Add(f, "cmdOK", T::Button, "OK");
    Add(f, "cmdCancel", T::Button, "Cancel");
    Add(f, "cmdApply", T::Button, "Apply");
    Control& tabs = Add(f, "SSTab1", T::TabStrip, "");
    // The doubled "&&" shows a literal ampersand, where a single "&" would mark a mnemonic as in
    // the menu captions.
    tabs.items = {"Inflight Sounds  ", "Seatbelt Sign", "Special ATC && Programs"};
    // The first tab is the one shown at start.
    tabs.listIndex = 0;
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
    // All eleven sounds start checked, and WireSettings' snapshot records this state for the
    // window's unload to restore. Index i is the number that LoadSettingsSection and ApplySettings
    // pass to keys::InflightSound.
    for (int i = 0; i < 11; ++i) Add(f, "chkInfltSnd", T::CheckBox, sounds[i], "frameInfltSnd", i).value = 1;
    Add(f, "lblSettingsHelp_InflitSnds", T::Label,
        "During the flight and when you have Inflight Sounds chosen on main screen, each sound file will play at the "
        "approapriate time if checked.   Uncheck the ones you do not want to hear.  In addition, if you choose the "
        "OTHER these will play only when conditions arise from your flight (mostly humorous ones).",
        "frameInfltSnd");
    const char* beltCaps[] = {"Automatic", "Automatic/Manual", "Manual"};
    const char* beltTags[] = {"Auto", "Auto_Manual", "Manual"};
    // These tags are the text stored under the seat-belt key and matched by SelectByTag. No option
    // is selected by design, so the stored or default tag decides which one is.
    for (int i = 0; i < 3; ++i) Add(f, "optSeatbelt", T::OptionButton, beltCaps[i], "frameSeatbelt", i).tag = beltTags[i];
    Add(f, "lblSettingsHelp_Seatbelt", T::Label,
        "During the flight and when you have Inflight Sounds chosen, you have the choice of how the seatbelt sign is "
        "controlled.  Choose Automatic ONLY, when you want it controlled for you and never want to change the "
        "defaults.  Automatic/Manual is the seatbelt will come on and off at normal times, but during that stage of "
        "the flight you can override it by clicking it to change it's status.  Manual is you will controll it "
        "yourself from the start to the end of the flight.",
        "frameSeatbelt");
    const char* atcCaps[] = {"VATSIM", "Other ATC", "NONE"};
    const char* atcTags[] = {"VATSIM", "Other-ATC", "NONE"};
    Add(f, "lblSpecialATC", T::Label, "Special ATC", "frameSpecialATC");
    // The tags are the stored special-ATC text, and LoadSettingsSection falls back to "NONE" when
    // nothing is stored.
    for (int i = 0; i < 3; ++i) Add(f, "optSpecialATC", T::OptionButton, atcCaps[i], "frameSpecialATC", i).tag = atcTags[i];
    Add(f, "lblSpecialProgs", T::Label, "Special Programs", "frameSpecialProg");
    const char* progs[] = {"FS Navigator", "Radar Contact", "ActiveSky", "FS Maintenance"};
    for (int i = 0; i < 4; ++i) {
        // The program boxes start unchecked, and each tag repeats its caption.
        Control& c = Add(f, "chkSplProgram", T::CheckBox, progs[i], "frameSpecialProg", i);
        c.tag = progs[i];
    }
    Add(f, "lblSettingsHelp_SpecialATC", T::Label,
        "When sending data to Skyvale and not using the Microsoft Flight Simulator 2002 ATC, the choice you make here "
        "will be used instead of showing ATC=No.  If you do not want to use any of these defaults and show ATC=No on "
        "the Flightwire, then choose NONE.  In addition, if you are using any other special programs inconjunction "
        "with FS2002, then you can choose to have those shown as well.",
        "frameSpecialATC");
}

}  // namespace

void BuildForms(App& app) {
    // Only the main window receives the server base, which it uses for the flight-type image
    // addresses. Only the main window is marked loaded, so the settings window's first LoadWindow
    // still centres it.
    BuildMain(app.frmFlightwire, app.cfg.serverBase);
    app.frmFlightwire.loaded = true;
    BuildSplash(app.frmSplash);
    BuildAbout(app.frmAbout);
    BuildMap(app.frmMap);
    BuildSettings(app.frmSettings);
}

}  // namespace fw
