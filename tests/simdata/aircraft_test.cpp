// Aircraft identification: the aircraft.cfg section whose title is the flight's, the pilot's
// confirmation, the cruise-speed prompts, manual entry and the label.
#include "simdata/aircraft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_platform.h"

namespace fw::simdata {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// The title most tests fly; every cfg built with it puts it on a "title=" line so that a section
// can match it exactly.
constexpr const char* kTitle = "Boeing 737-400 Skyvale";
// Expected word for word after a confirmed match; its range of 100 to 800 differs from the manual
// prompt's 100 to 600, and each test compares the full text.
const std::string kSpeedPrompt =
    "Enter the Cruise Speed you want the estimated flight time to be based upon from 100 to 800 (ie 350, 400, 450, "
    "etc.)";
// The manual-entry prompt breaks its line with CR LF in the middle; only this text tells the two
// prompts apart.
const std::string kManualSpeedPrompt =
    "Enter the Cruise Speed you want the estimated flight time \r\nto be based upon from 100 to 600 (ie 350, 400, 450, "
    "etc.)";
// Shown when no section matches; TheConfirmationsDefaultKeepsLooking recognises the box by this
// exact text in its onShow hook.
const std::string kManualQuestion =
    "Since the airline name and flight number could not be located,\r\ndo you want to enter them in manually?";

// One [fltsim.N] section; a missing title or airline leaves its line out.
struct Section {
    std::string title;
    std::string airline;
    std::string fltNum;
    // Clearing hasTitle leaves out the "title=" line, and clearing hasAirline leaves out
    // "atc_airline="; the flight number line is always written, even when empty.
    bool hasTitle = true;
    bool hasAirline = true;
};

// Sections are numbered from 0 in the order given, each ends with a blank line, and a [General]
// block closes the file with the cruise line last. For example, Cfg({{kTitle, "Skyvale", "1204"}})
// yields "[fltsim.0]", the title, "sim=b737", "atc_airline=Skyvale" and "atc_flight_number=1204",
// and the default cruise line then makes the speed proposal "430". An empty cruiseLine leaves no
// cruise_speed line at all.
std::string Cfg(const std::vector<Section>& sections, const std::string& cruiseLine = "cruise_speed = 430 ; knots") {
    std::string t;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        t += "[fltsim." + std::to_string(i) + "]\r\n";
        if (s.hasTitle) t += "title=" + s.title + "\r\n";
        t += "sim=b737\r\n";
        if (s.hasAirline) t += "atc_airline=" + s.airline + "\r\n";
        t += "atc_flight_number=" + s.fltNum + "\r\n\r\n";
    }
    t += "[General]\r\natc_type=Boeing\r\n";
    if (!cruiseLine.empty()) t += cruiseLine + "\r\n";
    return t;
}

// The scripted boxes, also keeping what each input box proposed.
struct RecordingDialogs : test::ScriptedDialogs {
    // The default is recorded before delegating, so inputDefaults lists one entry per input box in
    // the order shown, whatever the script replies.
    std::string input(const std::string& prompt, const std::string& title, const std::string& def) override {
        inputDefaults.push_back(def);
        return ScriptedDialogs::input(prompt, title, def);
    }
    std::vector<std::string> inputDefaults;
};

// A test App whose dialogs record the proposals.
struct Rig {
    // The pilot of these tests confirms the airline unless a test scripts another answer; the
    // confirmation's own default (No) has a test of its own.
    Rig() {
        // Put writes beneath this folder; NothingToSearch overrides it per case.
        app.install.simulatorFolder = "C:\\FS2002";
        // Yes is pushed only when no answer is queued at the moment the confirmation appears, so
        // an answer a test scripts itself, such as No, still wins. A test that replaces onShow
        // loses this automatic Yes.
        dialogs.onShow = [this](const test::DialogRecord& box) {
            if (box.title == "Confirm Airline and Flight#" && dialogs.answers.empty())
                dialogs.answers.push_back(Answer::Yes);
        };
    }
    test::TestPlatform p;
    RecordingDialogs dialogs;
    // svc holds references to p and dialogs, and app is built from svc. Members initialise in
    // declaration order, so this order must stay as it is.
    platform::Services svc{p.webPages,  p.downloads,     p.interfaceSounds, p.ambientSounds, p.browser, p.settings,
                           p.registry,  p.files,         dialogs,           p.time,          p.time,    p.random,
                           p.tickTimer, p.intervalTimer, p.instance,        p.process,       p.shell,   p.windows};
    App app{svc, test::TestConfig()};
    void Put(const std::string& folder, const std::string& cfg) {
        // Folder names keep their letter case, which the alphabetical test relies on.
        p.files.put("C:\\FS2002\\aircraft\\" + folder + "\\aircraft.cfg", cfg);
    }
    // Unlike the fixture's Identify, this one does not record lastAircraftTitle, so each fresh
    // Rig's call is a first identification.
    void Identify(const std::string& title) {
        FindAirlineAndFlightNumber(app, title, app.identity.airline, app.identity.flightNumber);
    }
};

