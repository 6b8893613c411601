/*
 * Shares chunks out through one atomic counter: the helpers and the calling thread run the same
 * loop, each drawing the next chunk number until none is left or a chunk has failed.
 */
#include "magnetism/parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vandrolik {

void forEachChunk(std::size_t count, std::size_t chunk, int threads,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
    // With no chunks the subtraction of 1 below would wrap round to a huge helper count.
    if (count == 0) return;
    chunk = std::max<std::size_t>(chunk, 1);
    // Rounded up: 40 items in chunks of 16 make 3 chunks, the last [32, 40), and 8 threads then
    // give only 2 helpers.
    const std::size_t chunks = (count + chunk - 1) / chunk;
    const std::size_t helpers =
        std::min<std::size_t>(chunks, static_cast<std::size_t>(std::max(threads, 1))) - 1;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        while (!failed.load()) {
            const std::size_t c = next.fetch_add(1);
            if (c >= chunks) return;
            try {
                work(c * chunk, std::min(count, (c + 1) * chunk));
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
                failed.store(true);
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(run);
    run();
    for (std::thread& t : pool) t.join();
    // Read only after the joins, when no thread can still write it.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace vandrolik
