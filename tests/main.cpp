#include "tests/support/sandbox.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("VELMARK_TEST_ON_SCREEN"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt itself reads and writes the home folder, so even its start-up gets one of its own.
    const velmark::test::Sandbox startUp;
    const QApplication application(argc, argv);
    QApplication::setApplicationName("Velmark");
    return RUN_ALL_TESTS();
}
