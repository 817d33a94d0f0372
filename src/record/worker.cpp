/*
 * Runs posted jobs one at a time, in posting order, on one thread started by the first post;
 * mutex_ guards the queue, busy_ and period_, wake_ rouses the thread and idle_ wakes drain.
 */
#include "record/worker.h"

namespace fw::record {

Worker::~Worker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // run returns only with an empty queue, so jobs still queued are run, each seeing stopping
        // set.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void Worker::post(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        start();
    }
    wake_.notify_one();
}

void Worker::postQuietly(Job job) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        // A thread with a period picks the job up at its next timed look, so it is notified only
        // otherwise.
        wake = period_.count() == 0 || !thread_.joinable();
        start();
    }
    if (wake) wake_.notify_one();
}

void Worker::lookEvery(std::chrono::milliseconds period) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        period_ = period;
    }
    wake_.notify_one();
}

void Worker::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_.empty() && !busy_) return;
    // Rouses a thread sleeping out its period.
    wake_.notify_one();
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Worker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (jobs_.empty()) {
            idle_.notify_all();
            if (stopping_) return;
            // Woken by a post, a drain, a new period or the end; or, with a period, at the next look.
            if (period_.count() > 0)
                wake_.wait_for(lock, period_);
            else
                wake_.wait(lock);
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Keeps drain waiting while the popped job runs with the lock released.
        busy_ = true;
        lock.unlock();
        job(stopping_);
        lock.lock();
        busy_ = false;
    }
}

}  // namespace fw::record
