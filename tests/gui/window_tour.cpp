/*
 * Walks the real program through its windows in a fixed order so a caller can look at each one.
 * Tour builds the program on a test platform of doubles with real Qt dialogs, shell and window
 * manager, seeds settings, files and web replies in prepare, then run steps through start-up,
 * settings, About, both layouts, monitoring and the map, handing each window and its scene name to
 * a Visit. TourLoop is the program's event loop: each yield advances virtual time and calls
 * onYield, which refreshes the Qt view from the forms, and it serves window events only while
 * live. TourDialogs queues a Return press, plus any typed text, just before each real box opens,
 * so every box is visited and answered without a person.
 */
#include "window_tour.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cctype>

#include "../monitor/flight_fixture.h"
#include "info/info.h"
#include "info/map.h"
#include "monitor/start_stop.h"
#include "startup/startup.h"

namespace fw::gui {
namespace {

// Addresses that prepare registers with the page double; kFs and kProgram are the folders the
// simulator and the program are set up in.
const std::string kLoginPage = "http://sv.test/Operations/flightwire/main.asp?username=";
const std::string kIntervalPage = "http://sv.test/Admin/flw.asp";
const std::string kReportPage = "http://sv.test/applet/dr.asp";
const std::string kFs = "C:\\FS2002";
const std::string kProgram = "C:\\FLW";

// The pilot's page with two open bids of the longest kind the board hands out.
std::string PilotPage() {
    // The pilot number here is the same 1234 that prepare stores under Pilot/PILNO.
    return "<html><body><td>>Pilot Number: <b>1234</b></td>\r\n"
           "[open bids]<table><tr><td>Route ID: <b>SV0101 KJFK-KLAX</b> Expires 12/16/2026</td></tr>\r\n"
           "<tr><td>Route ID: <b>SV0202 KLAX-PHNL</b> Expires 12/18/2026</td></tr></table></body></html>";
}

// The aircraft's own entry names another airline than the flight: the pilot is asked.
std::string AircraftCfg() {
    return "[fltsim.0]\r\ntitle=Boeing 737-400\r\nsim=b737\r\natc_airline=Northbound Air\r\n"
           "atc_flight_number=311\r\n\r\n[General]\r\natc_type=Boeing\r\ncruise_speed = 430 ; knots\r\n";
}

}  // namespace

// Each run of letters or digits is lowercased and preceded by one dash, while any run of other
// characters only arms the next dash: "Flightwire" gives "box-flightwire" and "Aircraft  ID?"
// gives "box-aircraft-id", with nothing added for trailing punctuation.
std::string BoxScene(const std::string& title) {
    std::string scene = "box";
    bool dash = true;
    for (char c : title) {
        // The cast to unsigned char keeps a negative char out of isalnum and tolower, whose
        // argument must be representable as unsigned char.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (dash) scene += '-';
            scene += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            dash = false;
        } else {
            dash = true;
        }
    }
    return scene;
}

// Virtual time moves first, then the hook refreshes the view; Qt events run only while live, so
// outside a modal wait no window events run from inside the program's logic.
void TourLoop::yield() {
    time_.yield();
    if (onYield) onYield();
    if (live) QCoreApplication::processEvents();
}

// When not live the sleep takes no wall time. While live, a modal window is waiting on this loop,
// so real milliseconds pass in 5 ms event slices with 2 ms pauses, which is how the timer queued
// in about gets to fire.
void TourLoop::sleepMs(int ms) {
    if (!live) {
        time_.sleepMs(ms);
        if (onYield) onYield();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

TourDialogs::TourDialogs() : qt("Flightwire") {}

// Once the box runs its own loop: it is looked at, then Return goes to the control that has the
// focus, as the pilot's key would.
void TourDialogs::answerWithReturn(const std::string& title) {
    // A zero-delay timer queued before the box is shown fires only once the box's own event loop
    // runs, so the modal widget it finds is that box; with none active it does nothing.
    QTimer::singleShot(0, [this, title] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        // Queued text is consumed front first, one entry per input box; with the queue empty the
        // box's default text is accepted.
        if (auto* in = qobject_cast<QInputDialog*>(box); in && !typed.empty()) {
            in->setTextValue(QString::fromStdString(typed.front()));
            typed.pop_front();
        }
        if (visit) visit(BoxScene(title), *box);
        QWidget* focus = QApplication::focusWidget();
        // Return goes to the focused control only when it lies inside the box, otherwise to the
        // box itself, so focus elsewhere cannot swallow the key.
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Return);
    });
}

