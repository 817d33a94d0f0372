/*
 * Tests the extraction functions, which cut values out of the App's working texts. Marker mode
 * takes the text after a start marker that follows an anchor in txtResults, up to an end marker,
 * and then cleans it. The aircraft.cfg twin reads txtAircraftCFG instead, treats "VBCRLF" as a CR
 * LF end and keeps angle brackets. Some first search strings switch to other modes, each reading
 * its own working text: waypoint type, movie list, trailer and weather. ExtractBetween returns
 * only the value, while Extract also returns one-based positions of the three markers, so each
 * test sets the relevant working text before calling.
 */
#include "simdata/extraction.h"

#include <gtest/gtest.h>

#include <string>

#include "test_platform.h"

using fw::simdata::Extract;
using fw::simdata::ExtractAircraftCfgValue;
using fw::simdata::ExtractBetween;
using fw::simdata::ExtractFromAircraftCfg;

namespace {

// A trimmed flight file as the save module writes it (CR LF line ends, degree sign 0xB0).
const std::string kFlight =
    "[Options]\r\n"
    "Active=False\r\n"
    "SimSpeed=4\r\n"
    "ShowStars=True\r\n"
    "[Slew]\r\n"
    "Active=True\r\n"
    "BankIncrement=0\r\n"
    "[SimVars.0]\r\n"
    "Latitude=N047\xB0 25' 53.29\"\r\n"
    "Longitude=W122\xB0 18' 32.00\"\r\n"
    "Altitude=+000433.50\r\n"
    "Heading=  97.5 \r\n"
    "PVelBodyAxis=0\r\n";

// TestApp supplies the platform, and the tests write the working texts on app.wt directly.
struct ExtractionTest : ::testing::Test {
    fw::test::TestApp t;
    fw::App& app = t.app;
    std::string Get(const std::string& s1, const std::string& s2, const std::string& s3) {
        return ExtractBetween(app, s1, s2, s3);
    }
};

// s1 is the anchor, s2 the start marker and s3 the end marker; the value lies between s2 and s3,
// searched after s1.
struct MarkerCase {
    const char* name;
    std::string text;
    std::string s1, s2, s3;
    std::string expected;
};

TEST_F(ExtractionTest, MarkerModeCutsValuesOutOfTheWorkingText) {
    // Cleaning drops CR, LF, quotes and tabs, turns the degree byte into '.' and <BR> into a
    // space, and then drops the remaining angle brackets. An empty end marker, or one that is
    // absent, takes the text between the anchor and the start marker. An end marker found only
    // inside the start marker yields empty.
    const MarkerCase cases[] = {
        {"latitude: quote and line break gone, degree sign a dot, inner spaces kept", kFlight, "[SimVars.0]",
         "Latitude=", "Longitude", "N047. 25' 53.29"},
        {"the anchor selects the section", kFlight, "[Slew]", "Active=", "BankIncrement", "TRUE"},
        {"first section when anchored there", kFlight, "[Options]", "Active=", "SimSpeed", "False"},
        {"spaces before the line break survive the trim", kFlight, "[SimVars.0]", "Heading=", "PVelBodyAxis", "97.5 "},
        {"anchor absent", kFlight, "[ATC_Agent.0]", "Callsign=", "Frequency", ""},
        {"anchor absent, no other markers", kFlight, "[ATC_Agent.0]", "", "", ""},
        {"anchor present, no other markers", kFlight, "[Slew]", "", "", ""},
        {"start marker absent", kFlight, "[Slew]", "Missing=", "BankIncrement", ""},
        {"start marker absent, no end marker", kFlight, "[Slew]", "Missing=", "", ""},
        {"start marker only: between anchor and start marker", "[A] x \ty Key=5\r\n", "[A]", "Key=", "", "x y"},
        {"end marker absent: between anchor and start marker", "[A] lead in Key=5\r\n", "[A]", "Key=", "Nope",
         "lead in"},
        {"end marker a prefix of the start marker", kFlight, "[SimVars.0]", "Heading=", "Head", ""},
        {"end marker inside the start marker", kFlight, "[SimVars.0]", "Heading=", "ding", ""},
        {"start marker inside the anchor", "[Key=]\r\nKey=5\r\n", "[Key=]", "Key=", "", ""},
        {"angle brackets and <BR>", "[A]\r\nV=<b>one<BR>two</b>\r\nW=", "[A]", "V=", "W=", "bone two/b"},
        {"a <BR> split by a CR", "[A]\r\nV=one<B\rR>two\r\nW=", "[A]", "V=", "W=", "one two"},
        {"CRs, quotes, tabs and degrees without angle brackets", "[A]\r\nV=\"a\rb\"\tc\xB0\r\nW=", "[A]",
         "V=", "W=", "abc."},
        {"empty working text", "", "[A]", "V=", "W=", ""},
    };
    // Both entry points must agree on every case.
    for (const auto& c : cases) {
        app.wt.txtResults = c.text;
        EXPECT_EQ(Get(c.s1, c.s2, c.s3), c.expected) << c.name;
        EXPECT_EQ(Extract(app, c.s1, c.s2, c.s3).value, c.expected) << c.name;
    }
}

TEST_F(ExtractionTest, TrueRuleLooksAtTheFirstFourCharactersOnly) {
    // Only an exact, case-sensitive "True" in the first four characters after trimming becomes
    // "TRUE"; "true", "TrUe" and "Tru" pass through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"True", "TRUE"}, {"Trueish", "TRUE"}, {"True<BR>x", "TRUE"}, {"False", "False"},
        {"TRUE", "TRUE"}, {"true", "true"},    {"TrUe", "TrUe"},      {" True", "TRUE"},  // trimmed first
        {"Tru", "Tru"},
    };
    for (const auto& [value, expected] : cases) {
        app.wt.txtResults = "[X]\r\nK=" + value + "\r\nL=1\r\n";
        EXPECT_EQ(Get("[X]", "K=", "L="), expected) << value;
    }
}

