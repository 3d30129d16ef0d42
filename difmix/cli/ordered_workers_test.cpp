// The worker pool of `difmix run`: results come out in item order whatever the number of jobs
// and whichever item finishes first.
#include "difmix/cli/ordered_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace difmix::cli {
namespace {

TEST(OrderedWorkers, ResultsComeInItemOrderWhateverTheJobs) {
    constexpr int kItems = 40;
    for (int jobs : {1, 2, 3, 8, 64}) {
        // Item 0 waits until item 1 is done whenever another thread can do item 1, so that
        // the items finish out of order.
        std::mutex m;
        std::condition_variable cv;
        std::vector<int> finished;
        auto work = [&](int i) {
            std::unique_lock lock(m);
            if (i == 0 && jobs > 1)
                cv.wait(lock, [&] {
                    return std::find(finished.begin(), finished.end(), 1) != finished.end();
                });
            finished.push_back(i);
            cv.notify_all();
            return "item " + std::to_string(i * i);
        };
        OrderedWorkers<std::string> workers(kItems, jobs, work);
        for (int i = 0; i < kItems; ++i)
            EXPECT_EQ(workers.take(i), "item " + std::to_string(i * i)) << jobs;
        std::lock_guard lock(m);
        ASSERT_EQ(finished.size(), std::size_t{kItems});
        if (jobs > 1) {
            EXPECT_LT(std::find(finished.begin(), finished.end(), 1),
                      std::find(finished.begin(), finished.end(), 0));
        }
    }
}

TEST(OrderedWorkers, AFailedItemThrowsWhenItIsTakenAndTheOthersStillCome) {
    for (int jobs : {1, 4}) {
        OrderedWorkers<int> workers(6, jobs, [](int i) {
            if (i == 2) throw std::runtime_error("item 2 failed");
            return 10 * i;
        });
        EXPECT_EQ(workers.take(0), 0);
        EXPECT_EQ(workers.take(1), 10);
        EXPECT_THROW(workers.take(2), std::runtime_error);
        EXPECT_EQ(workers.take(3), 30);
    }
}

}  // namespace
}  // namespace difmix::cli
