#include "platform/qt/qt_runtime.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    const auto wait = milliseconds(static_cast<long long>(ms / timeScale));
    // The windows show the model as the sleep begins; then the thread waits in the event loop until
    // the sleep is over, running each event as it comes. It does not wake to look for events: an
    // announcement that holds the tick for a minute costs no processor time while it plays.
    last_ = {};
    yield();
    if (wait.count() <= 0) return;
    QEventLoop sleep;
    QTimer::singleShot(wait, Qt::PreciseTimer, &sleep, &QEventLoop::quit);
    sleep.exec();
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

namespace {

// The local socket address of path, or false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

QtInstance::~QtInstance() {
    notifiers_.reset();
    if (listening_ >= 0) {
        ::close(listening_);
        ::unlink((base_ + ".socket").c_str());
    }
}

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

    // The socket a second start knocks at: a plain local socket, so that the program needs no
    // network library for it.
    const std::string path = base_ + ".socket";
    sockaddr_un addr;
    if (!SocketAddress(path, addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    ::unlink(path.c_str());            // left by a copy that died
    const mode_t mask = ::umask(077);  // the owner's only from the start
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    listening_ = fd;
    notifiers_ = std::make_unique<QObject>();
    auto* accepting = new QSocketNotifier(fd, QSocketNotifier::Read, notifiers_.get());
    QObject::connect(accepting, &QSocketNotifier::activated, accepting, [this] {
        for (int caller; (caller = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
            auto* reading = new QSocketNotifier(caller, QSocketNotifier::Read, notifiers_.get());
            QObject::connect(reading, &QSocketNotifier::activated, reading,
                             [this, reading, caller, said = std::string()]() mutable {
                                 char buf[64];
                                 const ssize_t n = ::read(caller, buf, sizeof buf);
                                 if (n > 0) said.append(buf, static_cast<std::size_t>(n));
                                 const bool knocked = said.find("activate") != std::string::npos;
                                 if (n == 0 || knocked || (n < 0 && errno != EAGAIN) || said.size() > 256) {
                                     reading->setEnabled(false);
                                     reading->deleteLater();
                                     ::close(caller);
                                 }
                                 if (knocked && onActivate) onActivate();
                             });
        }
    });
    return false;
}

void QtInstance::activateOther(const std::string&) {
    sockaddr_un addr;
    if (base_.empty() || !SocketAddress(base_ + ".socket", addr)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    // At most a second to get through to the first copy.
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (!connected && errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t len = sizeof error;
        connected = ::poll(&p, 1, 1000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    if (connected) {
        static constexpr char kKnock[] = "activate\n";
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 1000) == 1) [[maybe_unused]]
            auto written = ::write(fd, kKnock, sizeof kKnock - 1);
    }
    ::close(fd);
}

void QtProcess::endNow(int code) {
    if (beforeExit) beforeExit();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace fw::platform
