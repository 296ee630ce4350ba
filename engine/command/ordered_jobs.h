// Work spread over threads, its results handed on in input order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Runs `work(job)` on `jobs` threads for each job that `next()` gives (a null unique_ptr ends the input)
// and hands the oldest to `emit(job)` as soon as it is done, so that the output keeps the input's order;
// no more than a few jobs per thread wait, so memory stays bounded when the output is slower than the
// work. Job has a `bool done`, set here under the lock. When `emit` throws, the jobs not yet begun are
// dropped, the threads finish the ones they hold and stop, and the exception goes on.
template <typename Job, typename Next, typename Work, typename Emit>
void runInOrder(std::size_t jobs, Next next, Work work, Emit emit) {
    std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<Job*> queue;                     // not yet taken
    std::deque<std::unique_ptr<Job>> inFlight;  // in input order
    bool stop = false;
    std::vector<std::thread> threads;
    struct Joiner {
        std::mutex& m;
        std::condition_variable& cv;
        bool& stop;
        std::deque<Job*>& queue;
        std::vector<std::thread>& threads;
        ~Joiner() {
            {
                std::lock_guard<std::mutex> lock(m);
                stop = true;
                queue.clear();
            }
            cv.notify_all();
            for (std::thread& t : threads) t.join();
        }
    } joiner{mutex, wake, stop, queue, threads};
    for (std::size_t t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (;;) {
                Job* j;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    wake.wait(lock, [&] { return stop || !queue.empty(); });
                    if (queue.empty()) return;
                    j = queue.front();
                    queue.pop_front();
                }
                work(*j);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    j->done = true;
                }
                finished.notify_all();
            }
        });

    const std::size_t window = 4 * jobs;
    bool more = true;
    while (more || !inFlight.empty()) {
        while (more && inFlight.size() < window) {
            std::unique_ptr<Job> j = next();
            if (!j) {
                more = false;
                break;
            }
            Job* raw = j.get();
            {
                std::lock_guard<std::mutex> lock(mutex);
                inFlight.push_back(std::move(j));
                queue.push_back(raw);
            }
            wake.notify_one();
        }
        if (inFlight.empty()) break;
        std::unique_ptr<Job> oldest;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return inFlight.front()->done; });
            oldest = std::move(inFlight.front());
            inFlight.pop_front();
        }
        emit(*oldest);
    }
}

}  // namespace engine