platform::Answer TourDialogs::message(const std::string& text, platform::Buttons buttons, platform::Icon icon,
                                      const std::string& title, platform::DefaultButton defaultButton) {
    // An empty title still yields a scene name, the one the dialogs were constructed with;
    // answered records the title as passed, even when empty.
    answerWithReturn(title.empty() ? "Flightwire" : title);
    const platform::Answer a = qt.message(text, buttons, icon, title, defaultButton);
    answered.emplace_back(title, a);
    return a;
}

std::string TourDialogs::input(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    answerWithReturn(title);
    // Input answers are not added to answered.
    return qt.input(prompt, title, defaultText);
}

namespace {
// The map service named by the environment replaces the test configuration's only when set.
Config TourConfig(const std::string& mapBase) {
    Config c = test::TestConfig();
    if (!mapBase.empty()) c.mapBase = mapBase;
    return c;
}
}  // namespace

// Members are built in declaration order, so mapBase and mapView exist before svc picks the real
// browser view or the double by whether mapBase is empty.
Tour::Tour()
    : mapBase(qEnvironmentVariable("FLW_TOUR_MAP_BASE").toStdString()),
      svc{p.webPages,
          p.downloads,
          p.interfaceSounds,
          p.ambientSounds,
          mapBase.empty() ? static_cast<platform::BrowserView&>(p.browser) : mapView,
          p.settings,
          p.registry,
          p.files,
          dialogs,
          p.time,
          loop,
          p.random,
          p.tickTimer,
          p.intervalTimer,
          p.instance,
          p.process,
          shell,
          windows},
      app(svc, TourConfig(mapBase)) {
    // Only when a map base is set is the real browser view embedded in the map holder, as the view
    // builds its widgets.
    view = std::make_unique<app::View>(app, [this](const Control& c, QWidget* holder) {
        if (!mapBase.empty() && c.name == "picMapHolder") mapView.attach(holder);
    });
    windows.widgetOf = [this](const std::string& form) -> QWidget* { return view->form(form); };
    // Both hooks refresh the widgets from the program's forms, so a box opens over, and a yield
    // leaves behind, an up-to-date window.
    dialogs.qt.beforeShow = [this] { view->refresh(); };
    loop.onYield = [this] { view->refresh(); };
    prepare();
}

// The hooks capture this and use view, which as the last member is destroyed first; clearing them
// keeps a late yield or box from reaching it.
Tour::~Tour() {
    loop.onYield = nullptr;
    dialogs.qt.beforeShow = nullptr;
}

// A pilot's machine: the simulator without the save module, a stored login and flight type, the
// airline's server answering.
void Tour::prepare() {
    // A registry entry locating the simulator folder, the module file in the program folder and
    // its config in the simulator folder.
    p.registry.values["Software\\Microsoft\\DirectPlay\\Applications\\Flight Simulator 2002\\Path"] = kFs;
    p.files.put(kProgram + "\\AutoSave.dll", "dll");
    p.files.put(kFs + "\\AutoSave.cfg", "AlsoSave=Flightwire\r\nAlsoInterval=10\r\nSaveOnGround=Yes\r\n");
    auto store = [this](const std::string& key, const std::string& value) {
        p.settings.values["Flightwire/" + key] = value;
    };
    // Stored login and option values under the Flightwire settings group.
    store("Pilot/USERNAME", "demo");
    store("Pilot/PSWRD", "pw");
    store("Pilot/PILNO", "1234");
    store("Options/optFltType", "0");
    p.webPages.reply(kLoginPage, {PilotPage()});
    p.webPages.reply(kIntervalPage, {"SENDINT: 5</font> VERSION: 2.00</td>"});
    p.webPages.reply(kReportPage, {"<html><body>[No Errors- data entered successfully]</body></html>"});
    // An airborne flight under a center controller, so the first monitored tick sees the aircraft
    // en route.
    test::FlightFile flt;
    flt.onGround = "False";
    flt.agl = "9500.000000";
    flt.altitude = "+010000.000000";
    flt.zvel = "400.000000";
    flt.acState = "ACSTATE_ENROUTE";
    flt.agentType = "CENTER";
    flt.callsign = "Seattle Center";
    flt.numTaxiRoute = "";
    p.files.put(test::kFltPath, flt.text());
    p.files.put(test::kPlanFolder + flt.planName + ".PLN", test::FlightPlan{}.text());
    // The aircraft entry whose airline differs from the flight's, which makes the first tick ask
    // the pilot.
    p.files.put(kFs + "\\aircraft\\B737\\aircraft.cfg", AircraftCfg());
}

