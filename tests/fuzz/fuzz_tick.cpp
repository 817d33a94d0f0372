// Whole monitoring ticks over a fuzzed flight plan and three successive flight files, on test
// doubles: the server accepts every report, every question gets its default answer.
#include "fuzz_input.h"
#include "monitor/tick.h"

namespace {

using namespace fw;

const std::string kFltPath = "C:\\FS2002\\flights\\myflts\\Flightwire.FLT";
const std::string kPlanFolder = "C:\\FS2002\\FLIGHTS\\MYFLTS\\";

// The plan's file name as the flight file names it ("Filename=" up to the line end).
std::string PlanName(const std::string& flt) {
    const auto at = flt.find("Filename=");
    if (at == std::string::npos) return "plan";
    const auto start = at + 9;
    return flt.substr(start, flt.find_first_of("\r\n", start) - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::Parts(data, size, 4);
    fuzz::FuzzApp f;
    App& app = f.app;
    auto& p = f.t.p;
    monitor::WireTimers(app);
    p.tickTimer.setInterval(12000);
    p.intervalTimer.setInterval(60000);
    app.schedule.sendIntervalMin = 1;
    app.schedule.serverVersion = "2.00";
    app.schedule.serverReached = true;
    app.layout.mainWindowLoaded = true;
    app.preferences.specialAtc = "NONE";
    app.ctl("chkSounds").value = 1;
    app.ctl("optFltType", 2).value = 1;
    app.ctl("txtUSERNAME").text = "demo";
    app.ctl("txtPSWRD").text = "pw";
    app.pilot.pilotNumber = 1234;
    p.files.put("C:\\FLW\\beep.wav", "RIFF");
    p.reports.reply("http://sv.test/applet/dr.asp", {"[No Errors- data entered successfully]"});

    for (int tick = 1; tick <= 3; ++tick) {
        const std::string& flt =
            parts[static_cast<std::size_t>(tick)].empty() ? parts[1] : parts[static_cast<std::size_t>(tick)];
        p.files.put(kFltPath, flt);
        p.files.put(kPlanFolder + PlanName(flt) + ".PLN", parts[0]);
        p.time.ms += 12000;
        monitor::RunMonitoringTick(app);
    }
    return 0;
}
