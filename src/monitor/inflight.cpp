#include "monitor/inflight.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "cabin/sound.h"
#include "common/text.h"
#include "info/movies.h"
#include "simdata/estimate.h"

namespace fw::monitor {

namespace {

constexpr std::int16_t kMovieNotDrawn = 999;
constexpr std::int16_t kNoMoreMovie = 666;
constexpr std::int32_t kMovieMinutes = 120;

// The text pilot information box makes room for the film picture at its left while a movie shows;
// its right edge stays. Left edges in twips inside the current-data frame.
constexpr int kInfoLeftTwips = 60;
constexpr int kInfoLeftWithMovieTwips = 630;

// The movie's start time is kept as text ("yyyy-mm-dd hh:mm:ss").
std::optional<DateTime> ParseStart(const std::string& s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se) != 6) return std::nullopt;
    return DateTime::FromCivil(y, mo, d, h, mi, se);
}

std::string StartText(DateTime t) {
    return FormatIso(t);
}

void PlacePilotInfo(App& app, int leftTwips) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Control& info = win.txtPilotInfo;
    const int tpp = app.svc.windows.twipsPerPixelX();
    const int right = info.left + info.width;
    info.left = win.frameCurrData.left + leftTwips / tpp;
    info.width = right - info.left;
    f.touch();
}

// The map window's trailer choice.
Control& MovieOption(App& app) {
    return app.mapWindow.optMovie;
}

void StopMovie(App& app, bool clearStart) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app, [&] {
        if (win.picMovie.visible) cabin::PlayAmbientSound(app, "applause.wav", -600);
    });
    Step(app, [&] {
        Control& option = MovieOption(app);
        if (!option.visible) return;
        option.visible = false;
        win.lblMovieTrailer.visible = false;
        app.frmMap.touch();
    });
    if (clearStart) app.movie.startedAt.clear();
    if (app.movie.over && app.movie.reportsUntilMovie < 1) app.movie.reportsUntilMovie = kNoMoreMovie;
    Step(app, [&] { win.picMovie.visible = false; });
    Step(app, [&] { PlacePilotInfo(app, kInfoLeftTwips); });
    f.touch();
}

// Reports to wait before the movie: a little random spread, and on long flights the movie lands
// in the middle of the cruise.
void DrawMovieWait(App& app) {
    const double n = text::CInt(10.0 / app.schedule.sendIntervalMin);
    const double r = app.svc.random.next();
    const double est = app.identity.estimatedFlightHours;
    const double wait = est >= 4 ? n * r + (est - 1.25 - 2) * 60 / 2 : n * r + 5;
    app.movie.reportsUntilMovie = text::CInt(std::floor(wait));
}

void ShowMovie(App& app, TickData& tick) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app, [&] {
        if (!app.movie.title.empty()) return;
        info::FetchTopMovies(app, app.movie.title, app.movie.boxOfficeId);
        app.movie.trailerAddress.clear();
    });
    Step(app, [&] {
        if (app.movie.trailerAddress.size() <= 2 && !app.movie.boxOfficeId.empty())
            info::FetchMovieTrailer(app, app.movie.boxOfficeId, app.movie.trailerAddress);
    });
    Step(app, [&] {
        const bool trailer = !app.movie.trailerAddress.empty() && app.movie.trailerAddress != "N/A";
        Control& option = MovieOption(app);
        Control& label = win.lblMovieTrailer;
        if (option.visible != trailer) option.visible = trailer;
        if (label.visible != trailer) label.visible = trailer;
        app.frmMap.touch();
    });
    const std::string title = app.movie.title;
    tick.movieTitle = title;
    Control& picture = win.picMovie;
    if (picture.tag != title || !picture.visible || app.movie.startedAt.empty()) {
        // A movie shown again after a restart or an interruption goes on from the minutes it has run.
        if (app.movie.startedAt.empty())
            app.movie.startedAt = StartText(app.svc.clock.now().plusSeconds(-60LL * app.movie.minutesRunning));
        picture.tag = title;
        picture.toolTip = "Now showing: " + title + "  (double click image-goto movie page)";
        picture.visible = true;
        f.touch();
        Step(app, [&] { cabin::PlayAmbientSound(app, "movie_opening.mp3", -1000); });
        Step(app, [&] { PlacePilotInfo(app, kInfoLeftWithMovieTwips); });
    }
    picture.toolTip =
        "Now showing: " + title + "(for " + text::Str(app.movie.minutesRunning) + "mins) dblclick image for movie page";
    f.touch();
}

