#include "dao/unit_XMLUtils.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/switches.h"
#include "tests/workspace/installation.h"
#include "workspace/tools/commands/command_panel.h"
#include "workspace/tools/commands/command_tokens.h"
#include "workspace/tools/commands/form_cmd_builder.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

namespace velmark::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

TEST(CommandTokens, AreResolvedFromTheDocument)
{
    const QDomDocument document = LoadXmlDocument(R"(<ROOT>
        <PROPERTIES>
          <PROPERTY NAME="STORE">7</PROPERTY>
          <PROPERTY NAME="CHOSEN"><LOOKUP>SELECT 1</LOOKUP><VALUE>9</VALUE></PROPERTY>
          <PROPERTY NAME="UNCHOSEN"><LOOKUP>SELECT 1</LOOKUP></PROPERTY>
          <PROPERTY NAME="NESTED">(%ZEV:Property/Store%)</PROPERTY>
          <PROPERTY NAME="SAME">%ZEV:Property/Same%</PROPERTY>
          <PROPERTY NAME="TWICE">%ZEV:Property/Twice% %ZEV:Property/Twice%</PROPERTY>
        </PROPERTIES>
        <TABLE NAME="ITEM"><DEFINITION><KEY><NAME>ID</NAME></KEY></DEFINITION></TABLE></ROOT>)");
    const auto expand = [&](const QString& text) { return ExpandCommandTokens(text, document.documentElement()); };
    const QString unclosed = "%ZEV:" + QString(96, 'x') + "% %ZEV:Property/Store%";
    const QString cases[][2] = {{" LIKE 'a%' AND %ZEV:property/store%=%ZEV:Property/Chosen% ", "LIKE 'a%' AND 7=9"},
                                {"%ZEV:Property/Nested%", "(7)"},
                                {"%ZEV:item/key/name%", "ID"},
                                {"%ZEV:Property/Unchosen%%ZEV:Property/None%%ZEV:Item/None/Name%%ZEV:None/Key%", ""},
                                {"%ZEV:" + QString(95, 'x') + '%', "__invalid_zev_token__"},
                                {unclosed, unclosed}};
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(expand(text), expanded);
    EXPECT_THROW(expand("%ZEV:Property/Same%"), Error);
    EXPECT_THROW(expand("%ZEV:Property/Twice%"), Error);
}

class CommandBuilder : public WindowTest
{
protected:
    CommandBuilder() { switches::setArguments({"-devel"}); }
    ~CommandBuilder() override { switches::setArguments({}); }

    void launchWith(const QString& commands)
    {
        const QString edition = R"(<EDITION CODE="REPRO" NAME="Retail Pro">)";
        editConfiguration(edition, edition + commands);
        launch();
    }

    void inBuilder(const std::function<void(QDialog&)>& drive)
    {
        user.expectDialog<TfrmCmdBuilder>(drive);
        choose("mnuCommandBuilder");
    }

    /// From the top.
    static QList<CommandPanel*> panels(QDialog& builder)
    {
        QApplication::processEvents();
        auto found = builder.findChildren<CommandPanel*>();
        std::ranges::sort(found, {}, &QWidget::y);
        return found;
    }

    static QPlainTextEdit& memo(QDialog& builder, int position)
    {
        return child<QPlainTextEdit>(*panels(builder).at(position), "memCommand");
    }

    static void fromMenu(QDialog& builder, int position, const QString& item)
    {
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {5, 5}, {});
        QApplication::sendEvent(memo(builder, position).viewport(), &rightClick);
        auto& menu = child<QMenu>(builder, "mnuCommand");
        ASSERT_TRUE(menu.isVisible());
        menu.close();
        trigger(menu, item);
    }

    static std::vector<std::string> statuses(QDialog& builder)
    {
        std::vector<std::string> texts;
        for (const CommandPanel* panel : panels(builder))
            texts.push_back(child<QLabel>(*panel, "lblStatus").text().toStdString());
        return texts;
    }

    /// Each as its text and its attributes.
    QStringList commands()
    {
        QStringList found;
        for (const QDomElement& command : ChildElements(context().edition.eleEdition(), "COMMAND")) {
            QString text = command.text();
            for (const QString name : {"TYPE", "IFEXISTS", "IFNOTEXISTS", "SUPPRESSERRORS", "SUPRESSERRORS"})
                text += command.hasAttribute(name) ? '|' + name + '=' + command.attribute(name) : QString();
            found << text;
        }
        return found;
    }

    const QString savedFile = folders::program() + "/VEL.xml";
};

