// velmark-bench [--runs N] [NAME...] prints a line "NAME RATIO detail" for each figure, or for those named. With
// --runs, each figure is taken N times and its line gives the median ratio and the lowest and highest.

#include "bench/figure.h"
#include "platform/system/memory.h"
#include "tests/support/sandbox.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

using namespace velmark;

namespace {

/// Takes the figure in a process of its own: memory that one figure has touched and freed would come cheap to the
/// next. Gives the line that it printed, or nothing when it failed.
std::optional<QString> takeInProcess(const QString& name)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QApplication::applicationFilePath(), {name});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

/// The figure's median over the runs, the lowest and the highest, and the detail of the median run.
bool takeRuns(const QString& name, int runs)
{
    std::vector<std::pair<double, QString>> taken;
    for (int run = 0; run < runs; ++run) {
        const std::optional<QString> line = takeInProcess(name);
        if (!line)
            return false;
        static const QRegularExpression parts(R"(^\S+\s+(\S+)\s*(.*)$)");
        const QRegularExpressionMatch match = parts.match(*line);
        taken.emplace_back(match.captured(1).toDouble(), match.captured(2));
        std::fprintf(stderr, "%s run %d: %s\n", qUtf8Printable(name), run + 1, qUtf8Printable(*line));
    }
    std::ranges::sort(taken, {}, &std::pair<double, QString>::first);
    const auto& [median, detail] = taken[taken.size() / 2];
    std::printf("%-16s %6.2f  (%.2f to %.2f over %d runs)  %s\n", qUtf8Printable(name), median, taken.front().first,
                taken.back().first, runs, qUtf8Printable(detail));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    keepLargeBlocksAtHand();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const test::Sandbox startUp;
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Velmark");
    // The offscreen platform warns of each window hint that it ignores.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    });

    const std::vector<const bench::Figure*>& figures = bench::Figure::all();
    QStringList names = QApplication::arguments().mid(1);
    int runs = 0;
    if (const qsizetype option = names.indexOf("--runs"); option >= 0) {
        runs = names.value(option + 1).toInt();
        names.remove(option, 2);
        if (runs < 1) {
            std::fprintf(stderr, "--runs takes a number of runs\n");
            return EXIT_FAILURE;
        }
    }
    if (names.isEmpty())
        std::ranges::transform(figures, std::back_inserter(names), &bench::Figure::name);

    if (runs > 0) {
        const auto succeeds = [runs](const QString& name) { return takeRuns(name, runs); };
        return std::ranges::all_of(names, succeeds) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (names.size() > 1) {
        const auto succeeds = [](const QString& name) {
            return QProcess::execute(QApplication::applicationFilePath(), {name}) == EXIT_SUCCESS;
        };
        return std::ranges::all_of(names, succeeds) ? EXIT_SUCCESS : EXIT_FAILURE;
    }

    try {
        const QString name = names.first();
        const auto figure = std::ranges::find(figures, name, &bench::Figure::name);
        bench::require(figure != figures.end(), qUtf8Printable("there is a figure named " + name));
        const bench::Ratio ratio = (*figure)->measure();
        std::printf("%-16s %6.2f  %s\n", qUtf8Printable(name), ratio.value, qUtf8Printable(ratio.detail));
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return EXIT_FAILURE;
    }
}
