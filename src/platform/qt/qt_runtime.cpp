#include "platform/qt/qt_runtime.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocalSocket>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/host/runtime_folder.h"
#include "platform/qt/qt_notice.h"

namespace fw::platform {

void QtEventLoop::yield() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < throttle) return;
    last_ = now;
    if (beforeEvents) beforeEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::sleepMs(int ms) {
    using namespace std::chrono;
    sleptMs += ms > 0 ? ms : 0;
    const auto end = steady_clock::now() + milliseconds(static_cast<long long>(ms / timeScale));
    for (;;) {
        const auto left = duration_cast<milliseconds>(end - steady_clock::now());
        if (left.count() <= 0) return;
        std::this_thread::sleep_for(std::min(left, milliseconds(10)));
        yield();
    }
}

QtTimer::QtTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

void QtTimer::fire() {
    // A tick that falls due while the handler still runs (inside one of its yields) is skipped.
    if (running_ || !handler_) return;
    running_ = true;
    auto handler = handler_;  // the handler may replace itself
    handler();
    running_ = false;
    if (afterHandler) afterHandler();
}

void QtTimer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    update();
}

void QtTimer::setEnabled(bool on) {
    enabled_ = on;
    update();
}

// An interval of 0 keeps the timer quiet, as a window timer does; every change restarts the count.
void QtTimer::update() {
    if (enabled_ && interval_ > 0)
        timer_.start(std::max(1, static_cast<int>(interval_ / timeScale)));
    else
        timer_.stop();
}

QtInstance::QtInstance(std::string name, std::string folder, std::string display)
    : name_(std::move(name)), folder_(std::move(folder)), display_(std::move(display)) {}

QtInstance::~QtInstance() = default;

bool QtInstance::anotherRunning() {
    if (lock_) return false;  // this one holds the lock already
    const GetEnv env = [](const char* n) { return std::getenv(n); };
    const std::string folder = folder_.empty() ? RuntimeFolder(env) : folder_;
    if (folder.empty()) {
        Notice("no private runtime folder for this user: a second copy of the program is not detected.");
        return false;
    }
    const std::string display =
        display_.empty() ? DisplayKey(QGuiApplication::platformName().toStdString(), env) : display_;
    base_ = folder + "/" + name_ + "-" + display;
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(base_ + ".lock"));
    lock->setStaleLockTime(0);  // held as long as its process lives; a lock whose process died is taken over
    if (!lock->tryLock(100)) return true;
    lock_ = std::move(lock);
    const QString socket = QString::fromStdString(base_ + ".socket");
    server_ = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(socket);  // left by a copy that died
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(socket);
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (s->readAll().contains("activate") && onActivate) onActivate();
            });
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return false;
}

void QtInstance::activateOther(const std::string&) {
    QLocalSocket s;
    if (base_.empty()) return;
    s.connectToServer(QString::fromStdString(base_ + ".socket"));
    if (!s.waitForConnected(1000)) return;
    s.write("activate\n");
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
}

void QtProcess::endNow(int code) {
    if (beforeExit) beforeExit();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace fw::platform
