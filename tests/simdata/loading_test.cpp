/*
 * Tests how the simulator's flight file and a flight plan are loaded into the program's two text
 * fields, txtResults and txtCurrData, using the test platform's in-memory file store. Each test
 * fills the fake files, calls LoadFlightFile or LoadFlightPlan, and then checks both texts, the
 * files that were read and the yields made. The cases fix three rules: how line endings are
 * normalised, what a missing file leaves behind, and that a loaded plan replaces the flight-file
 * text only until the next flight-file load.
 */
#include "simdata/loading.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "test_platform.h"

using fw::simdata::LoadFlightFile;
using fw::simdata::LoadFlightPlan;

namespace {

// The fixed path that LoadFlightFile reads, as the last recorded read at the end of the first test
// confirms; tests put their bytes under this name.
const std::string kFltPath = "C:\\FS2002\\flights\\myflts\\Flightwire.FLT";

struct LoadingTest : ::testing::Test {
    fw::test::TestApp t;
    fw::App& app = t.app;
};

TEST_F(LoadingTest, EveryLineEndsWithCrLfWhateverTheFileUsed) {
    // Only a CR ends a line. CR LF and a lone CR both come out as CR LF, a lone LF stays as an
    // ordinary byte of its line, and a last line without a break gets CR LF. For example,
    // K=1\rL=2\r becomes K=1\r\nL=2\r\n, and an empty file stays empty.
    const struct {
        const char* name;
        std::string bytes;
        std::string loaded;
    } cases[] = {
        {"CR LF kept", "[A]\r\nK=1\r\n", "[A]\r\nK=1\r\n"},
        {"last line without a break", "[A]\r\nK=1", "[A]\r\nK=1\r\n"},
        {"lone LF stays inside the line", "K=1\nL=2\r\n", "K=1\nL=2\r\n"},
        {"lone LF at the end stays", "K=1\n", "K=1\n\r\n"},
        {"CR alone ends a line", "K=1\rL=2\r", "K=1\r\nL=2\r\n"},
        {"CR then CR LF: an empty line between", "K=1\r\r\nL=2", "K=1\r\n\r\nL=2\r\n"},
        {"empty lines kept", "\r\n\r\n", "\r\n\r\n"},
        {"empty file", "", ""},
        {"bytes unchanged", "Latitude=N047\xB0 25'\r\n", "Latitude=N047\xB0 25'\r\n"},
    };
    // All cases reuse one fixture. txtResults is set to a marker before each load so a stale value
    // would show as a mismatch, and both text fields must equal the loaded form.
    for (const auto& c : cases) {
        t.p.files.put(kFltPath, c.bytes);
        app.wt.txtResults = "previous";
        LoadFlightFile(app);
        EXPECT_EQ(app.wt.txtResults, c.loaded) << c.name;
        EXPECT_EQ(app.wt.txtCurrData, c.loaded) << c.name;
    }
    EXPECT_EQ(t.p.files.reads.back(), kFltPath);
}

// When the file is missing, LoadFlightFile throws std::runtime_error. txtResults keeps the old
// text while txtCurrData is emptied, so the two fields can differ afterwards.
TEST_F(LoadingTest, MissingFlightFileThrowsAndKeepsThePreviousText) {
    app.wt.txtResults = "[previous flight]\r\n";
    app.wt.txtCurrData = "[previous flight]\r\n";
    EXPECT_THROW(LoadFlightFile(app), std::runtime_error);
    EXPECT_EQ(app.wt.txtResults, "[previous flight]\r\n");
    EXPECT_EQ(app.wt.txtCurrData, "");
}

TEST_F(LoadingTest, FlightPlanReplacesTheFlightFileUntilTheNextLoad) {
    t.p.files.put(kFltPath, "[GPS_Engine]\r\nFilename=KSEAKPDX\r\n");
    // The plan is looked up at app.plan.file joined onto C:\FS2002\, the folder the test app
    // starts with.
    t.p.files.put("C:\\FS2002\\FLIGHTS\\MYFLTS\\KSEAKPDX.PLN", "[flightplan]\r\ndeparture_id=KSEA\r\nx=1");
    app.plan.file = "FLIGHTS\\MYFLTS\\KSEAKPDX.PLN";
    LoadFlightFile(app);

    const int yieldsBefore = t.p.time.yields;
    EXPECT_EQ(LoadFlightPlan(app), "OK");
    EXPECT_EQ(t.p.time.yields - yieldsBefore, 6);  // before and after each of the three lines
    EXPECT_EQ(app.wt.txtResults, "[flightplan]\r\ndeparture_id=KSEA\r\nx=1\r\n");
    EXPECT_EQ(app.wt.txtCurrData, app.wt.txtResults);

    // A later LoadFlightFile brings the flight-file text back, so the plan is shown only until
    // then.
    LoadFlightFile(app);
    EXPECT_EQ(app.wt.txtResults, "[GPS_Engine]\r\nFilename=KSEAKPDX\r\n");
}

TEST_F(LoadingTest, MissingFlightPlanLeavesTheFlightFileLoaded) {
    t.p.files.put(kFltPath, "[GPS_Engine]\r\nFilename=KSEAKPDX\r\n");
    LoadFlightFile(app);
    app.plan.file = "KSEAKPDX.PLN";
    // The missing plan is reported as NOT FOUND. txtResults keeps the flight file, but txtCurrData
    // is emptied.
    EXPECT_EQ(LoadFlightPlan(app), "NOT FOUND");
    EXPECT_EQ(t.p.files.reads.back(), "C:\\FS2002\\KSEAKPDX.PLN");
    EXPECT_EQ(app.wt.txtResults, "[GPS_Engine]\r\nFilename=KSEAKPDX\r\n");
    EXPECT_EQ(app.wt.txtCurrData, "");
}

// An empty plan still returns OK and gives an empty text with no line break added, the same as the
// empty-file case above.
TEST_F(LoadingTest, EmptyFlightPlanIsLoadedAsEmptyText) {
    t.p.files.put("C:\\FS2002\\EMPTY.PLN", "");
    app.plan.file = "EMPTY.PLN";
    app.wt.txtResults = "[GPS_Engine]\r\n";
    EXPECT_EQ(LoadFlightPlan(app), "OK");
    EXPECT_EQ(app.wt.txtResults, "");
}

}  // namespace