struct AircraftTest : ::testing::Test {
    Rig t;
    App& app = t.app;
    std::vector<test::DialogRecord>& shown = t.dialogs.shown;

    void Put(const std::string& folder, const std::string& cfg) { t.Put(folder, cfg); }
    // assign replaces whatever was still queued rather than appending.
    void Answers(std::initializer_list<Answer> a) { t.dialogs.answers.assign(a); }
    void Inputs(std::initializer_list<std::string> i) { t.dialogs.inputs.assign(i); }
    // One call as the monitoring tick makes it, which then remembers the title.
    void Identify(const std::string& title) {
        FindAirlineAndFlightNumber(app, title, app.identity.airline, app.identity.flightNumber);
        // Remembering the title makes the next call with the same title take the same-aircraft
        // path, which rereads only the remembered file.
        app.identity.lastAircraftTitle = title;
    }
    // The label joins airline and flight number with three spaces, for example "SKYVALE   1204".
    std::string Label() { return app.ctl("lblAirlineNameFltNum").text; }
};

TEST_F(AircraftTest, ConfirmedMatchTakesAirlineAndFlightAndAsksTheCruiseSpeed) {
    // The first section's other title is passed over without a box, so only the confirmation and
    // the speed prompt appear.
    Put("B737_400", Cfg({{"Boeing 737-400 Northbound", "Northbound Air", "311"}, {kTitle, "Skyvale", "1204"}}));
    Answers({Answer::Yes});
    Inputs({"450"});
    Identify(kTitle);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text,
              "Are you flying the following? (Choose NO to keep looking) \r\nBoeing 737-400 Skyvale\r\n"
              "Airline: Skyvale\r\nFlight#: 1204");
    EXPECT_EQ(shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(shown[0].title, "Confirm Airline and Flight#");
    EXPECT_EQ(shown[0].defaultButton, platform::DefaultButton::Second);  // No
    EXPECT_TRUE(shown[1].input);
    EXPECT_EQ(shown[1].text, kSpeedPrompt);
    EXPECT_EQ(shown[1].title, "Enter Cruise Speed");

    // The confirmation shows the file's letter case, while the stored airline is upper-cased.
    EXPECT_EQ(app.identity.airline, "SKYVALE");
    EXPECT_EQ(app.identity.flightNumber, "1204");
    EXPECT_FLOAT_EQ(app.identity.cruiseSpeedKt, 450);
    EXPECT_EQ(Label(), "SKYVALE   1204");
}

TEST_F(AircraftTest, CruiseSpeedProposal) {
    // Each case checks the default proposed by the speed prompt. The value after '=' loses spaces
    // and the ';' comment and is cut to five characters. A value not above 0, or one that is not a
    // number, proposes 390. A missing line proposes "0", and a speed already set proposes nothing,
    // although the prompt is still shown.
    const struct {
        const char* name;
        std::string cruiseLine;
        float speedBefore;
        std::string proposal;
    } cases[] = {
        {"equals sign, spaces and comment dropped", "cruise_speed = 450 ; knots true airspeed", 0, "450"},
        {"first five characters only", "cruise_speed=1234567", 0, "12345"},
        {"a value not above 0", "cruise_speed = 0", 0, "390"},
        {"no number", "cruise_speed = fast", 0, "390"},
        {"no cruise_speed line", "", 0, "0"},
        {"a speed already entered: no proposal", "cruise_speed = 450", 300, ""},
    };
    for (const auto& c : cases) {
        // A fresh Rig per case keeps cruiseSpeedKt and the remembered title from carrying over;
        // the input "400" is accepted at once, so exactly two boxes appear.
        Rig fresh;
        fresh.Put("B737_400", Cfg({{kTitle, "Skyvale", "1204"}}, c.cruiseLine));
        fresh.app.identity.cruiseSpeedKt = c.speedBefore;
        fresh.dialogs.inputs = {"400"};
        fresh.Identify(kTitle);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(fresh.dialogs.shown.size(), 2u);
        EXPECT_EQ(fresh.dialogs.inputDefaults.at(0), c.proposal);
        EXPECT_FLOAT_EQ(fresh.app.identity.cruiseSpeedKt, 400);
    }
}

