#include "platform/system/parallel.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace velmark {

void inParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> failures(count);
    const auto guarded = [&](std::size_t index) {
        try {
            work(index);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(count);
        for (std::size_t index = 1; index < count; ++index)
            threads.emplace_back(guarded, index);
        guarded(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

std::size_t partsFor(std::size_t count, std::size_t itemsPerPart, std::size_t mostParts)
{
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(count / itemsPerPart, 1, std::min(cores, mostParts));
}

} // namespace velmark
