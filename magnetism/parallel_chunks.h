// Independent work spread over threads.
#pragma once

#include <cstddef>
#include <functional>

namespace vandrolik {

// Runs work(begin, end) for the chunks [0, chunk), [chunk, 2 chunk), ... of
// [0, count) on up to threads threads (the calling thread among them), each
// chunk once, taken in order by whichever thread is free.  work must write
// only results of its own chunk, so that what comes out does not depend on
// the number of threads or on which thread ran a chunk.  An exception from
// work stops the handing out of chunks and is rethrown here (the first one,
// when several threads throw).
void forEachChunk(std::size_t count, std::size_t chunk, int threads,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace vandrolik