TEST_F(ExtractionTest, PositionsHoldWhatTheCallFound) {
    // Positions are one-based: "[S]" starts at index 2, so pos1 is 3.
    app.wt.txtResults = "ab[S]cdK=12Ef";  // anchor 3, start marker 8, end marker 12
    const auto found = Extract(app, "[S]", "K=", "E");
    EXPECT_EQ(found.value, "12");
    EXPECT_EQ(found.pos1, 3);
    EXPECT_EQ(found.pos2, 8);
    EXPECT_EQ(found.pos3, 12);

    // A failed search keeps what was found before it; the earlier call's positions are gone.
    const auto failed = Extract(app, "[S]", "Missing", "E");
    EXPECT_EQ(failed.value, "");
    EXPECT_EQ(failed.pos1, 3);
    EXPECT_EQ(failed.pos2, 0);
    EXPECT_EQ(failed.pos3, 0);
}

TEST_F(ExtractionTest, EmptyFirstSearchStringGivesEmptyAndZeroPositions) {
    app.wt.txtResults = kFlight;
    const auto found = Extract(app, "", "Latitude=", "Longitude");
    EXPECT_EQ(found.value, "");
    EXPECT_EQ(found.pos1, 0);
    EXPECT_EQ(found.pos2, 0);
    EXPECT_EQ(found.pos3, 0);
    // The aircraft twin treats an empty anchor the same way.
    const auto foundAC = ExtractFromAircraftCfg(app, "", "x", "VBCRLF");
    EXPECT_EQ(foundAC.value, "");
    EXPECT_EQ(foundAC.pos1, 0);
}

