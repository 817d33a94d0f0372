#include "monitor/inflight.h"

#include <cmath>
#include <cstdio>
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
    auto& st = app.st;
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app, [&] {
        if (win.picMovie.visible) cabin::PlaySound2(app, "applause.wav", -600);
    });
    Step(app, [&] {
        Control& option = MovieOption(app);
        if (!option.visible) return;
        option.visible = false;
        win.lblMovieTrailer.visible = false;
        app.frmMap.touch();
    });
    if (clearStart) st.strMovieStart.clear();
    if (st.blnMovieOver && st.intMovieCnt < 1) st.intMovieCnt = kNoMoreMovie;
    Step(app, [&] { win.picMovie.visible = false; });
    Step(app, [&] { PlacePilotInfo(app, kInfoLeftTwips); });
    f.touch();
}

// Reports to wait before the movie: a little random spread, and on long flights the movie lands
// in the middle of the cruise.
void DrawMovieWait(App& app) {
    auto& st = app.st;
    const double n = text::CInt(10.0 / app.schedule.sendIntervalMin);
    const double r = app.svc.random.next();
    const double est = st.sngEstFltTime;
    const double wait = est >= 4 ? n * r + (est - 1.25 - 2) * 60 / 2 : n * r + 5;
    st.intMovieCnt = text::CInt(std::floor(wait));
}

void ShowMovie(App& app, TickData& tick) {
    auto& st = app.st;
    auto& pw = app.pw;
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app, [&] {
        if (!st.strMovieTitle.empty()) return;
        info::FetchTopMovies(app, st.strMovieTitle, pw.strMovieIDNumber);
        pw.strMovieTrailerURL.clear();
    });
    Step(app, [&] {
        if (pw.strMovieTrailerURL.size() <= 2 && !pw.strMovieIDNumber.empty())
            info::FetchMovieTrailer(app, pw.strMovieIDNumber, pw.strMovieTrailerURL);
    });
    Step(app, [&] {
        const bool trailer = !pw.strMovieTrailerURL.empty() && pw.strMovieTrailerURL != "N/A";
        Control& option = MovieOption(app);
        Control& label = win.lblMovieTrailer;
        if (option.visible != trailer) option.visible = trailer;
        if (label.visible != trailer) label.visible = trailer;
        app.frmMap.touch();
    });
    const std::string title = st.strMovieTitle;
    tick.movieTitle = title;
    Control& picture = win.picMovie;
    if (picture.tag != title || !picture.visible || st.strMovieStart.empty()) {
        // A movie shown again after a restart or an interruption goes on from the minutes it has run.
        if (st.strMovieStart.empty())
            st.strMovieStart = StartText(app.svc.clock.now().plusSeconds(-60LL * st.lngMinsAgoMovie));
        picture.tag = title;
        picture.toolTip = "Now showing: " + title + "  (double click image-goto movie page)";
        picture.visible = true;
        f.touch();
        Step(app, [&] { cabin::PlaySound2(app, "movie_opening.mp3", -1000); });
        Step(app, [&] { PlacePilotInfo(app, kInfoLeftWithMovieTwips); });
    }
    picture.toolTip =
        "Now showing: " + title + "(for " + text::Str(st.lngMinsAgoMovie) + "mins) dblclick image for movie page";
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

void StoppedPair(App& app, std::int16_t level) {
    cabin::PlaySound2(app, "hum_stopped_03a.mp3", -100);
    HumWait(app);
    cabin::PlaySound2(app, "hum_stopped_03b.mp3", -800);
    app.st.intHumStopLevel = level;
}

void GroundHum(App& app) {
    auto& st = app.st;
    const auto restart = [](std::int16_t& count, std::int16_t& level) {
        if (count > 40) {
            count = 0;
            level = 0;
        }
    };
    restart(st.intHumStopCnt, st.intHumStopLevel);
    restart(st.intHumSlowCnt, st.intHumSlowLevel);
    restart(st.intHumFastCnt, st.intHumFastLevel);
    st.intHumAir = 0;
    st.intHumHurt = 0;

    const int gs = app.snapshot.groundSpeedKt;
    if (gs == 0) {
        const int count = ++st.intHumStopCnt;
        const int level = st.intHumStopLevel;
        if (count >= 41 && level <= 39) {
            StoppedPair(app, 40);
        } else if (count >= 31 && level <= 29) {
            StoppedPair(app, 30);
        } else if (count > 22 && level < 22) {
            cabin::PlaySound2(app, "hum_stopped_02.mp3", -400);
            st.intHumStopLevel = 22;
        } else if (count > 15 && level < 15) {
            cabin::PlaySound2(app, "hum_stopped_01.mp3", -400);
            st.intHumStopLevel = 15;
        }
    } else if (gs <= 8) {
        const int count = ++st.intHumSlowCnt;
        if (count > 20 && st.intHumSlowLevel < 20) {
            cabin::PlaySound2(app, "hum_slow_02.mp3", -400);
            st.intHumSlowLevel = 20;
        } else if (count > 10 && st.intHumSlowLevel < 10) {
            cabin::PlaySound2(app, "hum_slow_01.mp3", -400);
            st.intHumSlowLevel = 10;
        }
    } else if (gs > 19) {
        const int count = ++st.intHumFastCnt;
        if (count > 20 && st.intHumFastLevel < 20) {
            cabin::PlaySound2(app, "hum_fast_01.wav", -400);
            st.intHumFastLevel = 20;
        } else if (count > 10 && st.intHumFastLevel < 10) {
            cabin::PlaySound2(app, "hum_fast_01.wav", -500);
            st.intHumFastLevel = 10;
        }
    }
}

