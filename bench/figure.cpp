#include "bench/figure.h"

#include "platform/system/error.h"

#include <algorithm>
#include <chrono>

namespace velmark::bench {

namespace {

constexpr int usualItemCount = 400'000;

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

Figure::Figure(QString name, std::function<Ratio()> measure)
    : name(std::move(name))
    , measure(std::move(measure))
{
    all().push_back(this);
}

std::vector<const Figure*>& Figure::all()
{
    static std::vector<const Figure*> figures;
    return figures;
}

int itemCount()
{
    const int wanted = qEnvironmentVariableIntValue("VELMARK_BENCH_ITEMS");
    return wanted > 0 ? wanted : usualItemCount;
}

int scaled(int count)
{
    return std::max(2, int(qint64(count) * itemCount() / usualItemCount));
}

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Ratio compare(const Side& ours, const Side& reference, int rounds)
{
    std::vector<double> ourTimes;
    std::vector<double> referenceTimes;
    for (int round = 0; round < rounds; ++round) {
        ourTimes.push_back(ours.round());
        referenceTimes.push_back(reference.round());
    }
    const auto describe = [](const Side& side, double time) {
        return QString("%1 %2 ms").arg(side.name, QString::number(time * 1000, 'f', 1));
    };
    return {median(ourTimes) / median(referenceTimes),
            describe(ours, median(ourTimes)) + ", " + describe(reference, median(referenceTimes))};
}

void require(bool condition, const char* what)
{
    if (!condition)
        throw Error(QString("It is not so that ") + what);
}

} // namespace velmark::bench