TEST_F(AircraftTest, CruiseSpeedIsAskedUntilItIsANumberFrom100To800) {
    Put("B737_400", Cfg({{kTitle, "Skyvale", "1204"}}));
    // Empty, below range, above range and a number followed by text are each rejected, while "800"
    // is accepted, giving 1 confirmation + 5 prompts + 4 rejections = 10 boxes.
    Inputs({"", "99.9", "801", "450 knots", "800"});
    Identify(kTitle);

    // Confirmation, then five prompts with a rejection after each of the first four.
    ASSERT_EQ(shown.size(), 10u);
    for (int i = 0; i < 4; ++i) {
        // Index 2 + 2i is the rejection that follows the prompt at 1 + 2i; index 0 is the
        // confirmation.
        const auto& rejected = shown[static_cast<std::size_t>(2 + 2 * i)];
        EXPECT_FALSE(rejected.input);
        EXPECT_EQ(rejected.text, "Invalid Cruise Speed entered, please enter a value between 100 and 800");
        EXPECT_EQ(rejected.icon, Icon::Critical);
        EXPECT_EQ(rejected.title, "Invalid Cruise Speed Entered");
    }
    // Each new prompt proposes the rejected answer.
    const std::vector<std::string> proposals = {"430", "", "99.9", "801", "450 knots"};
    EXPECT_EQ(t.dialogs.inputDefaults, proposals);
    EXPECT_FLOAT_EQ(app.identity.cruiseSpeedKt, 800);

    // Both bounds are accepted on the first prompt, so the range is inclusive on the matched path.
    for (const char* bound : {"100", "800"}) {
        Rig fresh;
        fresh.Put("B737_400", Cfg({{kTitle, "Skyvale", "1204"}}));
        fresh.dialogs.inputs = {bound};
        fresh.Identify(kTitle);
        EXPECT_EQ(fresh.dialogs.shown.size(), 2u) << bound;
        EXPECT_FLOAT_EQ(fresh.app.identity.cruiseSpeedKt, static_cast<float>(std::stod(bound)));
    }
}

TEST_F(AircraftTest, TheCruiseSpeedPromptEndsWhenTheProgramCloses) {
    Put("B737_400", Cfg({{kTitle, "Skyvale", "1204"}}));
    // With no speed set, nothing ends the prompt except valid input or closing.
    app.identity.cruiseSpeedKt = 0;
    // The pilot confirms, then keeps cancelling; a shut-down asked for meanwhile ends the prompt.
    Answers({Answer::Yes});
    // Replacing onShow drops the Rig's automatic Yes, which is why Yes is scripted above. From the
    // sixth box on, the app is marked as closing.
    t.dialogs.onShow = [&](const test::DialogRecord&) {
        if (t.dialogs.shown.size() >= 6) app.closing = true;
    };
    // Eight cancels outlast the point where closing is set, so a prompt that ignored closing would
    // show more than seven boxes.
    t.dialogs.inputs = {"", "", "", "", "", "", "", ""};
    Identify(kTitle);
    EXPECT_LE(shown.size(), 7u);
    EXPECT_FLOAT_EQ(app.identity.cruiseSpeedKt, 0);
    // The airline is stored on confirmation, before the speed prompt, so it survives the shutdown
    // while the speed stays 0.
    EXPECT_EQ(app.identity.airline, "SKYVALE");
}

TEST_F(AircraftTest, SectionWithoutTitleEndsTheFile) {
    // Section 1 has no title line: the file ends there, and the match in section 2 is never reached
    // (nor is section 2's title taken for section 1 with section 1's airline).
    Put("B737_400", Cfg({{"Boeing 737-400 Northbound", "Northbound Air", "311"},
                         {"", "Wrong Air", "666", false},
                         {kTitle, "Skyvale", "1204"},
                         {kTitle, "Skyvale", "1205"}}));
    // Declining manual entry leaves "N/A" in both fields.
    Answers({Answer::No});
    Identify(kTitle);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kManualQuestion);
    EXPECT_EQ(shown[0].title, "Manually Input Airline and Flight#?");
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(app.identity.airline, "N/A");
    EXPECT_EQ(app.identity.flightNumber, "N/A");
    EXPECT_EQ(Label(), "NO AIRLINE   NO FLT#");
}

