// flightwire-screenshots OUTDIR: photographs every window and box of the window tour into OUTDIR
// (one PNG a scene). Run it on an X server (scripts/screenshots starts one).
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "window_tour.h"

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
            const QString file = out.filePath(QString::fromStdString(scene) + ".png");
            if (window.grab().save(file)) {
                std::printf("%s\n", qPrintable(file));
                ++saved;
            }
        });
    }
    return saved > 0 ? 0 : 1;
}
