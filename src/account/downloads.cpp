/*
 * Makes sure the program's sound files and save module are in the program folder, downloading any
 * missing file from the organisation server's download folder. RequiredFiles gives the fixed list
 * of files. DownloadRequiredFiles walks that list through ProvideProgramFile and records in
 * lstStartups the start-up sounds that ended up available. FileSizeText rejects a zero-length
 * download before it is renamed into place.
 */
#include "account/downloads.h"

#include "common/text.h"

namespace fw::account {

const std::vector<std::string>& RequiredFiles() {
    // A function-local static, so the list is built once on the first call and shared afterwards.
    static const std::vector<std::string> files = {
        // start-up sounds
        "startup_" + text::Format(1, "00") + ".mp3", "fejh.aif", "air_traffic.aif", "flyaway.wav",
        // cabin announcements
        "flw_01_loading.wav", "flw_02_safety.wav", "flw_03_preptakeoff.wav", "flw_04_airborne.wav",
        "flw_05_climbing.wav", "flw_06_fltlevel.wav", "flw_07_approach.wav", "flw_08_preplanding.wav",
        "flw_09_taxi2gate.wav", "flw_10_prep4gate.wav",
        // other sounds
        "movie_opening.mp3", "applause.wav", "click.wav", "atdisc.wav", "beep.wav", "stay_tuned_for_weather.aif",
        // cabin hum
        "hum_at_fl370_pilotguns.wav", "hum_at_fl_conair.wav", "hum_hurt_01.mp3", "hum_fast_01.wav", "hum_slow_01.mp3",
        "hum_slow_02.mp3", "hum_stopped_01.mp3", "hum_stopped_02.mp3", "hum_stopped_03a.mp3", "hum_stopped_03b.mp3",
        // the simulator's save module
        "autosave.dll", "autosave.cfg"};
    return files;
}

void DownloadRequiredFiles(App& app) {
    // Cleared first, so calling this again does not append the same paths twice.
    app.wt.lstStartups.clear();
    const auto& files = RequiredFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = ProvideProgramFile(app, files[i]);
        // Only the first kStartupSoundCount (4) entries are start-up sounds. One that could not be
        // provided (empty path) is left out, so the list can hold fewer than four.
        if (static_cast<int>(i) < kStartupSoundCount && !path.empty())
            app.wt.lstStartups.push_back(app.cfg.programFolder + "\\" + files[i]);
    }
}

std::string ProvideProgramFile(App& app, const std::string& fileName) {
    std::string result;
    Step(app, [&] {
        if (fileName.empty()) return;
        const std::string local = app.cfg.programFolder + "\\" + fileName;
        // A file that is already present is accepted as it is, without any check of its size or
        // contents.
        if (app.svc.files.exists(local)) {
            result = local;
            return;
        }
        auto& ftp = app.svc.downloads;
        const std::string bytes = ftp.fetch(app.cfg.serverBase + kDownloadFolder + fileName);
        // Polls until the transfer finishes, calling app.yield and sleeping 100 ms between checks.
        while (ftp.stillExecuting()) {
            app.yield();
            app.svc.loop.sleepMs(100);
        }
        // Without "200 OK" in the response headers nothing is written and the result stays empty.
        if (!text::Contains(ftp.responseHeaders(), "200 OK")) return;
        // Written under a temporary name and renamed once complete: a crash or a full disk never
        // leaves a short file that the presence test above would take as done.
        auto& files = app.svc.files;
        const std::string temp = local + ".part";
        // The checks stop at the first failure: a failed write, a zero-length temp file or a
        // failed rename all remove the temp file and leave the result empty.
        if (!files.writeAll(temp, bytes) || FileSizeText(app, temp) == "Empty" || !files.rename(temp, local)) {
            files.remove(temp);
            return;
        }
        result = local;
    });
    return result;
}

std::string FileSizeText(App& app, const std::string& path) {
    const auto len = app.svc.files.length(path);
    // Both a missing length and zero give "Empty". For example, 512 bytes gives "512B", and 1536
    // bytes gives 1536 / 1024 = 1.5, so "1.5KB".
    if (!len || *len == 0) return "Empty";
    if (*len < 1024) return text::Str(*len) + "B";
    return text::Format(static_cast<double>(*len) / 1024.0, "#0.####") + "KB";
}

}  // namespace fw::account