TEST_F(AircraftTest, AKeyTheMatchingSectionLacksIsNotTakenFromTheNextSection) {
    // The matching section has no atc_airline line, while the next section has one.
    Put("B737_400", Cfg({{kTitle, "", "1204", true, false}, {"Boeing 737-400 Northbound", "Northbound Air", "311"}}));
    // No answer is scripted: the Rig's onShow supplies Yes to the confirmation.
    Inputs({"430"});
    Identify(kTitle);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text,
              "Are you flying the following? (Choose NO to keep looking) \r\nBoeing 737-400 Skyvale\r\n"
              "Airline: \r\nFlight#: 1204");
    EXPECT_EQ(app.identity.airline, "");
    EXPECT_EQ(Label(), "   1204");
}

TEST_F(AircraftTest, FoldersAreSearchedAlphabeticallyAndNoKeepsLooking) {
    // Letter case aside, "a320" comes before "B737" and "c172"; a folder without aircraft.cfg is
    // passed over. The candidates are not reset between files: the second match has no airline
    // of its own and shows the first one's.
    Put("c172", Cfg({{kTitle, "Third Air", "3"}}));
    Put("B737", Cfg({{kTitle, "", "2", true, false}}));
    Put("a320", Cfg({{"Airbus A320", "Other", "9"}, {kTitle, "First Air", "1"}}));
    // "Texture" sorts between "B737" and "c172" but has no aircraft.cfg, so no box comes from it.
    t.p.files.put("C:\\FS2002\\aircraft\\Texture\\readme.txt", "no aircraft here");
    // No to a320's match and Yes to B737's; c172 is never reached, giving two confirmations plus
    // the speed prompt.
    Answers({Answer::No, Answer::Yes});
    Inputs({"430"});
    Identify(kTitle);

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].text.find("Airline: First Air\r\nFlight#: 1"), std::string::npos);
    EXPECT_NE(shown[1].text.find("Airline: First Air\r\nFlight#: 2"), std::string::npos);
    EXPECT_EQ(app.identity.airline, "FIRST AIR");
    EXPECT_EQ(app.identity.flightNumber, "2");
    // The folder of the accepted match is remembered, without a trailing backslash, for the next
    // tick.
    EXPECT_EQ(app.identity.lastAircraftFolder, "C:\\FS2002\\aircraft\\B737");
}

TEST_F(AircraftTest, SameAircraftRereadsOnlyTheFileFoundAndAsksOnlyWhenItChanged) {
    Put("a320", Cfg({{"Airbus A320", "Other", "9"}}));
    Put("B737_400", Cfg({{kTitle, "Skyvale", "1204"}}));
    Put("C172", Cfg({{"Cessna Skyhawk 172SP", "", ""}}));
    Answers({Answer::Yes});
    Inputs({"430"});
    Identify(kTitle);
    ASSERT_EQ(shown.size(), 2u);

    // Next tick, same title: only B737_400's file is read, nothing is asked.
    t.p.files.reads.clear();
    // A difference in letter case only asks nothing, and the stored value is upper-cased again.
    app.identity.airline = "Skyvale";  // equal apart from letter case
    Identify(kTitle);
    EXPECT_EQ(shown.size(), 2u);
    // Only the remembered folder's file is read; a320 and C172 are not touched.
    EXPECT_EQ(t.p.files.reads, std::vector<std::string>{"C:\\FS2002\\aircraft\\B737_400\\aircraft.cfg"});
    EXPECT_EQ(app.identity.airline, "SKYVALE");
    EXPECT_EQ(Label(), "SKYVALE   1204");

    // The file changed: the confirmation comes again; declined, the values stay.
    Put("B737_400", Cfg({{kTitle, "Skyvale", "1300"}}));
    Answers({Answer::No});
    Identify(kTitle);
    // Declining here adds only the one confirmation: no manual question and no speed prompt
    // follow.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[2].text.find("Flight#: 1300"), std::string::npos);
    EXPECT_EQ(app.identity.flightNumber, "1204");
    EXPECT_EQ(Label(), "SKYVALE   1204");
}

TEST_F(AircraftTest, TheConfirmationsDefaultKeepsLooking) {
    // A pilot who only presses Return: the other airline's entry is not taken.
    Put("B737", Cfg({{kTitle, "Northbound Air", "311"}}));
    // This replaces the Rig's hook, so no Yes is queued; the confirmation gets its default, and No
    // is queued only when the manual question appears.
    t.dialogs.onShow = [&](const test::DialogRecord& box) {
        if (box.text == kManualQuestion) t.dialogs.answers.push_back(Answer::No);
    };
    Identify(kTitle);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, kManualQuestion);
    // The manual question's default is the first button, unlike the confirmation's second.
    EXPECT_EQ(shown[1].defaultButton, platform::DefaultButton::First);
    EXPECT_NE(app.identity.airline, "NORTHBOUND AIR");
}

