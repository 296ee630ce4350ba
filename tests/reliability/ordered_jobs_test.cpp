// The ordered jobs of nlp-it's --jobs under stress: many short runs of small jobs. A job marked done outside
// the lock can be missed by the waiting emitter (its wake-up lost), and a run then never ends: each run
// must end, with every job emitted once and in input order. The binary is built with ThreadSanitizer
// (CMakeLists.txt), which reports such a race even when no run hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "command/ordered_jobs.h"

namespace {

struct Job {
    int index = 0;
    int value = 0;
    int spin = 0;
    bool done = false;
};

// Short runs of a few jobs on one or two threads, until `stop`; counts the runs that ended with every job
// emitted once, in input order, and those that did not. Each job spins for a few microseconds, about as
// long as the emitter takes to wake, so that a job often ends just as the emitter goes to wait for it.
void stressRuns(const std::atomic<bool>& stop, std::atomic<long>& ended, std::atomic<long>& wrong) {
    std::minstd_rand random(7);
    for (long run = 0; !stop.load(); ++run) {
        const int count = 2 + static_cast<int>(run % 3);
        int made = 0;
        std::vector<int> emitted;
        engine::runInOrder<Job>(
            1 + run % 2,
            [&]() -> std::unique_ptr<Job> {
                if (made == count) return nullptr;
                auto job = std::make_unique<Job>();
                job->index = made++;
                job->spin = static_cast<int>(random() % 4000);
                return job;
            },
            [](Job& job) {
                volatile int sink = 0;
                for (int i = 0; i < job.spin; ++i) sink = sink + i;
                job.value = job.index * 3;
            },
            [&](Job& job) { emitted.push_back(job.value); });
        bool inOrder = static_cast<int>(emitted.size()) == count;
        for (int i = 0; inOrder && i < count; ++i) inOrder = emitted[i] == i * 3;
        if (!inOrder) ++wrong;
        ++ended;
    }
}

// Runs for a second or more; a run that makes no progress for a minute, however busy the machine, is a
// lost wake-up.
TEST(OrderedJobs, ManyShortRunsEndAndKeepTheInputOrder) {
    std::atomic<bool> stop{false}, finished{false};
    std::atomic<long> ended{0}, wrong{0};
    std::thread runner([&] {
        stressRuns(stop, ended, wrong);
        finished = true;
    });
    const auto start = std::chrono::steady_clock::now();
    auto lastProgress = start;
    long seen = -1;
    while (!finished.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto now = std::chrono::steady_clock::now();
        // At least a second and 300 runs, or half a minute on a machine too busy for them.
        const auto elapsed = now - start;
        if ((elapsed > std::chrono::seconds(1) && ended.load() >= 300) || elapsed > std::chrono::seconds(30))
            stop = true;
        if (ended.load() != seen) {
            seen = ended.load();
            lastProgress = now;
        } else if (now - lastProgress > std::chrono::seconds(60)) {
            // The stuck run cannot be joined, so the process ends here.
            ADD_FAILURE() << "a run of ordered jobs never ended, after " << seen << " runs";
            std::fflush(nullptr);
            std::_Exit(1);
        }
    }
    runner.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(ended.load(), 0);
}

}  // namespace
