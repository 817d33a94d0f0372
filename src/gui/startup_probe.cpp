/*
 * Records when each watched top-level window first paints, through an event filter installed on
 * the whole application that appends lines to the report file. Each name is reported once, because
 * it leaves the list on its first paint. The main window's line also writes the widget count, the
 * slept milliseconds and "ready", and starts a timer that later writes a second widget count.
 */
#include "gui/startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace fw::app {
namespace {

class StartupProbe : public QObject {
public:
    StartupProbe(std::string path, std::vector<std::string> windows, std::string mainWindow,
                 std::function<long long()> sleptMs)
        : path_(std::move(path)),
          windows_(std::move(windows)),
          main_(std::move(mainWindow)),
          sleptMs_(std::move(sleptMs)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter always returns false, so every event still reaches its widget; only paint
        // events of widgets that are windows are looked at.
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow()) return false;
        const std::string name = w->objectName().toStdString();
        for (auto it = windows_.begin(); it != windows_.end(); ++it) {
            if (*it != name) continue;
            // Erasing invalidates the iterator, so the loop must break right after; with the name
            // gone, later paints of that window write nothing.
            windows_.erase(it);
            Report(name);
            break;
        }
        return false;
    }

private:
    void Report(const std::string& name) {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        // The file is opened and closed for each report, so each line is on disk before the next;
        // if it cannot be opened, the report is lost and the name is already off the list.
        std::FILE* f = std::fopen(path_.c_str(), "a");
        if (f == nullptr) return;
        std::fprintf(f, "%s %lld\n", name.c_str(), static_cast<long long>(ns));
        if (name == main_) {
            std::fprintf(f, "widgets %lld\n", static_cast<long long>(QApplication::allWidgets().size()));
            // An empty sleptMs_ function writes 0.
            std::fprintf(f, "slept_ms %lld\n", sleptMs_ ? sleptMs_() : 0LL);
            std::fprintf(f, "ready\n");
            // The windows built after the main window appeared count too: "widgets_built" a moment later.
            QTimer::singleShot(kBuiltAfterMs, this, [this] {
                // The timer is tied to this probe, so it does not fire once the probe is gone.
                if (std::FILE* later = std::fopen(path_.c_str(), "a")) {
                    std::fprintf(later, "widgets_built %lld\n",
                                 static_cast<long long>(QApplication::allWidgets().size()));
                    std::fclose(later);
                }
            });
        }
        std::fclose(f);
    }

    static constexpr int kBuiltAfterMs = 1500;

    std::string path_;
    std::vector<std::string> windows_;
    std::string main_;
    std::function<long long()> sleptMs_;
};

}  // namespace

void InstallStartupProbe(std::vector<std::string> windows, std::string mainWindow, std::function<long long()> sleptMs) {
    const char* path = std::getenv("FLW_STARTUP_REPORT");
    // An unset or empty variable installs nothing.
    if (path == nullptr || *path == '\0') return;
    // Parented to the application, the probe is deleted with it.
    auto* probe = new StartupProbe(path, std::move(windows), std::move(mainWindow), std::move(sleptMs));
    probe->setParent(qApp);
    qApp->installEventFilter(probe);
}

}  // namespace fw::app
