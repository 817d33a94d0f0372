#include "simdata/loading.h"

#include <stdexcept>
#include <string_view>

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
    // One pass without branches (the compiler turns it into vector code): a CR not followed by LF.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size() - 1;
    unsigned char bad = 0;
    for (std::size_t i = 0; i < n; ++i) bad |= static_cast<unsigned char>((p[i] == '\r') & (p[i + 1] != '\n'));
    return bad == 0;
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

void GetFLTData(App& app) {
    app.wt.txtCurrData.resize(0);  // emptied, its storage kept for the next copy
    const std::string path = app.st.strFS2002Path + kFlightFile;
    auto bytes = app.svc.files.readAll(path);
    if (!bytes) throw std::runtime_error("File not found: " + path);
    // The flight file is read on every tick, twice: taken as it is when its lines need no rework.
    if (EndsEveryLineWithCrLf(*bytes)) {
        app.wt.txtCurrData.assign(*bytes);
        app.wt.txtResults = std::move(*bytes);
        return;
    }
    std::string loaded = LinesWithCrLf(*bytes);
    app.wt.txtCurrData.assign(loaded);
    app.wt.txtResults = std::move(loaded);
}

std::string GetPLNData(App& app) {
    app.wt.txtCurrData.clear();
    const auto bytes = app.svc.files.readAll(app.st.strFS2002Path + "\\" + app.st.strPLNFile);
    if (!bytes) return "NOT FOUND";
    std::string loaded;
    ForEachLine(*bytes, [&](std::string_view line) {
        app.yield();
        loaded.append(line);
        loaded.append("\r\n");
        app.yield();
    });
    app.wt.txtResults = loaded;
    app.wt.txtCurrData = std::move(loaded);
    return "OK";
}

}  // namespace fw::simdata
