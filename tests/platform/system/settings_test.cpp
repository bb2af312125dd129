#include "platform/system/settings_store.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

#include <sys/wait.h>
#include <unistd.h>

namespace velmark::test {

using Entries = SettingsStore::Entries;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

enum class Medium { Ini, Registry };

constexpr char userRegistryFile[] = "home/.config/velmark/current_user.json";

class Settings : public testing::TestWithParam<Medium>
{
protected:
    std::unique_ptr<SettingsStore> open() const
    {
        if (GetParam() == Medium::Ini)
            return std::make_unique<IniFile>(path);
        return std::make_unique<RegistryIniFile>(RegistryKey(RegistryRoot::CurrentUser, "Software\\Shop"));
    }

    /// Makes the file look as if it had not been touched for a long time, and returns that time.
    auto age() const
    {
        const auto past = std::filesystem::last_write_time(path.toStdString()) - std::chrono::hours(1);
        std::filesystem::last_write_time(path.toStdString(), past);
        return past;
    }

    Sandbox sandbox;
    QString path = sandbox.path(GetParam() == Medium::Ini ? "new folder/settings.ini" : userRegistryFile);
    std::unique_ptr<SettingsStore> store = open();
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, Settings, testing::Values(Medium::Ini, Medium::Registry),
                         [](const auto& given) { return given.param == Medium::Ini ? "Ini" : "Registry"; });

TEST_P(Settings, NamesIgnoreCaseAndEntriesKeepTheirOrder)
{
    store->writeEntries("View", {{"Zoom", "2"}, {"Alpha", ""}});
    store->writeBool("VIEW", "zoom", true);
    store->writeString("Other", "Width", "wide");
    EXPECT_EQ(store->entries("view"), Entries({{"Zoom", "1"}, {"Alpha", ""}}));
    EXPECT_EQ(store->readString("View", "alpha", "fallback"), "");
    EXPECT_EQ(store->readInteger("Other", "Width", 7), 7);

    store->replaceSection("View", {{"New", "n"}, {"Zoom", "3"}, {"Gone", "g"}});
    store->deleteKey("View", "GONE");
    store->eraseSection("other");
    store->eraseSection("");
    EXPECT_EQ(store->entries("View"), Entries({{"New", "n"}, {"Zoom", "3"}}));
    EXPECT_FALSE(store->sectionExists("Other"));
}

TEST_P(Settings, AnyTextComesBackFromTheFile)
{
    const QStringList texts = {"a\r\n[Evil]\r\nx=1", "a=b",      "[dbo].[Item]", "; remark",   " padded ",
                               "\"quoted\"",         "@\"%41\"", "Жук猫",        "C:/new%20x", "'a' or 'b'"};
    Entries entries = {{"Path", "C:\\new\\table"}};
    for (const QString& text : texts) {
        entries.append({text, text});
        store->writeString(text, "Key", text);
    }
    store->writeEntries("All", entries);

    const QString aside = sandbox.path("aside");
    ASSERT_TRUE(QFile::rename(path, aside));
    EXPECT_FALSE(store->sectionExists("All"));
    ASSERT_TRUE(QFile::rename(aside, path));

    EXPECT_EQ(store->entries("All"), entries);
    for (const QString& text : texts)
        EXPECT_EQ(store->entries(text), Entries({{"Key", text}}));
    EXPECT_FALSE(store->sectionExists("Evil"));
}

TEST_P(Settings, InstancesLoseNoneOfEachOthersWrites)
{
    store->writeString("Shared", "First", "x");
    age();
    ASSERT_EQ(store->keys("Shared").size(), 1);

    QList<pid_t> writers;
    for (int writer = 0; writer < 3; ++writer) {
        writers << fork();
        if (writers.last() != 0)
            continue;
        try {
            for (int i = 0; i < 10; ++i)
                store->writeInteger("Shared", QString("%1.%2").arg(writer).arg(i), i);
        } catch (const Error&) {
            _exit(1);
        }
        _exit(0);
    }
    for (const pid_t writer : writers) {
        int status = -1;
        waitpid(writer, &status, 0);
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(store->keys("Shared").size(), 31);
}

TEST_P(Settings, AWriteThatChangesNothingLeavesTheFileAlone)
{
    const Entries entries = {{"B", "1"}, {"A", "2"}};
    store->writeEntries("View", entries);
    const auto past = age();

    store->writeString("view", "a", "2");
    store->replaceSection("View", entries);
    store->deleteKey("Absent", "A");
    store->eraseSection("Absent");
    EXPECT_TRUE(std::filesystem::last_write_time(path.toStdString()) == past);
}

TEST_P(Settings, ADamagedFileReadsAsEmptyAndIsNeverOverwritten)
{
    store->writeString("View", "Zoom", "2");
    const QByteArray sound = files::read(path);
    const QByteArray damaged = sound.first(sound.size() / 2) + QByteArray(20, '\0');
    files::write(path, damaged);

    EXPECT_EQ(store->readString("View", "Zoom", "fallback"), "fallback");
    EXPECT_THAT([&] { store->writeString("View", "Zoom", "3"); },
                ThrowsMessage<Error>(HasSubstr(path.toStdString() + "\" is damaged")));
    EXPECT_EQ(files::read(path), damaged);

    files::write(path, sound);
    EXPECT_EQ(store->readString("View", "Zoom"), "2");
}

/// The registry's file always holds its root key, so only a missing one stands for a first run.
TEST_P(Settings, AnEmptyFileIsSoundOnlyAsAnIniFile)
{
    store->writeString("View", "Zoom", "2");
    files::write(path, "");
    EXPECT_EQ(store->readString("View", "Zoom", "fallback"), "fallback");
    if (GetParam() == Medium::Ini) {
        EXPECT_EQ(store->problem(), "");
        store->writeString("View", "Zoom", "3");
        EXPECT_EQ(store->readString("View", "Zoom"), "3");
    } else {
        EXPECT_THAT(store->problem().toStdString(), HasSubstr(path.toStdString() + "\" is damaged"));
        EXPECT_THAT([&] { store->writeString("View", "Zoom", "3"); }, ThrowsMessage<Error>(HasSubstr("is damaged")));
        EXPECT_EQ(files::read(path), "");
    }
}

TEST(IniFile, AWriteKeepsWhatWasWrittenByHand)
{
    const Sandbox sandbox;
    IniFile ini(sandbox.path("settings.ini"));
    files::write(ini.path(),
                 "; top\n[Old]\nx=1\n[Settings] ; main\n; Name=no\nName = \"caf\xE9 \"\nname=second\nCode=A\n");
    EXPECT_EQ(ini.entries("Settings"), Entries({{"Name", "café "}, {"Code", "A"}}));

    ini.writeEntries("settings", {{"CODE", "B"}, {"Path", "C:\\€"}});
    ini.eraseSection("Old");
    EXPECT_EQ(files::read(ini.path()), QByteArray("; top\r\n[Settings] ; main\r\n; Name=no\r\nName = \"caf\xE9 \"\r\n"
                                                  "name=second\r\nCode=B\r\nPath=C:\\\x80\r\n"));
}

TEST(Registry, ValuesKeepTheirTypeAndRootsTheirOwnFile)
{
    const Sandbox sandbox;
    const RegistryKey user(RegistryRoot::CurrentUser, "\\Software\\Shop\\");
    const RegistryKey machine(RegistryRoot::LocalMachine, "Software\\Shop");
    user.subKey("A\\B").change({{"Bytes", QByteArray("\0\xFF", 2)}, {"Number", -5}, {"Text", "5"}});
    EXPECT_FALSE(machine.exists());
    EXPECT_FALSE(QFile::permissions(sandbox.path(userRegistryFile)) & (QFile::ReadGroup | QFile::ReadOther));

    QDir().mkpath(sandbox.path("etc/velmark"));
    ASSERT_TRUE(QFile::copy(sandbox.path(userRegistryFile), sandbox.path("etc/velmark/local_machine.json")));
    const RegistryKey copy = machine.subKey("a\\b");
    EXPECT_EQ(copy.value("bytes"), QVariant(QByteArray("\0\xFF", 2)));
    EXPECT_EQ(copy.value("number"), QVariant(-5));
    EXPECT_EQ(copy.value("text").typeId(), QMetaType::QString);

    EXPECT_EQ(user.subKeyNames(), QStringList{"A"});
    user.subKey("a").remove();
    EXPECT_TRUE(user.exists());
    EXPECT_FALSE(user.subKey("A\\B").exists());
    EXPECT_TRUE(copy.exists());
}

} // namespace velmark::test
