#pragma once

#include <cstddef>
#include <functional>

namespace velmark {

/// Runs work(0) to work(count - 1), each on a thread of its own but the first, which runs on the caller's, and returns
/// when all have ended. The first failure in the order of the parts is thrown again.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& work);

/// How many parts of `count` items, each of at least `itemsPerPart`, the machine's cores take at once; at least one.
std::size_t partsFor(std::size_t count, std::size_t itemsPerPart, std::size_t mostParts);

} // namespace velmark
