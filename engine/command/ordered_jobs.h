// Work spread over threads, its results handed on in input order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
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
    const std::size_t window = 4 * jobs;
    // A job's exception (out of memory, say) waits here for its turn to be emitted: thrown out of a thread
    // it would end the process. Room for every job in flight is taken first, so keeping one allocates
    // nothing.
    std::vector<std::pair<const Job*, std::exception_ptr>> failed;
    failed.reserve(window);
    threads.reserve(jobs);
    for (std::size_t t = 0; t < jobs; ++t) {
        try {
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
                    std::exception_ptr error;
                    try {
                        work(*j);
                    } catch (...) {
                        error = std::current_exception();
                    }
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        if (error) failed.emplace_back(j, error);
                        j->done = true;
                    }
                    finished.notify_all();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had (memory, or the process's limit): fewer do the work; none is out of memory.
            if (threads.empty()) throw std::bad_alloc();
            break;
        }
    }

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
        std::exception_ptr error;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return inFlight.front()->done; });
            oldest = std::move(inFlight.front());
            inFlight.pop_front();
            for (auto it = failed.begin(); it != failed.end(); ++it)
                if (it->first == oldest.get()) {
                    error = it->second;
                    failed.erase(it);
                    break;
                }
        }
        if (error) std::rethrow_exception(error);
        emit(*oldest);
    }
}

}  // namespace engine
