/*
 * Lists one logbook folder's recorded flights in a table and draws the chosen one. reload fills
 * eight columns from the summaries and then chooses the first row. choose reads that row's full
 * detail into chosen_, and FlightPictures, which holds only a pointer to it, paints a map above
 * and an altitude and ground-speed profile below. chosen() is null while chosen_ has no folder,
 * and that is how an empty logbook or a failed read reaches the pictures, the exports and the
 * folder button.
 */
#include "gui/logbook_window.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "record/gz.h"

namespace fw::app {

namespace {

QString Minutes(double m) {
    return QString::number(m, 'f', 1);
}

QString DateText(DateTime t) {
    return QString::fromStdString(FormatIso(t).substr(0, 16));
}

// The program's phase when it tracked one, else the stage the logbook reads from the profile.
QString PhaseName(const record::TrackPoint& p) {
    // Slot 0 is empty so phase numbers 1 to 10 index the names directly; 0 or any larger number
    // falls back to the stage text.
    static const char* const kNames[] = {"",       "gate",    "taxi out", "take-off", "departure", "climb",
                                         "cruise", "descent", "approach", "landing",  "taxi in"};
    if (p.phase > 0 && p.phase <= 10) return kNames[p.phase];
    return QString::fromStdString(p.stage);
}

// Grey for the ground phases, green for the climb, blue for cruise; every other name, the stage
// texts included, gets the descent colour.
QColor PhaseColour(const QString& name) {
    if (name == "ground" || name == "gate" || name == "taxi out" || name == "taxi in") return QColor(236, 236, 236);
    if (name == "climb" || name == "take-off" || name == "departure") return QColor(226, 241, 210);
    if (name == "cruise") return QColor(208, 230, 252);
    return QColor(240, 222, 246);  // descent, approach, landing
}

}  // namespace

// The two pictures of a flight: the map above, the profile below.
class FlightPictures : public QWidget {
public:
    explicit FlightPictures(QWidget* parent) : QWidget(parent) { setMinimumSize(560, 440); }
    // Keeps only the pointer, so the detail must outlive the next paint; null draws the
    // no-position text.
    void show(const record::FlightDetail* f) {
        flight_ = f;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        if (!flight_ || flight_->track.empty()) {
            p.drawText(rect(), Qt::AlignCenter, "No recorded position to draw.");
            return;
        }
        // The map gets 55% of the height: at 440 pixels mapHeight is 242, the map spans 8 to 238
        // and the profile 246 to 432.
        const int mapHeight = height() * 55 / 100;
        drawMap(p, QRectF(8, 8, width() - 16, mapHeight - 12));
        drawProfile(p, QRectF(8, mapHeight + 4, width() - 16, height() - mapHeight - 12));
    }

private:
    void drawMap(QPainter& p, const QRectF& area) {
        const auto& t = flight_->track;
        double minLat = t[0].latDeg, maxLat = minLat, minLon = t[0].lonDeg, maxLon = minLon;
        for (const auto& pt : t) {
            minLat = std::min(minLat, pt.latDeg), maxLat = std::max(maxLat, pt.latDeg);
            minLon = std::min(minLon, pt.lonDeg), maxLon = std::max(maxLon, pt.lonDeg);
        }
        // Equirectangular, the longitudes shrunk by the cosine of the middle latitude; a margin round.
        const double k = std::cos((minLat + maxLat) / 2 * M_PI / 180);
        // Spans below 0.02 degrees are raised to it, so a track that never moved still gets a
        // finite scale.
        double spanX = std::max((maxLon - minLon) * k, 0.02), spanY = std::max(maxLat - minLat, 0.02);
        // The tighter axis sets one pixels-per-degree for both, with the box at 1/1.2 of the area:
        // spans of 2 and 1 degrees in 600 by 300 pixels give 250 from either side.
        const double scale = std::min(area.width() / (spanX * 1.2), area.height() / (spanY * 1.2));
        const double cx = (minLon + maxLon) / 2, cy = (minLat + maxLat) / 2;
        auto at = [&](double lat, double lon) {
            return QPointF(area.center().x() + (lon - cx) * k * scale, area.center().y() - (lat - cy) * scale);
        };
        p.fillRect(area, QColor(236, 244, 250));
        p.setPen(QPen(QColor(200, 214, 226), 1));
        // A graticule every tenth of a degree, or every degree on long flights.
        const double step = std::max(spanX, spanY) > 3 ? 1.0 : 0.1;
        // From the step at or below the area's lower edge, which lies half its height in degrees
        // under cy, up to its upper edge.
        for (double lat = std::floor((cy - area.height() / scale / 2) / step) * step;
             lat < cy + area.height() / scale / 2; lat += step)
            p.drawLine(QPointF(area.left(), at(lat, cx).y()), QPointF(area.right(), at(lat, cx).y()));
        // A degree of longitude is k times narrower on screen, so the visible half-width in
        // degrees divides by k as well.
        for (double lon = std::floor((cx - area.width() / scale / k / 2) / step) * step;
             lon < cx + area.width() / scale / k / 2; lon += step)
            p.drawLine(QPointF(at(cy, lon).x(), area.top()), QPointF(at(cy, lon).x(), area.bottom()));
        QPainterPath path(at(t[0].latDeg, t[0].lonDeg));
        for (const auto& pt : t) path.lineTo(at(pt.latDeg, pt.lonDeg));
        p.setPen(QPen(QColor(30, 90, 170), 2.5));
        p.drawPath(path);
        drawReports(p, [&](const record::TrackPoint& pt) { return at(pt.latDeg, pt.lonDeg); });
        p.setPen(Qt::black);
        const auto& s = flight_->summary;
        p.drawText(at(t.front().latDeg, t.front().lonDeg) + QPointF(6, -6), QString::fromStdString(s.departure));
        p.drawText(at(t.back().latDeg, t.back().lonDeg) + QPointF(6, 14),
                   "last position " + QString::fromStdString(FormatHhMm(t.back().time)));
        p.setPen(QColor(90, 90, 90));
        p.drawText(
            area.adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignLeft,
            QString("Track  %1 to %2").arg(QString::fromStdString(s.departure), QString::fromStdString(s.destination)));
    }