bool InBand(double v, double low, double high) {
    return v >= low && v <= high;
}

// Seven seconds between the two parts of the long standing sound; window events are served.
void HumWait(App& app) {
    for (int round = 0; round < 70; ++round) {
        app.svc.loop.sleepMs(100);
        app.yield();
    }
}

// One step of a hum that grows while the aircraft stays as it is: once the ticks counted pass
// `ticks` and the hum has not reached that level, its sound plays. Without a file it is the long
// standing sound, in two parts seven seconds apart.
struct HumStep {
    int ticks;
    const char* file;
    int volume;
};

// Plays the first of the steps (highest first) that the count has passed and the level not reached.
void RaiseHum(App& app, int count, std::int16_t& level, std::initializer_list<HumStep> steps) {
    for (const HumStep& step : steps) {
        if (count <= step.ticks || level >= step.ticks) continue;
        if (step.file) {
            cabin::PlayAmbientSound(app, step.file, step.volume);
        } else {
            cabin::PlayAmbientSound(app, "hum_stopped_03a.mp3", -100);
            HumWait(app);
            cabin::PlayAmbientSound(app, "hum_stopped_03b.mp3", -800);
        }
        level = static_cast<std::int16_t>(step.ticks);
        return;
    }
}

void GroundHum(App& app) {
    const auto restart = [](std::int16_t& count, std::int16_t& level) {
        if (count > 40) {
            count = 0;
            level = 0;
        }
    };
    restart(app.cabin.stoppedHumTicks, app.cabin.stoppedHumLevel);
    restart(app.cabin.slowHumTicks, app.cabin.slowHumLevel);
    restart(app.cabin.fastHumTicks, app.cabin.fastHumLevel);
    app.cabin.airHum = 0;
    app.cabin.hurtHum = 0;

    Cabin& c = app.cabin;
    const int gs = app.snapshot.groundSpeedKt;
    if (gs == 0) {
        RaiseHum(
            app, ++c.stoppedHumTicks, c.stoppedHumLevel,
            {{40, nullptr, 0}, {30, nullptr, 0}, {22, "hum_stopped_02.mp3", -400}, {15, "hum_stopped_01.mp3", -400}});
    } else if (gs <= 8) {
        RaiseHum(app, ++c.slowHumTicks, c.slowHumLevel, {{20, "hum_slow_02.mp3", -400}, {10, "hum_slow_01.mp3", -400}});
    } else if (gs > 19) {
        RaiseHum(app, ++c.fastHumTicks, c.fastHumLevel, {{20, "hum_fast_01.wav", -400}, {10, "hum_fast_01.wav", -500}});
    }
}

void AirHum(App& app, const TickData& tick) {
    if (app.cabin.flightPhase == 6 && InBand(app.snapshot.latitudeDeg, 35.01, 37)) {
        if (InBand(app.snapshot.longitudeDeg, -115, -111) && app.cabin.airHum != 10) {
            cabin::PlayAmbientSound(app, "hum_at_fl370_pilotguns.wav", -10);
            app.cabin.airHum = 10;
        }
    } else if (app.cabin.flightPhase == 6 && InBand(app.snapshot.latitudeDeg, 32, 35)) {
        if (InBand(app.snapshot.longitudeDeg, -117, -112) && app.cabin.airHum != 20) {
            cabin::PlayAmbientSound(app, "hum_at_fl_conair.wav", -10);
            app.cabin.airHum = 20;
        }
    } else if (app.cabin.flightPhase == 8 && app.cabin.hurtHum < 10 && tick.agl < 800 &&
               app.snapshot.groundSpeedKt > 220) {
        cabin::PlayAmbientSound(app, "hum_hurt_01.mp3", -200);
        app.cabin.hurtHum = 10;
    }
}

