#include "simdata/loading.h"

#include <optional>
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

void LoadFlightFile(App& app, FlightFileRead read) {
    // The flight file is read on every tick, twice, into a buffer shared by reference count: the working
    // text takes it as it is when its lines need no rework, txtCurrData shows the same buffer, and the
    // flight recorder holds it too. None of them copies it. The second read, moments after the first,
    // reads nothing while the file's size and time of change are as the first read found them.
    auto& wt = app.wt;
    const std::string path = app.install.simulatorFolder + kFlightFile;
    std::optional<SharedBytes> data = read == FlightFileRead::AgainInTheTick ? app.svc.files.readSharedAgain(path)
                                                                              : app.svc.files.readShared(path);
    if (!data) {
        wt.txtCurrData = SharedBytes();
        throw std::runtime_error("File not found: " + path);
    }
    // The same bytes as a read before them (the flight file again after its plan) that passed the
    // check then need no second look; the files service hands them back as the buffer already held.
    WorkingText& results = wt.txtResults;
    const bool same = results.restore(*data);
    if (!same || !results.checked()) {
        if (EndsEveryLineWithCrLf(*data)) {
            if (!same) results.take(std::move(*data));
            results.markChecked();
        } else {
            results = LinesWithCrLf(*data);
        }
    }
    wt.txtCurrData = results.shared();
}

std::string LoadFlightPlan(App& app) {
    app.wt.txtCurrData = SharedBytes();
    const auto bytes = app.svc.files.readAll(app.install.simulatorFolder + "\\" + app.plan.file);
    if (!bytes) return "NOT FOUND";
    std::string loaded;
    ForEachLine(*bytes, [&](std::string_view line) {
        app.yield();
        loaded.append(line);
        loaded.append("\r\n");
        app.yield();
    });
    app.wt.txtResults = std::move(loaded);
    app.wt.txtCurrData = app.wt.txtResults.shared();
    return "OK";
}

}  // namespace fw::simdata
