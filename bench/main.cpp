// velmark-bench [NAME...] prints a line "NAME RATIO detail" for each figure, or for those named.

#include "bench/figure.h"
#include "tests/support/sandbox.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>

using namespace velmark;

int main(int argc, char** argv)
{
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
    if (names.isEmpty())
        std::ranges::transform(figures, std::back_inserter(names), &bench::Figure::name);

    if (names.size() > 1) {
        // Each in a process of its own: memory that one figure has touched and freed would come cheap to the next.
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
        std::printf("%-8s %6.2f  %s\n", qUtf8Printable(name), ratio.value, qUtf8Printable(ratio.detail));
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return EXIT_FAILURE;
    }
}