    void drawProfile(QPainter& p, const QRectF& outer) {
        const auto& t = flight_->track;
        // Margins of 52 pixels each side hold the scale numbers; 18 above and 22 below hold the
        // captions and times.
        const QRectF area = outer.adjusted(52, 18, -52, -22);
        const std::int64_t t0 = t.front().time.secs;
        // With span at least 1 second and the maxima at least 1000 ft and 100 kt, a single point
        // never divides by zero and a flight that stayed on the ground is not stretched to full
        // height.
        std::int64_t span = 1;
        int maxAlt = 1000, maxGs = 100;
        for (const auto& pt : t) {
            span = std::max<std::int64_t>(span, pt.time.secs - t0);
            maxAlt = std::max(maxAlt, pt.altFt), maxGs = std::max(maxGs, pt.groundSpeedKt);
        }
        auto x = [&](const record::TrackPoint& pt) { return area.left() + area.width() * (pt.time.secs - t0) / span; };
        // The top of the area stands for 1.1 times the maximum: with maxAlt 10000 the top is 11000
        // ft and the highest point sits 1/11 of the height below it.
        auto yAlt = [&](int alt) { return area.bottom() - area.height() * alt / (maxAlt * 1.1); };
        auto yGs = [&](int gs) { return area.bottom() - area.height() * gs / (maxGs * 1.1); };
        // The phases as bands, each named where it begins.
        for (std::size_t i = 0; i < t.size();) {
            // Each pass takes one run of consecutive points with the same phase name; a phase that
            // returns later makes a new band.
            std::size_t j = i;
            const QString name = PhaseName(t[i]);
            while (j + 1 < t.size() && PhaseName(t[j + 1]) == name) ++j;
            // A band ends where the next run begins, and the last one ends at the right edge:
            // names gate, gate, climb give a band from point 0 to point 2 and one from point 2 to
            // the edge.
            const double x1 = x(t[i]), x2 = j + 1 < t.size() ? x(t[j + 1]) : area.right();
            // At least one pixel wide, so a run whose points share a time still shows.
            p.fillRect(QRectF(x1, area.top(), std::max(1.0, x2 - x1), area.height()), PhaseColour(name));
            p.setPen(QColor(110, 110, 110));
            if (x2 - x1 > 40) p.drawText(QPointF(x1 + 3, area.top() + 12), name);
            i = j + 1;
        }
        p.setPen(QColor(150, 150, 150));
        p.drawRect(area);
        QPainterPath alt, gs;
        alt.moveTo(x(t[0]), yAlt(t[0].altFt));
        gs.moveTo(x(t[0]), yGs(t[0].groundSpeedKt));
        for (const auto& pt : t) {
            alt.lineTo(x(pt), yAlt(pt.altFt));
            gs.lineTo(x(pt), yGs(pt.groundSpeedKt));
        }
        p.setPen(QPen(QColor(30, 90, 170), 2));
        p.drawPath(alt);
        p.setPen(QPen(QColor(200, 110, 20), 2));
        p.drawPath(gs);
        drawReports(p, [&](const record::TrackPoint& pt) { return QPointF(x(pt), yAlt(pt.altFt)); });
        p.setPen(QColor(30, 90, 170));
        p.drawText(QRectF(outer.left(), area.top() - 16, 200, 14), Qt::AlignLeft, "Altitude, ft");
        p.drawText(QRectF(outer.left(), area.top() - 4, 48, 14), Qt::AlignRight, QString::number(maxAlt));
        p.setPen(QColor(200, 110, 20));
        p.drawText(QRectF(area.right() - 150, area.top() - 16, 200, 14), Qt::AlignRight, "Ground speed, kt");
        p.drawText(QRectF(area.right() + 4, area.top() - 4, 48, 14), Qt::AlignLeft, QString::number(maxGs));
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignLeft,
                   QString::fromStdString(FormatHhMm(t.front().time)));
        p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignRight,
                   QString::fromStdString(FormatHhMm(t.back().time)));
        p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 16), Qt::AlignHCenter,
                   "reports: green filed, red refused");
    }

    // at maps a track point to a pixel, so the same dots serve the map and the profile; each
    // report sits at the point its trackIndex names, green when its verdict is "accepted", red for
    // anything else.
    template <class At>
    void drawReports(QPainter& p, At at) {
        for (const auto& r : flight_->reports) {
            const QPointF c = at(flight_->track[r.trackIndex]);
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(r.verdict == "accepted" ? QColor(30, 150, 60) : QColor(210, 40, 40));
            p.drawEllipse(c, 4.5, 4.5);
        }
        // Clears the brush so shapes drawn later with this painter are not filled.
        p.setBrush(Qt::NoBrush);
    }

    const record::FlightDetail* flight_ = nullptr;
};

