#pragma once
// The logbook window: the recorded flights in a table, and the chosen one drawn by us: its track
// on a map, its altitude and ground-speed profile over time with the phases marked, its reports
// as points on both. Exports the chosen flight as GPX or CSV.
#include <QWidget>
#include <string>
#include <vector>

#include "record/logbook.h"

class QTableWidget;
class QLabel;

namespace fw::app {

class FlightPictures;

class LogbookWindow : public QWidget {
public:
    explicit LogbookWindow(std::string logbookFolder, QWidget* parent = nullptr);
    // Reads the logbook folder again; the newest flight is chosen.
    void reload();
    void choose(int row);
    QTableWidget* table() const { return table_; }
    const record::FlightDetail* chosen() const { return chosen_.summary.folder.empty() ? nullptr : &chosen_; }
    // Writes the chosen flight; false when there is none or the file cannot be written.
    bool exportTo(const std::string& path, bool gpx) const;

private:
    void exportAsked(bool gpx);

    std::string folder_;
    std::vector<record::FlightSummary> flights_;
    record::FlightDetail chosen_;
    QTableWidget* table_ = nullptr;
    QLabel* status_ = nullptr;
    FlightPictures* pictures_ = nullptr;
};

}  // namespace fw::app