TEST_F(ExtractionTest, YieldsOnceOnEntryAndAHandlerThenCannotSpoilTheCall) {
    app.wt.txtResults = kFlight;
    // Marker-mode extraction yields once per call, while the aircraft twin does not yield, so the
    // count stays at 1.
    const int before = t.p.time.yields;
    Get("[SimVars.0]", "Latitude=", "Longitude");
    EXPECT_EQ(t.p.time.yields - before, 1);
    app.wt.txtAircraftCFG = "[fltsim.0]\r\ntitle=X\r\n";
    ExtractAircraftCfgValue(app, "[fltsim.0]", "title=", "VBCRLF");
    EXPECT_EQ(t.p.time.yields - before, 1);

    // A handler that runs during the yield extracts something else from another text; the
    // interrupted call still returns its own value and positions.
    bool inHandler = false;
    t.p.time.onYield = [&] {
        // The guard stops the handler's own Get, which yields again, from re-entering the handler.
        if (inHandler) return;
        inHandler = true;
        // The handler puts new text ahead of the flight file, so "[Slew]" moves further in.
        app.wt.txtResults = "[Z]\r\nA=1\r\nB=2\r\n" + kFlight;
        Get("[Z]", "A=", "B=");
        inHandler = false;
    };
    const auto found = Extract(app, "[Slew]", "Active=", "BankIncrement");
    EXPECT_EQ(found.value, "TRUE");
    // The search runs after the yield, over the text the handler left, so pos1 is measured in that
    // new text.
    EXPECT_EQ(found.pos1, static_cast<long>(app.wt.txtResults.str().find("[Slew]")) + 1);
}

TEST_F(ExtractionTest, AircraftTwinUsesItsOwnTextCrLfEndAndKeepsAngleBrackets) {
    // A decoy: the twin must not read txtResults.
    app.wt.txtResults = "[fltsim.0]\r\ntitle=Wrong\r\n";
    app.wt.txtAircraftCFG =
        "[fltsim.0]\r\n"
        "title=Skyvale 737<BR>800 \"Ship\"\r\n"
        "atc_airline=\tSkyvale\xB0\r\n"
        "[fltsim.1]\r\n"
        "title=True colours\r\n";
    EXPECT_EQ(ExtractAircraftCfgValue(app, "[fltsim.0]", "title=", "VBCRLF"), "Skyvale 737<BR>800 Ship");
    EXPECT_EQ(ExtractFromAircraftCfg(app, "[fltsim.0]", "title=", "VBCRLF").value, "Skyvale 737<BR>800 Ship");
    EXPECT_EQ(ExtractAircraftCfgValue(app, "[fltsim.0]", "atc_airline=", "VBCRLF"), "Skyvale.");
    // The True rule applies in the twin too.
    EXPECT_EQ(ExtractAircraftCfgValue(app, "[fltsim.1]", "title=", "VBCRLF"), "TRUE");
    // Without "VBCRLF" the end marker is the text itself.
    EXPECT_EQ(ExtractAircraftCfgValue(app, "[fltsim.0]", "title=", "800"), "Skyvale 737<BR>");
    EXPECT_EQ(ExtractAircraftCfgValue(app, "[fltsim.9]", "title=", "VBCRLF"), "");
    // The key only before the anchor: the end marker search would start before the text.
    EXPECT_EQ(ExtractAircraftCfgValue(app, "[fltsim.1]", "atc_airline=", "VBCRLF"), "");
}

TEST_F(ExtractionTest, WaypointTypeModeReadsTheFifthFieldAfterTheIdentifier) {
    app.wt.txtResults =
        "[ATC_Aircraft.0]\r\n"
        "Waypoint.0=KSEA, A, N47\xB0 26', W122\xB0 18', 1 , 433\r\n"
        "Waypoint.1=SEA, V, N47\xB0 26', W122\xB0 18', 2, 0\r\n"
        "Waypoint.2=OLM, V, N46\xB0 58', W122\xB0 54', 7\r\n";
    // The value is the fifth comma-separated field, counting the identifier, trimmed: "1 " becomes
    // "1".
    EXPECT_EQ(Get("GET-WAYPOINT-TYPE", "KSEA", ","), "1");
    // "SEA" first occurs inside "KSEA": its fields are read.
    EXPECT_EQ(Get("GET-WAYPOINT-TYPE", "SEA", ","), "1");
    // An empty third string gives the field all the same.
    EXPECT_EQ(Get("GET-WAYPOINT-TYPE", "Waypoint.1=SEA", ""), "2");
    // Only four commas after the identifier: the fifth is missing, the slice would be negative.
    EXPECT_EQ(Get("GET-WAYPOINT-TYPE", "OLM", ","), "");
    app.wt.txtResults.clear();
    EXPECT_EQ(Get("GET-WAYPOINT-TYPE", "KSEA", ","), "");
}