// Qt::Window makes this a window of its own even when it has a parent.
LogbookWindow::LogbookWindow(std::string logbookFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(logbookFolder)) {
    setObjectName("frmLogbook");
    setWindowTitle("Flightwire - Flight logbook");
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, 8, this);
    table_->setObjectName("lstFlights");
    table_->setHorizontalHeaderLabels({"Date", "Departure", "Destination", "Flight type", "Valid flying min",
                                       "Ground min", "Reports filed", "Refused"});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumHeight(130);
    layout->addWidget(table_, 1);
    pictures_ = new FlightPictures(this);
    layout->addWidget(pictures_, 4);
    auto* buttons = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName("lblLogbookStatus");
    buttons->addWidget(status_, 1);
    for (auto [name, caption] :
         {std::pair{"cmdExportGpx", "Export &GPX..."}, std::pair{"cmdExportCsv", "Export &CSV..."},
          std::pair{"cmdOpenFolder", "Open &folder"}}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        // name is a C string; a std::string copy makes the tests below compare text rather than
        // pointers.
        const std::string n = name;
        connect(b, &QPushButton::clicked, this, [this, n] {
            // The chosen flight's own folder, or the logbook folder when none is chosen.
            if (n == "cmdOpenFolder")
                QDesktopServices::openUrl(
                    QUrl::fromLocalFile(QString::fromStdString(chosen() ? chosen_.summary.folder : folder_)));
            else
                exportAsked(n == "cmdExportGpx");
        });
    }
    layout->addLayout(buttons);
    // Every change of current row chooses that flight; a cleared table sends row -1, which chooses
    // none.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { choose(row); });
    resize(820, 760);
    reload();
}

void LogbookWindow::reload() {
    flights_ = record::ListFlights(folder_);
    table_->setRowCount(static_cast<int>(flights_.size()));
    for (int r = 0; r < static_cast<int>(flights_.size()); ++r) {
        const auto& f = flights_[static_cast<std::size_t>(r)];
        const QString cells[] = {DateText(f.date),
                                 QString::fromStdString(f.departure),
                                 QString::fromStdString(f.destination),
                                 QString::fromStdString(f.flightType),
                                 Minutes(f.validMinutes),
                                 Minutes(f.groundMinutes),
                                 QString::number(f.reportsFiled),
                                 QString::number(f.reportsRefused)};
        for (int c = 0; c < 8; ++c) table_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    status_->setText(QString::fromStdString(record::FlightCountText(flights_.size())));
    // Moving to row 0 fires currentCellChanged and so choose; the call after it still runs choose
    // when row 0 was already current and no signal came, at the cost of a second read.
    if (!flights_.empty()) table_->setCurrentCell(0, 0);
    choose(flights_.empty() ? -1 : 0);
}

void LogbookWindow::choose(int row) {
    // Cleared first, so a bad row or a failed read leaves chosen() null and the pictures show
    // their empty text.
    chosen_ = {};
    if (row >= 0 && row < static_cast<int>(flights_.size()))
        if (auto f = record::ReadFlight(flights_[static_cast<std::size_t>(row)].folder)) chosen_ = std::move(*f);
    pictures_->show(chosen());
}

bool LogbookWindow::exportTo(const std::string& path, bool gpx) const {
    if (!chosen()) return false;
    return record::WriteFileBytes(path, gpx ? record::Gpx(chosen_) : record::Csv(chosen_));
}

void LogbookWindow::exportAsked(bool gpx) {
    if (!chosen()) return;
    // From departure "AAA" and destination "BBB" the suggestion is "AAA-BBB.gpx" or "AAA-BBB.csv".
    const QString suggested =
        QString::fromStdString(chosen_.summary.departure + "-" + chosen_.summary.destination) + (gpx ? ".gpx" : ".csv");
    const QString path = QFileDialog::getSaveFileName(this, gpx ? "Export GPX" : "Export CSV", suggested,
                                                      gpx ? "GPX (*.gpx)" : "CSV (*.csv)");
    // An empty path means the dialog was cancelled: nothing is written and the status keeps its
    // text.
    if (path.isEmpty()) return;
    status_->setText(exportTo(path.toStdString(), gpx) ? "Written: " + path : "Could not write " + path);
}

}  // namespace fw::app