TEST_F(CommandBuilder, EditedCommandsAreSavedAndRunAtTheNextStart)
{
    launchWith(R"(<COMMAND TYPE="UPDATE">SELECT ItemID, VEL_Theme FROM zevVEL WHERE 0</COMMAND>
                  <COMMAND SUPRESSERRORS="1" IFEXISTS="Item">one</COMMAND>
                  <COMMAND TYPE="post" IFNOTEXISTS="Log">two</COMMAND>
                  <COMMAND TYPE="DISABLED">three</COMMAND>)");
    const QString added = "UPDATE zevVEL\nSET VEL_Brand = 'Ω <&> ]]>' WHERE ItemID < 2";
    inBuilder([&](QDialog& builder) {
        EXPECT_FALSE(child(builder, "btnSave").isEnabled());
        child<QComboBox>(*panels(builder)[1], "cmbCondition").setCurrentIndex(0);
        user.expectMessage("Confirm Delete", "delete this command", QMessageBox::Yes);
        fromMenu(builder, 3, "mnuDeleteCommand");
        fromMenu(builder, 0, "mnuMoveUp");
        fromMenu(builder, 0, "mnuMoveToBottom");
        fromMenu(builder, 0, "mnuMoveDown");
        fromMenu(builder, 1, "mnuAddAfter");
        memo(builder, 2).setPlainText(added);
        click(builder, "btnSave");
    });
    quit();

    launch();
    EXPECT_THAT(commands(),
                ElementsAre("two|TYPE=POST|IFNOTEXISTS=Log", "one|TYPE=PRE|SUPPRESSERRORS=TRUE", added + "|TYPE=PRE",
                            "SELECT ItemID, VEL_Theme FROM zevVEL WHERE 0|TYPE=UPDATE"));
    EXPECT_EQ(stored("VEL_Brand").first(), "Ω <&> ]]>");
}

TEST_F(CommandBuilder, EachCommandSaysWhatCameOfIt)
{
    editConfiguration("<TITLES>", R"(<PROPERTIES><PROPERTY NAME="N">3</PROPERTY>
        <PROPERTY NAME="LOOP">x%ZEV:Property/Loop%</PROPERTY></PROPERTIES><TITLES>)");
    launchWith(R"(<COMMAND TYPE="POST" IFNOTEXISTS="Log">CREATE TABLE Log (Line text)</COMMAND>
                  <COMMAND TYPE="POST" IFEXISTS="Missing">DELETE FROM Item</COMMAND>
                  <COMMAND TYPE="DISABLED">DELETE FROM Item</COMMAND>
                  <COMMAND TYPE="POST">nonsense</COMMAND>
                  <COMMAND TYPE="POST" SUPPRESSERRORS="1" IFEXISTS=" ">nonsense</COMMAND>
                  <COMMAND TYPE="POST">%ZEV:Property/Loop%</COMMAND>
                  <COMMAND TYPE="POST" IFEXISTS="log">INSERT INTO Log SELECT ':a' FROM Item LIMIT %ZEV:Property/n%</COMMAND>)");
    inBuilder([](QDialog& builder) {
        click(builder, "btnExecuteAll");
        EXPECT_THAT(statuses(builder),
                    ElementsAre(StartsWith("All good!"), "Missing does NOT exist so command skipped",
                                "Command is disabled!", StartsWith("near \"nonsense\""),
                                StartsWith("Executed with error (but that's OK!?): near"), HasSubstr("without end"),
                                MatchesRegex(R"(All good! Query took [0-9]+\.[0-9]{2} seconds with 3 rows affected)")));
        EXPECT_TRUE(child<QLabel>(builder, "lblTotalTime").text().startsWith("Execution Time: "));
        QTest::mouseDClick(memo(builder, 0).viewport(), Qt::LeftButton);
        EXPECT_EQ(statuses(builder)[0], "Log does EXIST so command skipped");
    });
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Item").toInt(), 5);
    EXPECT_FALSE(QFile::exists(savedFile));
}

TEST_F(CommandBuilder, ClosingAsksAndAFailedSaveKeepsTheFile)
{
    launchWith({});
    const auto addAndClose = [this](const QString& sql, QMessageBox::StandardButton answer, const char* error = {}) {
        inBuilder([&](QDialog& builder) {
            click(builder, "btnAddCommand");
            child<QPlainTextEdit>(*panels(builder).last(), "memCommand").setPlainText(sql);
            user.expectMessage("Save Changes?", "unsaved", QMessageBox::Cancel);
            EXPECT_FALSE(builder.close());
            user.expectMessage("Save Changes?", "unsaved", answer);
            if (error)
                user.expectMessage({}, error);
            click(builder, "btnCancel");
        });
    };
    addAndClose("dropped", QMessageBox::No);
    EXPECT_FALSE(QFile::exists(savedFile));
    addAndClose("kept", QMessageBox::Yes);
    EXPECT_THAT(commands(), ElementsAre("kept|TYPE=PRE"));

    const QByteArray saved = files::read(savedFile);
    addAndClose("bell \a", QMessageBox::Yes, "VEL.xml was not written");
    EXPECT_EQ(files::read(savedFile), saved);
}

} // namespace
} // namespace velmark::test