void Tour::show(const Visit& visit, const std::string& scene, const std::string& form) {
    // Refreshing and then processing events lets the widgets lay out and paint before they are
    // visited; a form the view does not know is skipped.
    view->refresh();
    QApplication::processEvents();
    if (app::FormView* w = view->form(form)) visit(scene, *w);
}

void Tour::run(const Visit& visit) {
    // Set for the whole run so every box met on the way is visited, and cleared at the end so
    // later boxes are not.
    dialogs.visit = visit;
    startUp(visit);
    show(visit, "main-full-idle", "frmFlightwire");
    settingsPages(visit);
    about(visit);
    // Pressing the layout button twice returns to the full layout before the steps that follow.
    app.frmFlightwire.click("cmdResizeForm");
    show(visit, "main-compact-idle", "frmFlightwire");
    app.frmFlightwire.click("cmdResizeForm");
    monitoring(visit);
    map(visit);
    dialogs.visit = nullptr;
}

void Tour::startUp(const Visit& visit) {
    bool splashSeen = false;
    // Form_Load runs synchronously, so the splash can only be caught from a yield inside it; the
    // hook visits it once, while it is shown with its validating text.
    loop.onYield = [&] {
        view->refresh();
        const Form& s = app.frmSplash;
        if (splashSeen || !s.visible || s("lblWarning").text.find("validating") == std::string::npos) return;
        splashSeen = true;
        QApplication::processEvents();
        visit("splash", *view->form(s.name()));
    };
    startup::Form_Load(app);
    // The plain hook goes back because the one above captures the local splashSeen by reference
    // and must not outlive this call.
    loop.onYield = [this] { view->refresh(); };
}

void Tour::settingsPages(const Visit& visit) {
    Form& s = app.frmSettings;
    app.frmFlightwire.click("MenuSettings");
    const char* pages[] = {"settings-inflight-sounds", "settings-seatbelt-sign", "settings-atc-and-programs"};
    // Each of the three tab pages is selected and visited in turn.
    for (int page = 0; page < 3; ++page) {
        s.selectItem("SSTab1", page);
        show(visit, pages[page], s.name());
    }
    // The first page is selected again before Cancel closes the window.
    s.selectItem("SSTab1", 0);
    s.click("cmdCancel");
    view->refresh();
}

// About waits in its own loop until it closes: it is looked at from inside that loop, then Return
// closes it.
void Tour::about(const Visit& visit) {
    // live makes sleeps serve events while About's modal loop waits; the click below returns only
    // once About is closed.
    loop.live = true;
    // Fired from inside that loop after 50 ms, it visits About, presses Return and records whether
    // Return alone closed it.
    QTimer::singleShot(50, [this, visit] {
        show(visit, "about", app.frmAbout.name());
        if (app::FormView* w = view->form(app.frmAbout.name()); w && w->isVisible()) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_Return);
            aboutClosedByReturn = !app.frmAbout.visible;
        }
        // However it went, the tour goes on.
        if (app.frmAbout.visible) app.frmAbout.click("cmdOK");
    });
    app.frmFlightwire.click("mnuAbout");
    loop.live = false;
    view->refresh();
}

// Start: the first tick identifies the aircraft. Its entry names another airline, so the pilot
// is asked; Return keeps looking (No), and with nothing else found the manual entry (Yes) asks
// airline, flight number and cruise speed.
void Tour::monitoring(const Visit& visit) {
    // Consumed in order by the three input boxes of the manual entry: airline, flight number,
    // cruise speed.
    dialogs.typed = {"Skyvale", "1204", "450"};
    Form& f = app.frmFlightwire;
    f.click("cmdStart");
    show(visit, "main-full-monitoring", f.name());
    // In the compact layout the two sign pictures are clicked before it is visited, then the full
    // layout is restored.
    f.click("cmdResizeForm");
    f.click("picSeatbelts2");
    f.click("picSmoking2");
    show(visit, "main-compact-monitoring", f.name());
    f.click("cmdResizeForm");
}

// The map at the reported place; closed, it comes back with its design values beside the main
// window.
void Tour::map(const Visit& visit) {
    // Closing and refreshing between the two displays makes the second show the window laid out
    // afresh.
    info::DisplayMap(app);
    show(visit, "map", app.frmMap.name());
    info::UnloadMapWindow(app);
    view->refresh();
    info::DisplayMap(app);
    show(visit, "map-reloaded", app.frmMap.name());
}

}  // namespace fw::gui
