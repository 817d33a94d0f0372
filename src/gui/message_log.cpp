/*
 * Keeps a bounded list of recent lines for the whole program and feeds it from two sources: Qt's
 * messages through Handle, and every byte written to descriptor 2, which StderrCapture redirects
 * into a pipe drained by a reader thread. InstallMessageHandling starts the capture before it
 * installs the handler. The log and the handling state are never destroyed, so the reader and late
 * messages still find them.
 */
#include "gui/message_log.h"

#include <unistd.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <cstdio>
#include <memory>
#include <set>

namespace fw::app {

// Past capacity_ the oldest lines go: with room for 3, a fourth line drops the first.
void MessageLog::add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_) lines_.pop_front();
}

std::vector<std::string> MessageLog::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

// Never destroyed: the capture's reader may still write to it while the process ends.
MessageLog& ProgramLog() {
    static auto* log = new MessageLog;
    return *log;
}

bool StderrCapture::start() {
    if (original_ >= 0) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Flushed first, so text already buffered reaches the terminal, not the pipe.
    std::fflush(stderr);
    original_ = dup(2);
    if (original_ < 0 || dup2(fds[1], 2) < 0) {
        close(fds[0]);
        close(fds[1]);
        if (original_ >= 0) close(original_);
        original_ = -1;
        return false;
    }
    // From here descriptor 2 is the process's only write end, which stop relies on.
    close(fds[1]);
    // The reader gets its own copy of the terminal descriptor, since stop closes original_.
    reader_ = std::thread([this, fd = fds[0], terminal = dup(original_)] { run(fd, terminal); });
    return true;
}

void StderrCapture::stop() {
    if (original_ < 0) return;
    std::fflush(stderr);
    // Descriptor 2 was the last write end this process held: the reader sees the end of the
    // stream and has logged every line when it ends.
    dup2(original_, 2);
    close(original_);
    original_ = -1;
    if (reader_.joinable()) reader_.join();
}

void StderrCapture::run(int readEnd, int terminal) {
    std::string pending;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(readEnd, buf, sizeof buf);
        if (n <= 0) break;
        if (forward_ && terminal >= 0) [[maybe_unused]]
            auto w = write(terminal, buf, static_cast<size_t>(n));
        pending.append(buf, static_cast<size_t>(n));
        // Only whole lines are logged, without a trailing CR and never empty; a partial line waits
        // in pending, and whatever remains at the end of the stream is logged as it is.
        for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, eol);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) log_.add(std::move(line));
            pending.erase(0, eol + 1);
        }
    }
    if (!pending.empty()) log_.add(pending);
    if (terminal >= 0) close(terminal);
    close(readEnd);
}

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Handling {
    bool verbose = false;
    std::unique_ptr<StderrCapture> capture;
    std::mutex mutex;
    std::set<QString> noticesShown;
};

Handling& State() {
    static auto* h = new Handling;  // never destroyed, as the log
    return *h;
}

void WriteTerminal(const QString& line) {
    const QByteArray bytes = (line + '\n').toLocal8Bit();
    Handling& h = State();
    // Not descriptor 2 while capturing, because that leads into the pipe and back into the log.
    const int fd = h.capture ? h.capture->terminal() : 2;
    [[maybe_unused]] auto w = write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    Handling& h = State();
    const QString category = QString::fromLatin1(context.category ? context.category : "default");
    const bool ours = category == QLatin1String("flightwire");
    // Every message is logged; those of the flightwire category reach the terminal once for each
    // distinct text, the others only when verbose or fatal, and a fatal one aborts afterwards.
    ProgramLog().add(
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + ' ' + category + ": " + msg).toStdString());
    if (ours) {
        std::lock_guard lock(h.mutex);
        if (h.noticesShown.insert(msg).second) WriteTerminal("flightwire: " + msg);
    } else if (h.verbose || type == QtFatalMsg) {
        WriteTerminal(qFormatLogMessage(type, context, msg));
    }
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

void InstallMessageHandling(bool verbose) {
    Handling& h = State();
    h.verbose = verbose;
    // Sanitizer builds skip the capture, so their reports stay on the real stderr; when start
    // fails the capture is dropped and output goes to descriptor 2.
    if (!kSanitized) {
        h.capture = std::make_unique<StderrCapture>(ProgramLog(), verbose);
        if (!h.capture->start()) h.capture.reset();
    }
    qInstallMessageHandler(Handle);
}

}  // namespace fw::app
