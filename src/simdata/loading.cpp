#include "simdata/loading.h"

#include <stdexcept>
#include <string_view>

#include "common/text.h"

namespace fw::simdata {

namespace {

// Calls onLine for every line of the file's bytes. A line ends at CR or at CR LF; a lone LF is part
// of the line. A last line without a break counts as a line; an empty file has none.
template <class F>
void ForEachLine(std::string_view bytes, F&& onLine) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t cr = bytes.find('\r', start);
        if (cr == std::string_view::npos) {
            onLine(bytes.substr(start));
            return;
        }
        onLine(bytes.substr(start, cr - start));
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
}

// Whether the bytes already are what ForEachLine makes of them: every CR followed by LF and the last
// line ended by CR LF (or no bytes at all). The simulator writes its files so.
bool EndsEveryLineWithCrLf(std::string_view bytes) {
    if (bytes.empty()) return true;
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") return false;
    return !text::AnyCrWithoutLf(bytes);
}

}  // namespace

std::string LinesWithCrLf(std::string_view bytes) {
    std::string loaded;
    loaded.reserve(bytes.size() + bytes.size() / 16);
    ForEachLine(bytes, [&](std::string_view line) {
        loaded.append(line);
        loaded.append("\r\n");
    });
    return loaded;
}

void LoadFlightFile(App& app) {
    // The flight file is read on every tick, twice: into storage kept for it (so that its bytes are
    // not cleared before each read), taken by the working text as it is when its lines need no rework,
    // and lent to txtCurrData rather than copied.
    auto& wt = app.wt;
    std::string& data = wt.flightFileBuffer;
    const std::string path = app.install.simulatorFolder + kFlightFile;
    if (!app.svc.files.readInto(path, data)) {
        wt.txtCurrData = std::string();
        throw std::runtime_error("File not found: " + path);
    }
    // The same bytes as a read before them (the flight file again after its plan) that passed the
    // check then need no second look.
    WorkingText& results = wt.txtResults;
    const bool same = results.restore(data);
    if (!same || !results.checked()) {
        if (EndsEveryLineWithCrLf(data)) {
            if (!same) results.take(data);
            results.markChecked();
        } else {
            results = LinesWithCrLf(data);
        }
    }
    results.lendTo(wt.txtCurrData);
}

std::string LoadFlightPlan(App& app) {
    app.wt.txtCurrData = std::string();
    const auto bytes = app.svc.files.readAll(app.install.simulatorFolder + "\\" + app.plan.file);
    if (!bytes) return "NOT FOUND";
    std::string loaded;
    ForEachLine(*bytes, [&](std::string_view line) {
        app.yield();
        loaded.append(line);
        loaded.append("\r\n");
        app.yield();
    });
    // The storage the working text gives up (the flight file's read before last), when the larger,
    // serves the flight file's next read, which then fills no fresh storage first.
    auto& wt = app.wt;
    wt.txtResults.take(loaded);
    wt.txtResults.lendTo(wt.txtCurrData);
    if (loaded.size() > wt.flightFileBuffer.size()) loaded.swap(wt.flightFileBuffer);
    return "OK";
}

}  // namespace fw::simdata
