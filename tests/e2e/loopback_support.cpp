#include "loopback_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "monitor/tick.h"
#include "prefix.h"
#include "server.h"
#include "simdata/heading.h"

namespace fw::test {

// Builds a mono, 8000 Hz, 8-bit PCM WAVE, with every number written little-endian by u32 and u16.
std::string SmallWav() {
    std::string w = "RIFF";
    auto u32 = [&w](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&w](std::uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    const std::uint32_t samples = 800;
    // RIFF size counts everything after this field: 4 ("WAVE") + 24 (fmt chunk) + 8 (data header)
    // + 800 samples = 36 + 800.
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    // A square wave: 8 samples at one level, 8 at the other, so one period per 16 samples.
    for (std::uint32_t i = 0; i < samples; ++i) w += static_cast<char>(i % 16 < 8 ? 0x60 : 0xA0);
    return w;
}

std::vector<Row> FiledReports(const std::filesystem::path& db) {
    std::vector<Row> rows;
    sqlite3* h = nullptr;
    // A missing or unreadable database gives no rows rather than failing.
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    // If the table is absent, prepare leaves st null and the loop below is skipped, so the result
    // is empty.
    sqlite3_prepare_v2(h, "SELECT * FROM reports ORDER BY id", -1, &st, nullptr);
    while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* v = sqlite3_column_text(st, c);
            row[sqlite3_column_name(st, c)] = v != nullptr ? std::string(reinterpret_cast<const char*>(v)) : "<null>";
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

std::vector<std::string> LoggedReportTargets(const std::filesystem::path& log) {
    std::vector<std::string> out;
    std::ifstream in(log, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
        // Keeps only lines with at least three tab-separated columns whose third, lowercased,
        // starts with the report path, so case differences still match.
        if (cols.size() >= 3 && text::StartsWith(text::LCase(cols[2]), "/applet/dr.asp")) out.push_back(cols[2]);
    }
    return out;
}

Config LoopbackConfig(int port, const std::filesystem::path& programFolder) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    Config cfg = TestConfig();
    cfg.serverBase = base;
    cfg.mapBase = base + standin::kMapBase;
    cfg.boxOfficeBase = base + standin::kBoxOfficeBase;
    cfg.weatherBase = base + standin::kWeatherBase;
    cfg.timeDistanceBase = base + standin::kTimeDistanceBase;
    cfg.programFolder = programFolder.string();
    return cfg;
}

// A missing plan file reads as empty text, and ParsePlan then decides the result.
std::optional<standin::sim::FlightPlan> InstalledPlan(const std::filesystem::path& fsFolder, const std::string& route) {
    std::ifstream in(standin::sim::Resolve(fsFolder, "flights\\myflts\\" + route + ".PLN"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return standin::sim::ParsePlan(text.str(), route);
}

void PrepareScheduledFlight(App& app, TestPlatform& p, const std::filesystem::path& fsFolder, int tickMs) {
    app.install.simulatorFolder = fsFolder.string();
    simdata::LoadMagneticVariationGrid(app);
    monitor::WireTimers(app);
    p.tickTimer.setInterval(tickMs);
    p.intervalTimer.setInterval(60000);
    p.intervalTimer.setEnabled(true);
    app.layout.mainWindowLoaded = true;
    app.preferences.specialAtc = "NONE";
    app.ctl("chkSounds").value = 1;
    // Clears option 0 and sets option 2 of the flight-type group.
    app.ctl("optFltType", 0).value = 0;
    app.ctl("optFltType", 2).value = 1;
    app.ctl("txtUSERNAME").text = kDemoUser;
    app.ctl("txtPSWRD").text = kDemoPassword;
    app.pilot.pilotNumber = kDemoPilotNumber;
    // The ground allowance a flight starts with, so that time at the gate and on the taxiways counts.
    app.flightTime.maxGroundSeconds = 2400;
}

void RunEventLoop(TestPlatform& p, std::int64_t ms) {
    const std::int64_t end = p.time.ms + ms;
    while (true) {
        // end + 1 stands for "no timer due by end", which stops the loop.
        std::int64_t next = end + 1;
        for (const platform::VirtualTimer* t : {&p.tickTimer, &p.intervalTimer})
            if (t->enabled() && t->interval() > 0) next = std::min(next, t->due);
        if (next > end) break;
        // max keeps time from going back when a tick's waits have already moved the clock past the
        // due time.
        p.time.ms = std::max(p.time.ms, next);
        p.time.yield();
    }
    // With no timer due, the clock still reaches end; if a tick ran past end, it stays where it
    // is.
    p.time.ms = std::max(p.time.ms, end);
}

}  // namespace fw::test
