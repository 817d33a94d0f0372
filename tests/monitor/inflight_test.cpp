// The cabin's schedule: estimated flight time, the movie, announcements and ambient sounds.
#include "monitor/inflight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cabin_fixture.h"
#include "common/text.h"

namespace fw::monitor {
namespace {

using test::CabinTest;
using Names = std::vector<std::string>;

// Sets an origin, a destination and a cruise speed of 95 kt, and runs the estimate step. The label
// must show the stored estimate with two decimals, and the tool tip must name the speed as a
// three-digit figure.
TEST_F(CabinTest, EstimateIsShownWithTheCruiseSpeedItRestsOn) {
    app.snapshot.origin = "KSEA";
    app.snapshot.destination = "KJFK";
    // The expectations read the speed back from the identity after the step, so they hold whether
    // the step keeps 95 kt or puts another value in its place.
    app.identity.cruiseSpeedKt = 95;
    EstimateStep(app);
    const Control& label = app.ctl("lblEstFltTime");
    // The label text must equal the estimate the step wrote, formatted with at least one integer
    // digit and exactly two decimals; 6 hours, for example, reads "6.00".
    EXPECT_EQ(label.text, text::Format(app.identity.estimatedFlightHours, "#0.00"));
    // The estimate corrects an implausible speed before asking; the tool tip shows the speed used.
    EXPECT_EQ(label.toolTip, "Estimated total flight time(hrs) based on " +
                                 text::Format(app.identity.cruiseSpeedKt, "000") + "kts w/30mins ground time");
}

// A long, high flight in cruise with a movie about to start.
struct MovieTest : CabinTest {
    // Each movie test starts on a six-hour flight, cleared to 37000 ft, in phase 6, reporting
    // every 5 minutes. The wait is set to 999, which marks a wait not yet drawn, so the first
    // movie step draws one.
    void SetUp() override {
        CabinTest::SetUp();
        app.identity.estimatedFlightHours = 6.0f;
        app.atc.clearedAltitudeFt = 37000;
        app.cabin.flightPhase = 6;
        app.schedule.sendIntervalMin = 5;
        app.movie.reportsUntilMovie = 999;
        app.movie.title = "Casablanca";
        app.movie.boxOfficeId = "0000000042";
        app.movie.trailerAddress = "N/A";
    }
    // One tick's movie step after `seconds`.
    void MovieTick(int seconds = 12) {
        // Advances the virtual clock first, then resets the per-tick data, so each check of
        // tick.movieTitle sees only what this step wrote.
        Pass(seconds);
        tick = TickData{};
        MovieStep(app, tick);
    }
    // Starts the movie now.
    void Start() {
        // A zero wait makes the next movie step start the film; passing zero seconds starts it
        // without moving the clock.
        app.movie.reportsUntilMovie = 0;
        MovieTick(0);
        ASSERT_TRUE(Shown());
    }
    // The movie counts as shown exactly when its picture control is visible.
    bool Shown() { return app.ctl("picMovie").visible; }
};

// Each case sets the interval, the estimate and the next random value, then checks the wait stored
// by the first tick and kept by the second.
TEST_F(MovieTest, TheWaitIsDrawnOnceFromTheIntervalAndTheEstimate) {
    struct Case {
        int sendInt;
        float est;
        double r;
        int wait;
    };
    // n = 10 / interval rounded; long flights: n * r + (est - 3.25) * 30; shorter ones: n * r + 5.
    const Case cases[] = {{5, 6.0f, 0.0, 82}, {5, 6.0f, 0.99, 84}, {5, 6.0f, 0.5, 83},  {5, 3.5f, 0.5, 6},
                          {3, 3.5f, 0.9, 7},  {4, 4.0f, 0.99, 24}, {20, 6.0f, 0.99, 82}};
    // Worked cases follow. Interval 5 gives n = 2. With an estimate of 6.0 and r = 0.99 that is
    // 1.98 + 2.75 * 30 = 84.48, stored as 84; r = 0.5 gives 83.5, stored as 83, so the fraction is
    // dropped. Interval 4 gives n = 2: at 4.0 h and 0.99 that is 1.98 + 22.5 = 24.48, stored as
    // 24. Interval 20 gives n = 0, so r no longer matters. An estimate of 3.5 h takes the +5 form:
    // 0.5 * 2 + 5 = 6.
    for (const Case& c : cases) {
        // The trace prints the interval, the estimate and the random value, so a failure names its
        // case.
        SCOPED_TRACE(testing::Message() << c.sendInt << " " << c.est << " " << c.r);
        app.schedule.sendIntervalMin = static_cast<std::int16_t>(c.sendInt);
        app.identity.estimatedFlightHours = c.est;
        // Resets the wait to the not-yet-drawn marker, so each case draws afresh instead of
        // keeping the previous case's wait.
        app.movie.reportsUntilMovie = 999;
        // The random source yields this one value, which the draw uses as r.
        t.p.random.values = {c.r};
        MovieTick();
        EXPECT_EQ(app.movie.reportsUntilMovie, c.wait);
        // In none of these cases does a wait drawn on this tick start the movie.
        EXPECT_FALSE(Shown());
        MovieTick();  // drawn only once
        EXPECT_EQ(app.movie.reportsUntilMovie, c.wait);
    }
    app.schedule.sendIntervalMin = 0;  // no interval yet: not drawn
    app.movie.reportsUntilMovie = 999;
    MovieTick();
    EXPECT_EQ(app.movie.reportsUntilMovie, 999);
}

// Only phase 6 counts down, and only real waits: 3 becomes 2, 1 becomes 0 and 0 stays 0. The
// markers 999 (not drawn) and 666 (movie over) are left alone, and so is a wait of 3 in phases 5
// and 7.
TEST_F(MovieTest, CountdownOnlyInCruiseAndOnlyOnceDrawn) {
    struct Case {
        int phase, before, after;
    };
    const Case cases[] = {{6, 3, 2}, {6, 1, 0}, {6, 0, 0}, {6, 999, 999}, {6, 666, 666}, {5, 3, 3}, {7, 3, 3}};
    for (const Case& c : cases) {
        app.cabin.flightPhase = static_cast<std::int16_t>(c.phase);
        app.movie.reportsUntilMovie = static_cast<std::int16_t>(c.before);
        // The countdown is a step apart from MovieStep, so the test calls it directly, with no
        // movie tick.
        MovieCountdownStep(app);
        EXPECT_EQ(app.movie.reportsUntilMovie, c.after) << c.phase << " " << c.before;
    }
}

// Follows one movie from a one-report wait to its end after 120 running minutes, then checks that
// no second film starts.
TEST_F(MovieTest, StartsWhenTheWaitIsOverAndRunsTwoHours) {
    const Control& info = app.ctl("txtPilotInfo");
    // Records the right edge of the pilot information box, so both resizes can be checked to keep
    // it in place.
    const int right = info.left + info.width;
    app.movie.reportsUntilMovie = 1;
    // With one report left the movie stays hidden; only the countdown to 0 lets the next tick
    // start it.
    MovieTick();
    EXPECT_FALSE(Shown());
    MovieCountdownStep(app);
    MovieTick();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(tick.movieTitle, "Casablanca");
    EXPECT_EQ(app.ctl("picMovie").tag, "Casablanca");
    EXPECT_EQ(Background(), (Names{"movie_opening.mp3"}));
    // The opening music plays at -1000, while the applause at the end plays at -600.
    EXPECT_EQ(t.p.ambientSounds.played.back().volume, -1000);
    EXPECT_EQ(app.ctl("picMovie").toolTip, "Now showing: Casablanca(for 0mins) dblclick image for movie page");
    // The pilot information box makes room for the picture (630 twips into the frame), its right
    // edge unchanged.
    EXPECT_EQ(info.left, app.ctl("frameCurrData").left + 42);
    EXPECT_EQ(info.left + info.width, right);

    // 119 one-minute ticks leave the film one minute short of 120. It is still showing, and its
    // tool tip counts the minutes.
    for (int minute = 1; minute < 120; ++minute) MovieTick(60);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(app.movie.minutesRunning, 119);
    EXPECT_EQ(tick.movieTitle, "Casablanca");
    EXPECT_EQ(app.ctl("picMovie").toolTip, "Now showing: Casablanca(for 119mins) dblclick image for movie page");
    EXPECT_EQ(Background(), (Names{"movie_opening.mp3"}));  // started once

    // The 120th minute ends the film. The picture is hidden, over is set and the wait becomes the
    // 666 marker. The start and the per-tick title are cleared and the applause plays. The box
    // moves back to frame left + 4 with its right edge kept.
    MovieTick(60);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(app.movie.over);
    EXPECT_EQ(app.movie.reportsUntilMovie, 666);
    EXPECT_EQ(app.movie.startedAt, "");
    EXPECT_EQ(tick.movieTitle, "");
    EXPECT_EQ(Background(), (Names{"movie_opening.mp3", "applause.wav"}));
    EXPECT_EQ(t.p.ambientSounds.played.back().volume, -600);
    EXPECT_EQ(info.left, app.ctl("frameCurrData").left + 4);
    EXPECT_EQ(info.left + info.width, right);

    // While over stays set, further ticks in cruise neither show the movie nor play more sounds.
    for (int i = 0; i < 10; ++i) MovieTick();
    EXPECT_FALSE(Shown());  // no second movie on this flight
    EXPECT_EQ(Background().size(), 2u);
}

// Leaving cruise after 30 minutes hides the movie and plays the applause but keeps startedAt.
// Returning to phase 6 resumes the film with its minutes and plays the opening again.
TEST_F(MovieTest, LeavingCruiseStopsTheMovieAndReturningResumesIt) {
    Start();
    for (int minute = 0; minute < 30; ++minute) MovieTick(60);
    app.cabin.flightPhase = 7;
    MovieTick();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(app.movie.startedAt.empty());  // not over: the start stays
    EXPECT_EQ(Background(), (Names{"movie_opening.mp3", "applause.wav"}));

    app.cabin.flightPhase = 6;  // back up to cruise
    MovieTick();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Background(), (Names{"movie_opening.mp3", "applause.wav", "movie_opening.mp3"}));
    // The count stays at 30 because neither the phase 7 tick nor the 12-second resume tick adds a
    // minute.
    EXPECT_EQ(app.movie.minutesRunning, 30);
}

// A running film stops when the estimate drops to 2.5 h or the clearance to 17000 ft. Unlike
// leaving cruise, this also clears startedAt.
TEST_F(MovieTest, AFlightThatNoLongerQualifiesStopsTheMovie) {
    struct Case {
        const char* name;
        float est;
        int clr;
    };
    for (const Case& c : {Case{"short flight", 2.5f, 37000}, Case{"low flight", 6.0f, 17000}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the sounds, the start and the minutes are cleared, and
        // a qualifying flight is restored, before each Start.
        t.p.ambientSounds.played.clear();
        app.movie.startedAt.clear();
        app.movie.minutesRunning = 0;
        app.identity.estimatedFlightHours = 6.0f;
        app.atc.clearedAltitudeFt = 37000;
        Start();
        app.identity.estimatedFlightHours = c.est;
        app.atc.clearedAltitudeFt = c.clr;
        MovieTick();
        EXPECT_FALSE(Shown());
        EXPECT_EQ(app.movie.startedAt, "");
        EXPECT_EQ(Background(), (Names{"movie_opening.mp3", "applause.wav"}));
        MovieTick();  // hidden already: no second applause
        EXPECT_EQ(Background().size(), 2u);
    }
}

// Thirty running minutes come first. Ten paused minutes then add nothing, and one unpaused minute
// makes 31.
TEST_F(MovieTest, PausedMinutesDoNotCount) {
    Start();
    for (int minute = 0; minute < 30; ++minute) MovieTick(60);
    ASSERT_EQ(app.movie.minutesRunning, 30);
    app.snapshot.paused = true;
    for (int minute = 0; minute < 10; ++minute) MovieTick(60);
    EXPECT_EQ(app.movie.minutesRunning, 30);
    app.snapshot.paused = false;
    MovieTick(60);
    EXPECT_EQ(app.movie.minutesRunning, 31);
}

// A stored minute count with no start time makes the first tick show the movie at once, despite
// the 999 marker, and count on from 50. Ten minutes give 60, and sixty more reach 120, which ends
// the film as usual.
TEST_F(MovieTest, AMovieUnderWayAtARestartGoesOnFromItsMinutes) {
    app.movie.minutesRunning = 50;  // stored at the last shut-down
    app.movie.startedAt.clear();
    app.movie.reportsUntilMovie = 999;  // Start draws anew
    MovieTick();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Background(), (Names{"movie_opening.mp3"}));
    for (int minute = 0; minute < 10; ++minute) MovieTick(60);
    EXPECT_EQ(app.movie.minutesRunning, 60);
    for (int minute = 0; minute < 60; ++minute) MovieTick(60);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(app.movie.reportsUntilMovie, 666);
}

// A real trailer address shows the trailer option and label along with the movie. Leaving cruise
// hides them, and an "N/A" address keeps them hidden when the movie comes back.
TEST_F(MovieTest, TrailerChoiceFollowsTheTrailerAddress) {
    // The option may exist as a single control or only as element 1 of a control array; the test
    // accepts either form.
    Control& option = app.frmMap.has("optMovie") ? app.frmMap("optMovie") : app.frmMap("optMovie", 1);
    Control& label = app.ctl("lblMovieTrailer");
    app.movie.trailerAddress = "http://movies.test/trailer/42.html";
    option.visible = false;
    Start();
    EXPECT_TRUE(option.visible);
    EXPECT_TRUE(label.visible);

    app.cabin.flightPhase = 7;
    MovieTick();
    EXPECT_FALSE(option.visible);
    EXPECT_FALSE(label.visible);

    app.cabin.flightPhase = 6;
    app.movie.trailerAddress = "N/A";
    MovieTick();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(option.visible);
    EXPECT_FALSE(label.visible);
}

// An empty trailer address makes Start look the trailer up and store a result, "N/A" when there is
// no page. Later ticks send no further requests.
TEST_F(MovieTest, TheTrailerIsLookedUpOncePerMovie) {
    app.movie.trailerAddress.clear();
    Start();
    EXPECT_FALSE(app.movie.trailerAddress.empty());  // "N/A" without a trailer page
    // Counts the web requests after the lookup, so any extra request during the next five ticks is
    // caught.
    const auto asked = t.p.webPages.requests.size();
    for (int i = 0; i < 5; ++i) MovieTick();
    EXPECT_EQ(t.p.webPages.requests.size(), asked);
    // With a title the box office is not asked.
    for (const auto& r : t.p.webPages.requests) EXPECT_FALSE(text::Contains(r, "rank.html")) << r;
}

// Announcements and the cabin hum.
struct SoundTest : CabinTest {
    // Sound tests start on the ground in phase 2, with that phase already announced, so no
    // announcement is due until the phase changes.
    void SetUp() override {
        CabinTest::SetUp();
        app.cabin.flightPhase = 2;
        app.cabin.lastInflightSound = 2;
        tick.onGround = true;
    }
    // `n` ticks at a ground speed; the background sounds played on each, by tick number from 1.
    std::vector<std::pair<int, std::string>> GroundTicks(int gs, int n) {
        std::vector<std::pair<int, std::string>> out;
        app.snapshot.groundSpeedKt = static_cast<std::int16_t>(gs);
        for (int i = 1; i <= n; ++i) {
            // The count taken before each step separates this tick's sounds from earlier ones.
            const auto before = t.p.ambientSounds.played.size();
            Pass(12);
            SoundStep(app, tick);
            const auto names = Background();
            for (auto k = before; k < names.size(); ++k) out.emplace_back(i, names[k]);
        }
        return out;
    }
};

using Played = std::vector<std::pair<int, std::string>>;

// Phase 3 differs from the last announced phase, 2. The step therefore plays the phase 3
// announcement on the interface channel at -600 and skips the hum, leaving the fast hum counter at
// 10. The label then shows the phase number.
TEST_F(SoundTest, ANewPhaseIsAnnouncedInsteadOfTheHum) {
    app.cabin.fastHumTicks = 10;  // the fast hum would play on this tick
    app.snapshot.groundSpeedKt = 25;
    app.cabin.flightPhase = 3;
    SoundStep(app, tick);
    EXPECT_EQ(Announcements(), (Names{"flw_03_preptakeoff.wav"}));
    EXPECT_EQ(t.p.interfaceSounds.played.back().volume, -600);
    EXPECT_TRUE(Background().empty());
    EXPECT_EQ(app.cabin.fastHumTicks, 10);
    EXPECT_EQ(app.ctl("lblInfltSoundNum").text, "3");
    EXPECT_EQ(app.ctl("lblInfltSoundNum").toolTip, "Current inflight sound#(3)");
    SoundStep(app, tick);  // the same phase: the hum's turn
    EXPECT_EQ(Background(), (Names{"hum_fast_01.wav"}));
}

// At 0 kt the stopped hum climbs through its levels. Level 1 plays on tick 16 and level 2 on tick
// 23, both at -400. The a/b pair plays on tick 31 at -100 and -800, and again on tick 41. On tick
// 42 the counter restarts at 1 and the level goes back to 0.
TEST_F(SoundTest, StandingStillLevels) {
    const Played played = GroundTicks(0, 42);
    EXPECT_EQ(played, (Played{{16, "hum_stopped_01.mp3"},
                              {23, "hum_stopped_02.mp3"},
                              {31, "hum_stopped_03a.mp3"},
                              {31, "hum_stopped_03b.mp3"},
                              {41, "hum_stopped_03a.mp3"},
                              {41, "hum_stopped_03b.mp3"}}));
    const std::vector<int> volumes = {-400, -400, -100, -800, -100, -800};
    for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(t.p.ambientSounds.played[i].volume, volumes[i]) << i;
    EXPECT_EQ(app.cabin.stoppedHumTicks, 1);  // restarted on tick 42
    EXPECT_EQ(app.cabin.stoppedHumLevel, 0);
}

// With the stopped counter at 30 and the level at 22, one step plays the a/b pair at least 7 and
// under 9 virtual seconds apart. It yields at least 70 times meanwhile and sets the level to 30.
TEST_F(SoundTest, TheStoppedPairIsSevenSecondsApartWithEventsServed) {
    app.cabin.stoppedHumTicks = 30;
    app.cabin.stoppedHumLevel = 22;
    int yields = 0;
    // Counts each yield to window events made while the step waits between the two sounds of the
    // pair.
    t.p.time.onYield = [&] { ++yields; };
    const auto before = t.p.time.ms;
    SoundStep(app, tick);
    EXPECT_EQ(Background(), (Names{"hum_stopped_03a.mp3", "hum_stopped_03b.mp3"}));
    EXPECT_GE(t.p.time.ms - before, 7000);
    EXPECT_LT(t.p.time.ms - before, 9000);
    EXPECT_GE(yields, 70);
    EXPECT_EQ(app.cabin.stoppedHumLevel, 30);
}

// At 5 kt the slow hum plays on ticks 11 and 21, at -400 both times. At 25 kt the fast hum plays
// on the same ticks, first at -500 and then at -400.
TEST_F(SoundTest, TaxiLevels) {
    EXPECT_EQ(GroundTicks(5, 22), (Played{{11, "hum_slow_01.mp3"}, {21, "hum_slow_02.mp3"}}));
    EXPECT_EQ(t.p.ambientSounds.played[0].volume, -400);
    EXPECT_EQ(t.p.ambientSounds.played[1].volume, -400);
    t.p.ambientSounds.played.clear();
    EXPECT_EQ(GroundTicks(25, 22), (Played{{11, "hum_fast_01.wav"}, {21, "hum_fast_01.wav"}}));
    EXPECT_EQ(t.p.ambientSounds.played[0].volume, -500);
    EXPECT_EQ(t.p.ambientSounds.played[1].volume, -400);
    t.p.ambientSounds.played.clear();
    // Between 9 and 19 knots nothing counts.
    const auto slow = app.cabin.slowHumTicks, fast = app.cabin.fastHumTicks, stop = app.cabin.stoppedHumTicks;
    EXPECT_TRUE(GroundTicks(12, 30).empty());
    EXPECT_EQ(app.cabin.slowHumTicks, slow);
    EXPECT_EQ(app.cabin.fastHumTicks, fast);
    EXPECT_EQ(app.cabin.stoppedHumTicks, stop);
    // Backing up counts as slow taxiing.
    GroundTicks(-3, 1);
    // A ground speed of -3 kt advances the slow counter by one, just as taxiing at 5 kt does.
    EXPECT_EQ(app.cabin.slowHumTicks, slow + 1);
}

// Setting item 10 of the inflight sound list to "N" silences the slow hum and keeps its counter at
// 10. Pausing silences it as well.
TEST_F(SoundTest, HumNeedsItsItemAndNoPause) {
    app.cabin.slowHumTicks = 10;
    app.preferences.inflightSounds[10] = "N";
    EXPECT_TRUE(GroundTicks(5, 3).empty());
    EXPECT_EQ(app.cabin.slowHumTicks, 10);
    app.preferences.inflightSounds[10] = "Y";
    app.snapshot.paused = true;
    EXPECT_TRUE(GroundTicks(5, 3).empty());
    app.snapshot.paused = false;
    // The general sounds switch does not silence the hum.
    app.ctl("chkSounds").value = 0;
    EXPECT_EQ(GroundTicks(5, 1), (Played{{1, "hum_slow_01.mp3"}}));
}

// One airborne case: the phase, position, height and speed, and the single hum expected, with its
// volume.
struct AirCase {
    const char* name;
    int phase;
    double lat, lon;
    int agl, gs;
    const char* file;  // nullptr: nothing
    int volume;
};

// Cruise hums play only inside two lat/lon boxes, the listed corner points included, and only in
// phase 6. A point at 35.005° between the bands and one west of the first box get nothing. In
// phase 8 the hurt hum needs both an AGL under 800 ft and a ground speed over 220 kt: 700 ft at
// 230 kt plays it at -200.
TEST_F(SoundTest, AirborneHumAreas) {
    const AirCase cases[] = {
        {"first area", 6, 36.0, -113.0, 35000, 450, "hum_at_fl370_pilotguns.wav", -10},
        {"first area corner", 6, 35.01, -111.0, 35000, 450, "hum_at_fl370_pilotguns.wav", -10},
        {"first area top", 6, 37.0, -115.0, 35000, 450, "hum_at_fl370_pilotguns.wav", -10},
        {"first band, west of the area", 6, 36.0, -116.0, 35000, 450, nullptr, 0},
        {"second area", 6, 33.0, -115.0, 33000, 430, "hum_at_fl_conair.wav", -10},
        {"second area corners", 6, 32.0, -117.0, 33000, 430, "hum_at_fl_conair.wav", -10},
        {"second area top", 6, 35.0, -112.0, 33000, 430, "hum_at_fl_conair.wav", -10},
        {"between the bands", 6, 35.005, -113.0, 35000, 450, nullptr, 0},
        {"not in cruise", 5, 36.0, -113.0, 25000, 400, nullptr, 0},
        {"approach low and fast", 8, 47.0, -122.0, 700, 230, "hum_hurt_01.mp3", -200},
        {"approach at 220 kt", 8, 47.0, -122.0, 700, 220, nullptr, 0},
        {"approach at 800 ft", 8, 47.0, -122.0, 800, 230, nullptr, 0},
    };
    tick.onGround = false;
    for (const AirCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.p.ambientSounds.played.clear();
        // Clearing both played flags lets each case play its hum, even when an earlier case played
        // the same one.
        app.cabin.airHum = 0;
        app.cabin.hurtHum = 0;
        // Setting the last announced phase equal to the phase means no announcement is due.
        app.cabin.flightPhase = app.cabin.lastInflightSound = static_cast<std::int16_t>(c.phase);
        app.snapshot.latitudeDeg = c.lat;
        app.snapshot.longitudeDeg = c.lon;
        app.snapshot.groundSpeedKt = static_cast<std::int16_t>(c.gs);
        tick.agl = c.agl;
        SoundStep(app, tick);
        SoundStep(app, tick);  // once per area
        if (c.file == nullptr) {
            EXPECT_TRUE(Background().empty());
        } else {
            EXPECT_EQ(Background(), (Names{c.file}));
            EXPECT_EQ(t.p.ambientSounds.played.back().volume, c.volume);
        }
    }
}

// One tick on the ground, even at 12 kt where no hum counter advances, clears the air and hurt hum
// flags. It also resets the slow hum counter and level from 41 and 20 to 0.
TEST_F(SoundTest, BackOnTheGroundTheAirHumsMayPlayAgain) {
    app.cabin.airHum = 20;
    app.cabin.hurtHum = 10;
    app.cabin.slowHumTicks = 41;
    app.cabin.slowHumLevel = 20;
    GroundTicks(12, 1);
    EXPECT_EQ(app.cabin.airHum, 0);
    EXPECT_EQ(app.cabin.hurtHum, 0);
    EXPECT_EQ(app.cabin.slowHumTicks, 0);
    EXPECT_EQ(app.cabin.slowHumLevel, 0);
}

}  // namespace
}  // namespace fw::monitor
