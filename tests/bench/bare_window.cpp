// The bench's peer: a bare Qt Widgets program that starts as Flightwire does, a small window first
// and then a main window, with as many widgets as Flightwire makes, and nothing else. With
// FLW_BENCH_WEB it also shows a browser view of that address (the peer of an open map window).
//
//     flightwire-bare [--widgets N]     (N: the number of widgets, default 190)
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gui/startup_probe.h"

#ifdef FW_BARE_WEB
#include <QUrl>
#include <QWebEngineView>
#endif

int main(int argc, char** argv) {
#ifdef FW_BARE_WEB
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication app(argc, argv);
    fw::app::InstallStartupProbe({"frmSplash", "frmFlightwire"}, "frmFlightwire");
    int widgets = 190;
    const QStringList args = QApplication::arguments();
    if (const auto at = args.indexOf("--widgets"); at >= 0 && at + 1 < args.size()) widgets = args[at + 1].toInt();

    QWidget splash(nullptr, Qt::SplashScreen);
    splash.setObjectName("frmSplash");
    auto* splashLayout = new QGridLayout(&splash);
    for (const char* t : {"FLW", "v2.00", "Loading please wait..."}) splashLayout->addWidget(new QLabel(t));
    splash.show();
    QApplication::processEvents();

    QWidget main;
    main.setObjectName("frmFlightwire");
    main.setWindowTitle("FLW  v2.00");
    auto* grid = new QGridLayout(&main);
    // The widgets made so far (two windows and the splash's labels) count too.
    for (int i = static_cast<int>(QApplication::allWidgets().size()); i < widgets; ++i) {
        QWidget* w = nullptr;
        switch (i % 4) {
            case 0: w = new QLabel(QString("Label %1").arg(i)); break;
            case 1: w = new QPushButton(QString("Button %1").arg(i)); break;
            case 2: w = new QCheckBox(QString("Box %1").arg(i)); break;
            default: w = new QLineEdit(QString("Text %1").arg(i)); break;
        }
        grid->addWidget(w, i / 10, i % 10);
    }
    main.show();
    splash.close();

#ifdef FW_BARE_WEB
    std::unique_ptr<QWebEngineView> web;
    if (const char* url = std::getenv("FLW_BENCH_WEB"); url && *url) {
        web = std::make_unique<QWebEngineView>();
        web->setUrl(QUrl(QString::fromUtf8(url)));
        web->resize(420, 357);
        web->show();
    }
#endif
    return QApplication::exec();
}