bool HumOn(const App& app) {
    const auto& items = app.preferences.inflightSounds;
    return items.size() > 10 && items[10] == "Y";
}

}  // namespace

void EstimateStep(App& app) {
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app, [&] {
        app.identity.estimatedFlightHours =
            simdata::EstimateFlightTime(app, app.snapshot.origin, app.snapshot.destination);
    });
    Control& label = win.lblEstFltTime;
    label.text = text::Format(app.identity.estimatedFlightHours, "#0.00");
    label.toolTip = "Estimated total flight time(hrs) based on " + text::Format(app.identity.cruiseSpeedKt, "000") +
                    "kts w/30mins ground time";
    f.touch();
}

void MovieStep(App& app, TickData& tick) {
    tick.movieTitle.clear();
    if (static_cast<double>(app.identity.estimatedFlightHours) < 2.9 || app.atc.clearedAltitudeFt < 18000) {
        StopMovie(app, true);
        return;
    }
    app.movie.over = false;
    const DateTime now = app.svc.clock.now();
    if (app.movie.minutesRunning >= 1 && app.movie.minutesRunning <= kMovieMinutes - 1) {
        // Paused minutes do not count: the start moves on with the pause.
        if (app.snapshot.paused) app.movie.startedAt = StartText(now.plusSeconds(-60LL * app.movie.minutesRunning));
        app.movie.reportsUntilMovie = 0;
    }
    Step(app, [&] {
        if (app.movie.startedAt.empty() || app.snapshot.paused) return;
        const auto start = ParseStart(app.movie.startedAt);
        if (!start) return;
        auto minutes = DiffMinutes(*start, now);
        if (minutes < 0) minutes += 1440;
        app.movie.minutesRunning = static_cast<std::int32_t>(minutes);
    });
    if (app.movie.minutesRunning > kMovieMinutes - 1) {
        app.movie.over = true;
        app.movie.startedAt.clear();
    } else {
        app.movie.over = false;
    }
    if (app.cabin.flightPhase != 6 || app.movie.over) {
        StopMovie(app, app.movie.over);
        return;
    }
    Step(app, [&] {
        if (app.movie.reportsUntilMovie == kMovieNotDrawn && app.schedule.sendIntervalMin > 0) DrawMovieWait(app);
    });
    if (app.movie.reportsUntilMovie < 1) ShowMovie(app, tick);
}

void SoundStep(App& app, TickData& tick) {
    const std::int16_t phase = app.cabin.flightPhase;
    if (phase != app.cabin.lastInflightSound) {
        Step(app, [&] { cabin::PlayAnnouncement(app, phase); });
        MainWindow& win = app.mainWindow;
        Form& f = win.form;
        Control& num = win.lblInfltSoundNum;
        num.text = text::Str(phase);
        num.toolTip = "Current inflight sound#(" + text::Str(phase) + ")";
        f.touch();
        return;
    }
    if (!HumOn(app) || app.snapshot.paused) return;
    if (tick.onGround)
        Step(app, [&] { GroundHum(app); });
    else
        Step(app, [&] { AirHum(app, tick); });
}

void MovieCountdownStep(App& app) {
    // The two markers are no counts: a movie that has run out must not come back after 666 reports.
    if (app.cabin.flightPhase == 6 && app.movie.reportsUntilMovie > 0 &&
        app.movie.reportsUntilMovie != kMovieNotDrawn && app.movie.reportsUntilMovie != kNoMoreMovie)
        --app.movie.reportsUntilMovie;
}

}  // namespace fw::monitor