TEST_F(AircraftTest, ManualEntryWhenNoSectionMatches) {
    Put("B737_400", Cfg({{"Boeing 737-400 Northbound", "Northbound Air", "311"}}));
    // "Delta" and "501" fill the airline and flight boxes. 100, 600 and "abc" are rejected and
    // 599.5 is accepted, giving question + 3 entry boxes + 3 rejections + 3 prompts = 10.
    Inputs({"Delta", "501", "100", "600", "abc", "599.5"});
    Identify("Douglas DC-3 Skyvale Heritage");

    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0].text, kManualQuestion);
    EXPECT_EQ(shown[1].text, "Enter Airline name (ie Delta, United, American Airlines, etc.)");
    EXPECT_EQ(shown[1].title, "Enter Airline Name");
    EXPECT_EQ(shown[2].text, "Enter Flight Number (ie 501, 1234, etc.)");
    EXPECT_EQ(shown[2].title, "Enter Flight Number");
    EXPECT_EQ(shown[3].text, kManualSpeedPrompt);
    EXPECT_EQ(shown[3].title, "Enter Cruise Speed");
    // 100 and 600 themselves are rejected, in a plain box; the prompt proposes nothing.
    for (std::size_t i : {4u, 6u, 8u}) {
        EXPECT_EQ(shown[i].text, "Invalid Cruise Speed entered, please enter a value between 100 and 600");
        EXPECT_EQ(shown[i].icon, Icon::None);
        EXPECT_EQ(shown[i].title, "");
    }
    // The airline and flight boxes propose the previous "N/A". Manual speed prompts propose
    // nothing, not even the rejected text.
    const std::vector<std::string> proposals = {"N/A", "N/A", "", "", "", ""};
    EXPECT_EQ(t.dialogs.inputDefaults, proposals);
    // 599.5 passes because this range excludes both 100 and 600.
    EXPECT_FLOAT_EQ(app.identity.cruiseSpeedKt, 599.5f);
    EXPECT_EQ(app.identity.airline, "DELTA");
    EXPECT_EQ(app.identity.flightNumber, "501");
    EXPECT_EQ(Label(), "DELTA   501");

    // Next tick, same title: nothing is asked again.
    Identify("Douglas DC-3 Skyvale Heritage");
    // The same title keeps the manually entered values without asking again.
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(Label(), "DELTA   501");
}

TEST_F(AircraftTest, CancelledManualEntryStoresEmptyTexts) {
    Put("B737_400", Cfg({{"Boeing 737-400 Northbound", "Northbound Air", "311"}}));
    // Cancelled airline and flight boxes store empty strings, not "N/A"; "350" answers the speed
    // prompt.
    Inputs({"", "", "350"});
    Identify("Douglas DC-3 Skyvale Heritage");
    EXPECT_EQ(app.identity.airline, "");
    EXPECT_EQ(app.identity.flightNumber, "");
    EXPECT_EQ(Label(), "   ");
}

TEST_F(AircraftTest, NothingToSearch) {
    const struct {
        const char* name;
        std::string title;
        std::string fsPath;
        bool folders;
    } cases[] = {
        {"no title", "", "C:\\FS2002", true},
        {"no simulator folder", kTitle, "", true},
        {"no aircraft folders", kTitle, "C:\\FS2002", false},
    };
    for (const auto& c : cases) {
        Rig fresh;
        // With folders false, no aircraft.cfg exists under the simulator folder.
        if (c.folders) fresh.Put("B737_400", Cfg({{kTitle, "Skyvale", "1"}}));
        fresh.app.install.simulatorFolder = c.fsPath;
        // Old values are preset so each case shows they are reset to "N/A" even though no box is
        // shown.
        fresh.app.identity.airline = "OLD";
        fresh.app.identity.flightNumber = "7";
        fresh.Identify(c.title);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(fresh.dialogs.shown.empty());
        EXPECT_EQ(fresh.app.identity.airline, "N/A");
        EXPECT_EQ(fresh.app.identity.flightNumber, "N/A");
        EXPECT_EQ(fresh.app.ctl("lblAirlineNameFltNum").text, "NO AIRLINE   NO FLT#");
    }
}

}  // namespace
}  // namespace fw::simdata
