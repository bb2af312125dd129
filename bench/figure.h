#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace velmark::bench {

/// A ratio of two things that were measured in the same run.
struct Ratio
{
    double value = 0;
    QString detail;
};

/// One line of the report. Defining a Figure at file scope adds it.
struct Figure
{
    Figure(QString name, std::function<Ratio()> measure);

    static std::vector<const Figure*>& all();

    QString name;
    std::function<Ratio()> measure;
};

/// The size of the large shop: 400,000, unless VELMARK_BENCH_ITEMS says otherwise.
int itemCount();
/// A count that is meant for the shop of 400,000 items, scaled to the one in use.
int scaled(int count);

double seconds(const std::function<void()>& work);

/// One side of a comparison: its name, and one round of it that returns the seconds that count.
struct Side
{
    QString name;
    std::function<double()> round;
};

/// The ratio of the medians. The sides take turns, so that a busy machine slows both alike.
Ratio compare(const Side& ours, const Side& reference, int rounds = 5);

/// A figure must not be taken of work that was not done.
void require(bool condition, const char* what);

} // namespace velmark::bench
