#include "platform/qt/qt_shell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include "common/text.h"
#include "platform/qt/qt_notice.h"
#include "platform/qt/topmost.h"
#ifdef _WIN32
#include "platform/win/win_keys.h"
#endif

namespace fw::platform {
namespace {

QString ToQt(const std::string& cp1252) {
    return QString::fromStdString(text::ToUtf8(cp1252));
}

}  // namespace

QtShell::QtShell() = default;
QtShell::~QtShell() = default;

void QtShell::openUrl(const std::string& url) {
    QDesktopServices::openUrl(QUrl(ToQt(url)));
}

bool QtShell::run(const std::string& program) {
    QStringList parts = QProcess::splitCommand(ToQt(program));
    if (parts.isEmpty()) return false;
    const QString exe = parts.takeFirst();
    return QProcess::startDetached(exe, parts, ToQt(workingFolder));
}

void QtShell::trayAdd(const std::string& tip, std::function<void(const std::string&)> callback) {
    callback_ = std::move(callback);
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(tray_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
            const char* event = r == QSystemTrayIcon::DoubleClick ? "LeftDoubleClick"
                                : r == QSystemTrayIcon::Context   ? "RightUp"
                                : r == QSystemTrayIcon::Trigger   ? "LeftUp"
                                                                  : nullptr;
            if (event && callback_) {
                auto cb = callback_;  // the callback may remove the icon
                cb(event);
                if (afterEvent) afterEvent();
            }
        });
        if (menu_) tray_->setContextMenu(menu_);
    }
    traySetTip(tip);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray_->show();
    else
        Notice("no notification area (tray) on this desktop: the window stays on the task bar instead.");
}

void QtShell::traySetTip(const std::string& tip) {
    if (!tray_) return;
    tray_->setToolTip(ToQt(tip.substr(0, 63)));  // the notification area keeps 63 characters
    if (icon) tray_->setIcon(icon());
}

void QtShell::trayRemove() {
    if (tray_) tray_->hide();
}

bool QtShell::trayVisible() const {
    return tray_ && tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtShell::trayAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtShell::setTrayMenu(QMenu* menu) {
    menu_ = menu;
    if (tray_) tray_->setContextMenu(menu);
}

void QtWindowManager::setTopmost(const std::string& form, bool on) {
    if (QWidget* w = widgetOf ? widgetOf(form) : nullptr) SetStaysOnTop(*w, on);
}

bool QtWindowManager::sendKeyToWindow(const std::string& title, char key) {
#ifdef _WIN32
    return SendKeyToWindowTitled(title, key);
#endif
    if (QGuiApplication::platformName() != "xcb") return false;
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty()) return false;
    QProcess search;
    search.start(xdotool, {"search", "--name", "^" + QRegularExpression::escape(ToQt(title)) + "$"});
    if (!search.waitForFinished(3000) || search.exitCode() != 0) return false;
    const QString id = QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
    if (id.isEmpty()) return false;
    // Activation goes through the window manager; without one the window is given the input
    // focus directly. The key then goes to the focused window as typed keys do.
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(xdotool, args);
        if (p.waitForFinished(2000)) return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        p.kill();
        p.waitForFinished(500);
        return false;
    };
    if (!run({"windowactivate", "--sync", id}) && !run({"windowfocus", "--sync", id})) return false;
    return run({"key", "--clearmodifiers", QString(QChar::fromLatin1(key))});
}

int QtWindowManager::screenWidthTwips() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() * twipsPerPixelX() : 0;
}

int QtWindowManager::screenHeightTwips() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() * twipsPerPixelY() : 0;
}

}  // namespace fw::platform
