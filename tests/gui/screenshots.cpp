// flightwire-screenshots OUTDIR: photographs every window and box of the window tour into OUTDIR
// (one PNG a scene). Run it on an X server (scripts/screenshots starts one).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

#include "window_tour.h"

// Time the map page is given to load from the stand-in server and draw.
constexpr qint64 kMapPageMs = 4000;

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: flightwire-screenshots OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    int saved = 0;
    {
        fw::gui::Tour tour;
        tour.run([&](const std::string& scene, QWidget& window) {
            window.show();
            QApplication::processEvents();
            QPixmap picture;
            if (scene.rfind("map", 0) == 0 && !tour.mapBase.empty()) {
                // The map page loads and draws in the browser engine's own processes; its pixels
                // are on the screen, not in the widget, so the screen is photographed.
                QElapsedTimer waited;
                waited.start();
                while (waited.elapsed() < kMapPageMs) QApplication::processEvents(QEventLoop::AllEvents, 50);
                picture = window.screen()->grabWindow(window.winId());
                if (picture.isNull()) {  // a window made again may not be known by its id yet
                    const QRect g = window.geometry();
                    picture = window.screen()->grabWindow(0, g.x(), g.y(), g.width(), g.height());
                }
            } else {
                picture = window.grab();
            }
            const QString file = out.filePath(QString::fromStdString(scene) + ".png");
            if (picture.save(file)) {
                std::printf("%s\n", qPrintable(file));
                ++saved;
            } else {
                std::fprintf(stderr, "flightwire-screenshots: %s not saved (%dx%d)\n", qPrintable(file),
                             picture.width(), picture.height());
            }
        });
    }
    return saved > 0 ? 0 : 1;
}
