#pragma once
// A thread of its own that runs jobs in the order they are posted: the recorder's disk work
// (appending to the flight's files, compressing a finished flight) stays off the program's thread.
// Jobs touch only the files they are given; they never see the App.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace fw::record {

class Worker {
public:
    // A job may end early when `stopping` is set (the worker is being destroyed).
    using Job = std::function<void(const std::atomic<bool>& stopping)>;
    Worker() = default;
    // Sets `stopping`, runs the jobs still waiting (each may end early), then ends the thread.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The job runs as soon as the thread can.
    void post(Job job);
    // The job runs at the thread's next look, at most `period` away (see lookEvery): the caller does
    // not pay for waking the thread. Without a period set, as post.
    void postQuietly(Job job);
    // While set (not zero), the thread looks for quietly posted jobs this often; zero: never, and an
    // idle thread sleeps until a post.
    void lookEvery(std::chrono::milliseconds period);
    // Returns once every job posted before the call has run.
    void drain();

private:
    void run();
    void start();  // under the lock

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    std::chrono::milliseconds period_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;  // started by the first post
};

}  // namespace fw::record
