#pragma once
// The program's messages: the last lines it printed, kept in memory for the support bundle, and
// what reaches the terminal. By default only the program's own notices do (one line each, once);
// with --verbose the libraries' chatter (sound, browser engine, window system) follows too.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fw::app {

// A ring of the last lines; safe to use from any thread.
class MessageLog {
public:
    explicit MessageLog(std::size_t capacity = 400) : capacity_(capacity) {}
    void add(std::string line);
    std::vector<std::string> lines() const;

private:
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

// The process-wide log that the message handler and the standard-error capture write to.
MessageLog& ProgramLog();

// Takes over file descriptor 2: whatever the process and its children write there (libraries that
// print directly, the browser engine's helper processes) goes line by line into log, and on to
// the original standard error only when forward is true. stop() gives descriptor 2 back and
// waits for the last lines (children that inherited descriptor 2 must have ended).
class StderrCapture {
public:
    StderrCapture(MessageLog& log, bool forward) : log_(log), forward_(forward) {}
    ~StderrCapture() { stop(); }
    bool start();
    void stop();
    // The original standard error (the terminal), or 2 when nothing is captured.
    int terminal() const { return original_ >= 0 ? original_ : 2; }

private:
    void run(int readEnd, int terminal);
    MessageLog& log_;
    bool forward_;
    int original_ = -1;
    std::thread reader_;
};

// Sets up the program's message handling: Qt's messages go into the program log, the program's
// own notices (the "flightwire" category) to the terminal once each, everything else only when
// verbose. Standard error is captured unless the build runs under a sanitizer (its reports must
// reach the terminal).
void InstallMessageHandling(bool verbose);

}  // namespace fw::app