TEST_F(ExtractionTest, MovieListModeReturnsTheEntryAfterTheGivenText) {
    app.wt.txtTop10Movies =
        "<html><A HRef=\"/shop?id=1001\">First Movie</A> <br>"
        "<A HRef=\"/shop?id=1002\">Second Movie</A>"
        "<A HRef=\"/shop?id=1003\">Third</A></html>";
    // The result is the link's id followed by its text; an empty second string takes the first
    // link.
    EXPECT_EQ(Get("TopMovies", "", "</A>"), "1001First Movie");
    EXPECT_EQ(Get("TopMovies", "First Movie", "</A>"), "1002Second Movie");
    EXPECT_EQ(Get("TopMovies", "Second Movie", "</A>"), "1003Third");
    // The link must begin at least 10 characters after the given text: the one 9 characters after
    // it is stepped over.
    EXPECT_EQ(Get("xTopMoviesx", "</A> <br>", ""), "1003Third");
    app.wt.txtTop10Movies.clear();
    EXPECT_EQ(Get("TopMovies", "", "</A>"), "");
}

TEST_F(ExtractionTest, TrailerModeReadsTheVideoCallsSecondArgument) {
    app.wt.txtTop10Movies =
        "<a href='javascript: rs(\"videoWin\",\"http://127.0.0.1/trailer?id=7&.spid=3\")'>Trailer</a>";
    // The address is cut before "&.spid"; the second page has no such part and yields empty.
    EXPECT_EQ(Get("MovieTrailer", "", ""), "http://127.0.0.1/trailer?id=7");
    EXPECT_EQ(Get("[the MovieTrailer page]", "", ""), "http://127.0.0.1/trailer?id=7");  // the name anywhere
    app.wt.txtTop10Movies = "<a href='javascript: rs(\"videoWin\",\"http://127.0.0.1/trailer?id=7\")'>";
    EXPECT_EQ(Get("MovieTrailer", "", ""), "");
    app.wt.txtTop10Movies.clear();
    EXPECT_EQ(Get("MovieTrailer", "", ""), "");
}

TEST_F(ExtractionTest, WeatherModeSelectOffsetsAndLabelledFields) {
    const std::string select = "</SELECT></FORM><PRE>";
    // The padding places the report exactly 25 characters after the start of the select marker.
    // The expected value leaves out both the padding and the "<BR>xy" before "</PRE>".
    const std::string page = "<html>" + select + std::string(25 - select.size(), '.') + "KSEA 121853Z 18008KT" +
                             "<BR>xy" + "</PRE>" +
                             "<TD><FONT FACE=\"Arial\">Temperature </FONT></TD>"
                             "<TD><FONT FACE=\"Arial,Helvetica\">12 C (54 F)</FONT></TD></html>";
    app.wt.txtWeatherInfo = page;
    EXPECT_EQ(Get("WEATHER", select, "</PRE>"), "KSEA 121853Z 18008KT");
    // A label's value is read from the next table cell's font text.
    EXPECT_EQ(Get("WEATHER", "Temperature", ""), "12 C (54 F)");
    EXPECT_EQ(Get("[the WEATHER page]", "Temperature", ""), "12 C (54 F)");  // the name anywhere
    // "</SELECT" is looked for in the marker, not in the page: here the label is read.
    EXPECT_EQ(Get("WEATHER", "Temperature", "</PRE>"), "12 C (54 F)");
    EXPECT_EQ(Get("WEATHER", "Dew Point", ""), "");
    EXPECT_EQ(Get("WEATHER", "", "</PRE>"), "");
    // A marker naming "</SELECT" that is not on the page yields empty.
    EXPECT_EQ(Get("WEATHER", "</SELECT>missing", "</PRE>"), "");
    // Terminator too close to the marker for the fixed offsets.
    app.wt.txtWeatherInfo = select + "short</PRE>";
    EXPECT_EQ(Get("WEATHER", select, "</PRE>"), "");
    app.wt.txtWeatherInfo.clear();
    EXPECT_EQ(Get("WEATHER", "Temperature", ""), "");
}

}  // namespace
