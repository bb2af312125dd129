#include "dao/unit_debugger.h"

#include "platform/system/files.h"
#include "platform/system/registry.h"
#include "platform/system/switches.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"
#include "tests/support/scripted_prompter.h"

#include <QDir>
#include <QRegularExpression>

namespace velmark::test {

class DebugLog : public testing::Test
{
protected:
    static void setLevelInRegistry(const QVariant& level)
    {
        RegistryKey(RegistryRoot::LocalMachine, "Software\\Brisklane Limited\\Debug").setValue("App", level);
    }

    /// The lines, each with "> " in place of its time stamp.
    QStringList lines() const
    {
        return files::splitLines(files::read(path))
            .replaceInStrings(QRegularExpression(R"(^\[\d.+?:\d\d:.+?\] )"), "> ");
    }

    Sandbox sandbox;
    ScriptedPrompter user;
    QString path = sandbox.path("logs/debug.log");
};

TEST_F(DebugLog, AnIntegerInTheRegistryOverridesTheSwitchBothWays)
{
    const std::tuple<QStringList, QVariant, int> cases[] = {
        {{}, {}, 0}, {{"/DEBUG"}, {}, 199}, {{"-debug"}, 0, 0}, {{}, 5, 5}, {{}, "5", 0},
    };
    for (const auto& [arguments, registered, level] : cases) {
        switches::setArguments(arguments);
        setLevelInRegistry(registered);
        QFile::remove(path);
        TblAppDebugger log("App", path, true);
        EXPECT_TRUE(log.debug("at the level", level));
        EXPECT_FALSE(log.debug("above it", level + 1));
        EXPECT_EQ(QFile::exists(path), level > 0);
    }
}

TEST_F(DebugLog, WritesStampedLinesBetweenHeaderAndFooter)
{
    setLevelInRegistry(5);
    TblAppDebugger("App", path, true).debug("an earlier run");
    {
        TblAppDebugger log("App", path, true);
        log.debug("%1 and %2", {"100%2", "Жук"}, 5);
        log.debug("too fine", 6);
    }
    const QString rule = "> " + QString(70, '-');
    const QStringList run = {rule,
                             "> - App Debug Output BEGINNING ",
                             rule,
                             "> Debug mode is enabled at level 5",
                             "> [VERSIONINFO] OS: Windows, Version: 99.0 ",
                             "> 100%2 and Жук",
                             rule,
                             "> - Debug Output FINISHED ",
                             rule};
    EXPECT_EQ(lines(), run);

    TblAppDebugger("App", path, false).debug("appended");
    EXPECT_EQ(lines().size(), 2 * run.size());
}

TEST_F(DebugLog, RunsOnWhenTheFileIsUnusable)
{
    setLevelInRegistry(1);
    QDir().mkpath(path);
    EXPECT_TRUE(TblAppDebugger("App", path, true).debug("nowhere"));
    EXPECT_TRUE(TblAppDebugger("App", "/dev/full", true).debug("nowhere"));
    user.expectMessage("Debug File In Use?", "application will continue without logging.");
    EXPECT_TRUE(TblAppDebugger("App", path, false).debug("nowhere"));
}

} // namespace velmark::test
