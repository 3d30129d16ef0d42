// Items 0..count-1 worked on by a few threads and handed back in item order: the caller takes
// item 0, then 1, ..., each as soon as it is done, while the threads go on with later items.
// With one job no thread is started and each item is worked on when it is taken, so that
// items may share state (the answers of `difmix run --answers`).
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace difmix::cli {

template <class Result>
class OrderedWorkers {
  public:
    // `work(i)` makes the result of item i; with jobs > 1 it is called on several threads at
    // once and must share nothing unguarded.
    OrderedWorkers(int count, int jobs, std::function<Result(int)> work)
        : count_(count), work_(std::move(work)), done_(static_cast<std::size_t>(count)) {
        const int threads = std::min(jobs, count);
        if (threads < 2) return;
        for (int j = 0; j < threads; ++j) threads_.emplace_back([this] { workLoop(); });
    }

    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    // Items not yet begun are dropped; those under way are finished first.
    ~OrderedWorkers() {
        next_ = count_;
        for (std::thread& t : threads_) t.join();
    }

    int count() const { return count_; }

    // The result of item i, waiting for it; an exception of its work is thrown here. Each item
    // is taken once, in order.
    Result take(int i) {
        if (threads_.empty()) return work_(i);
        std::unique_lock lock(mutex_);
        Slot& slot = done_[static_cast<std::size_t>(i)];
        ready_.wait(lock, [&] { return slot.result.has_value() || slot.error; });
        if (slot.error) std::rethrow_exception(std::exchange(slot.error, nullptr));
        return std::exchange(slot.result, std::nullopt).value();
    }

  private:
    struct Slot {
        std::optional<Result> result;
        std::exception_ptr error;
    };

    void workLoop() {
        for (int i = next_++; i < count_; i = next_++) {
            Slot slot;
            try {
                slot.result.emplace(work_(i));
            } catch (...) {
                slot.error = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            done_[static_cast<std::size_t>(i)] = std::move(slot);
            ready_.notify_all();
        }
    }

    const int count_;
    std::function<Result(int)> work_;
    std::atomic<int> next_ = 0;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Slot> done_;
    std::vector<std::thread> threads_;
};

}  // namespace difmix::cli