void AirHum(App& app, const TickData& tick) {
    auto& st = app.st;
    if (st.intFltPhase == 6 && InBand(app.snapshot.latitudeDeg, 35.01, 37)) {
        if (InBand(app.snapshot.longitudeDeg, -115, -111) && st.intHumAir != 10) {
            cabin::PlaySound2(app, "hum_at_fl370_pilotguns.wav", -10);
            st.intHumAir = 10;
        }
    } else if (st.intFltPhase == 6 && InBand(app.snapshot.latitudeDeg, 32, 35)) {
        if (InBand(app.snapshot.longitudeDeg, -117, -112) && st.intHumAir != 20) {
            cabin::PlaySound2(app, "hum_at_fl_conair.wav", -10);
            st.intHumAir = 20;
        }
    } else if (st.intFltPhase == 8 && st.intHumHurt < 10 && tick.agl < 800 && app.snapshot.groundSpeedKt > 220) {
        cabin::PlaySound2(app, "hum_hurt_01.mp3", -200);
        st.intHumHurt = 10;
    }
}

bool HumOn(const App& app) {
    const auto& items = app.pw.strInfltSnd;
    return items.size() > 10 && items[10] == "Y";
}

}  // namespace

void EstimateStep(App& app) {
    auto& st = app.st;
    MainWindow& win = app.mainWindow;
    Form& f = win.form;
    Step(app,
         [&] { st.sngEstFltTime = simdata::EstimateFlightTime(app, app.snapshot.origin, app.snapshot.destination); });
    Control& label = win.lblEstFltTime;
    label.text = text::Format(st.sngEstFltTime, "#0.00");
    label.toolTip = "Estimated total flight time(hrs) based on " + text::Format(app.pw.sngCruiseSpeed, "000") +
                    "kts w/30mins ground time";
    f.touch();
}

void MovieStep(App& app, TickData& tick) {
    auto& st = app.st;
    tick.movieTitle.clear();
    if (static_cast<double>(st.sngEstFltTime) < 2.9 || app.atc.clearedAltitudeFt < 18000) {
        StopMovie(app, true);
        return;
    }
    st.blnMovieOver = false;
    const DateTime now = app.svc.clock.now();
    if (st.lngMinsAgoMovie >= 1 && st.lngMinsAgoMovie <= kMovieMinutes - 1) {
        // Paused minutes do not count: the start moves on with the pause.
        if (app.snapshot.paused) st.strMovieStart = StartText(now.plusSeconds(-60LL * st.lngMinsAgoMovie));
        st.intMovieCnt = 0;
    }
    Step(app, [&] {
        if (st.strMovieStart.empty() || app.snapshot.paused) return;
        const auto start = ParseStart(st.strMovieStart);
        if (!start) return;
        auto minutes = DiffMinutes(*start, now);
        if (minutes < 0) minutes += 1440;
        st.lngMinsAgoMovie = static_cast<std::int32_t>(minutes);
    });
    if (st.lngMinsAgoMovie > kMovieMinutes - 1) {
        st.blnMovieOver = true;
        st.strMovieStart.clear();
    } else {
        st.blnMovieOver = false;
    }
    if (st.intFltPhase != 6 || st.blnMovieOver) {
        StopMovie(app, st.blnMovieOver);
        return;
    }
    Step(app, [&] {
        if (st.intMovieCnt == kMovieNotDrawn && app.schedule.sendIntervalMin > 0) DrawMovieWait(app);
    });
    if (st.intMovieCnt < 1) ShowMovie(app, tick);
}

void SoundStep(App& app, TickData& tick) {
    auto& st = app.st;
    const std::int16_t phase = st.intFltPhase;
    if (phase != st.intLastInfltSnd) {
        Step(app, [&] { cabin::PlayInfltSound(app, phase); });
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
    auto& st = app.st;
    // The two markers are no counts: a movie that has run out must not come back after 666 reports.
    if (st.intFltPhase == 6 && st.intMovieCnt > 0 && st.intMovieCnt != kMovieNotDrawn && st.intMovieCnt != kNoMoreMovie)
        --st.intMovieCnt;
}

}  // namespace fw::monitor
