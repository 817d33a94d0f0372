#pragma once
// Every window's controls as members known to the compiler: the logic reaches a control through
// its window (app.mainWindow.cmdStart, app.mapWindow.optZoom[i]), so that a misspelt name fails to
// compile. The members bear the controls' own names: the view, the recorder and the replay's
// timelines address the same controls by those names, and handlers are registered under them
// ("cmdStart_Click").
#include <string>

#include "common/controls.h"

namespace fw {

// The main window (frmFlightwire).
struct MainWindow {
    // Builds the window's controls with their design-time values, then binds them.
    MainWindow(Form& f, const std::string& serverBase);

    Form& form;
    Control& zmnuFlightwire;
    Control& mnuOpen;
    Control& MenuSettings;
    Control& MenuLogbook;
    Control& mnuLogbookShow;
    Control& mnuLogbookFolder;
    Control& mnuAbout;
    Control& mnuExit;
    Control& cmdResizeForm;
    Control& cmdArrowLeft;
    Control& cmdArrowRight;
    Control& frameStartStop;
    Control& cmdStart;
    Control& cmdStop;
    Control& cmdSysTray;
    Control& picSeatbelts;
    Control& picSmoking;
    Control& chkKeepOnTop;
    Control& chkSounds;
    Control& chkInfltSounds;
    Control& chkMap;
    Control& chkStopSysTray;
    Control& frameCurrData;
    Control& lblAirlineNameFltNum;
    Control& lblEstFltTime;
    Control& lblMinsGroundRemain;
    Control& lblInfltSoundNum;
    Control& picDataComm;
    ControlArray lblFD_switch;
    ControlArray lblfd;
    Control& lblLastSent;
    Control& picMovie;
    Control& lblMovieTrailer;
    Control& txtPilotInfo;
    Control& frameOptions;
    ControlArray optFltType;
    ControlArray imgFltTypes;
    Control& imgFltTypeSel;
    Control& lblFltTypeSel;
    Control& framePilotInfo;
    Control& txtUSERNAME;
    Control& txtPSWRD;
    Control& cmdVerifyPilot;
    Control& lblPILNOCaption;
    Control& lblPILNO;
    Control& lblYOB;
    Control& cmbOpenBids;
    Control& txtSelOpenBid;
    Control& cmdShowURL;
    Control& cmdStart2;
    Control& cmdStop2;
    Control& cmdSysTray2;
    Control& chkKeepOnTop2;
    Control& chkSounds2;
    Control& chkInfltSounds2;
    Control& frameSigns;
    Control& picSeatbelts2;
    Control& picSmoking2;
    ControlArray picSwitch;
    Control& picSeatbeltsOn;
    Control& picSeatbeltsOff;
    Control& picSmokingOn;
    Control& picSmokingOff;
    Control& picSwitchOn;
    Control& picSwitchOff;
    Control& picSV;
    Control& picSVdis;
};

// The splash window (frmSplash).
struct SplashWindow {
    // Builds the window's controls with their design-time values, then binds them.
    explicit SplashWindow(Form& f);

    Form& form;
    Control& imgLogo;
    Control& lblProductName;
    Control& lblVersion;
    Control& lblCopyright;
    Control& lblWarning;
};

// The about window (frmAbout).
struct AboutWindow {
    // Builds the window's controls with their design-time values, then binds them.
    explicit AboutWindow(Form& f);

    Form& form;
    Control& MenuWebLinks;
    Control& MenuFLWFlightboard;
    Control& MenuFlightwireForums;
    Control& MenuWebLinksSep;
    Control& MenuSkyvaleHome;
    Control& MenuSVFlightboard;
    Control& MenuSkyvaleForums;
    Control& imgLogo;
    Control& lblTitle;
    Control& lblVersion;
    Control& lblDescription;
    Control& txtDisclaimer;
    Control& lblCopyright;
    Control& cmdOK;
    Control& cmdSysInfo;
};

// The map window (frmMap).
struct MapWindow {
    // Builds the window's controls with their design-time values, then binds them.
    explicit MapWindow(Form& f);

    Form& form;
    Control& WebMap;
    Control& WebMovie;
    Control& picMapHolder;
    Control& frameMapLocationMethod;
    Control& optMapAuto;
    Control& optManual;
    Control& optMovie;
    Control& frameMapZooms;
    ControlArray optZoom;
    Control& chkMapOnTop;
    Control& lblURLMap;
};

// The settings window (frmSettings).
struct SettingsWindow {
    // Builds the window's controls with their design-time values, then binds them.
    explicit SettingsWindow(Form& f);

    Form& form;
    Control& SSTab1;
    Control& cmdOK;
    Control& cmdCancel;
    Control& cmdApply;
    Control& frameInfltSnd;
    Control& frameSeatbelt;
    Control& frameSpecialATC;
    ControlArray chkInfltSnd;
    Control& lblSettingsHelp_InflitSnds;
    ControlArray optSeatbelt;
    Control& lblSettingsHelp_Seatbelt;
    Control& lblSpecialATC;
    ControlArray optSpecialATC;
    Control& lblSpecialProgs;
    ControlArray chkSplProgram;
    Control& lblSettingsHelp_SpecialATC;
};

// The windows' designs (forms.cpp): each builds its form's controls and returns the form.
Form& BuildMainWindow(Form& form, const std::string& serverBase);
Form& BuildSplashWindow(Form& form);
Form& BuildAboutWindow(Form& form);
Form& BuildMapWindow(Form& form);
Form& BuildSettingsWindow(Form& form);

}  // namespace fw
