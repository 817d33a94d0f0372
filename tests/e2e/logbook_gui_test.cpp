// The logbook window opened on a flight the program recorded: the figures it lists are the server's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>

#include "gui/logbook_window.h"
#include "loopback_support.h"
#include "record/gz.h"
#include "record/recorder.h"
#include "record_support.h"
#include "server.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

TEST(LogbookWindow, ListsARecordedFlightWithTheServersFigures) {
    int argc = 1;
    char name[] = "logbook_gui_tests";
    char* argv[] = {name, nullptr};
    // Run alone (ctest -R, or the binary itself) it needs no display either.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);

    const fs::path dir = fs::temp_directory_path() / ("fw-logbook-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    standin::ServerOptions so;
    so.port = 0;
    so.site.dataDir = dir / "server";
    so.site.sendIntervalMinutes = 1;
    standin::StandinServer server(so);
    const int port = server.start();
    const auto flight = test::RecordFlight(dir, port, 120);
    ASSERT_FALSE(flight.folder.empty());
    server.stop();

    // The server's board: what it filed for the pilot.
    const auto rows = test::FiledReports(dir / "server" / "flightwire.db");
    ASSERT_GT(rows.size(), 5u);
    double validMinutes = 0;
    for (const auto& r : rows) validMinutes += std::stod(r.at("CC"));

    app::LogbookWindow w((flight.programFolder / record::kLogbookFolder).string());
    w.show();
    QApplication::processEvents();
    QTableWidget* t = w.findChild<QTableWidget*>("lstFlights");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rowCount(), 1);
    const QLabel* status = w.findChild<QLabel*>("lblLogbookStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text().toStdString(), "1 flight");
    auto cell = [&](int c) { return t->item(0, c)->text().toStdString(); };
    EXPECT_EQ(cell(1), rows.back().at("AF"));
    EXPECT_EQ(cell(2), rows.back().at("AG"));
    EXPECT_EQ(cell(3), rows.back().at("AB"));
    EXPECT_EQ(cell(6), std::to_string(rows.size()));
    EXPECT_EQ(cell(7), "0");
    // Valid minutes as filed: the board's sum of the reports' minutes.
    EXPECT_NEAR(std::stod(cell(4)), validMinutes, 0.051);
    ASSERT_NE(w.chosen(), nullptr);
    EXPECT_GT(w.chosen()->track.size(), 100u);
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(w.chosen()->reports.begin(), w.chosen()->reports.end(),
                                                     [](const auto& r) { return r.verdict == "accepted"; })),
              rows.size());

    // Exports: a GPX track of every tick, a CSV row per tick.
    ASSERT_TRUE(w.exportTo((dir / "f.gpx").string(), true));
    ASSERT_TRUE(w.exportTo((dir / "f.csv").string(), false));
    const std::string gpx = *record::ReadFileBytes((dir / "f.gpx").string());
    EXPECT_EQ(static_cast<std::size_t>(std::count(gpx.begin(), gpx.end(), '\n')),
              w.chosen()->track.size() + rows.size() + 5);
    const std::string csv = *record::ReadFileBytes((dir / "f.csv").string());
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), w.chosen()->track.size() + 1);

    if (const char* shot = std::getenv("FLW_LOGBOOK_SCREENSHOT")) w.grab().save(shot);
    if (!std::getenv("FLW_KEEP_RECORDING")) fs::remove_all(dir);
}

}  // namespace
}  // namespace fw
