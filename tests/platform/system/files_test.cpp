#include "platform/system/files.h"

#include "platform/system/code_page.h"
#include "platform/system/error.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

#include <QScopeGuard>

#include <QDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace velmark::test {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

TEST(CodePage, IsWindows1252AndKeepsEveryByte)
{
    EXPECT_EQ(ansi::encode("€é™ŸЖ😀"), QByteArray("\x80\xE9\x99\x9F??"));
    EXPECT_FALSE(ansi::canEncode("Ж"));

    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(ansi::encode(ansi::decode(all)), all);
}

TEST(Files, LinesAreAnsiUnlessThatWouldLoseText)
{
    const Sandbox sandbox;
    const QString path = sandbox.path("list");
    files::writeLines(path, {"café", "", "x"});
    EXPECT_EQ(files::read(path), QByteArray("caf\xE9\r\n\r\nx\r\n"));

    for (const QStringList& lines : {QStringList{"Жук", "猫"}, {"ÿþ looks like a mark"}, {""}, {}}) {
        files::writeLines(path, lines);
        EXPECT_EQ(files::readLines(path), lines);
    }

    files::write(path, QByteArray("\xFF\xFE\x16\x04\n\0b\0", 8));
    EXPECT_EQ(files::readLines(path), QStringList({"Ж", "b"}));
}

TEST(Files, FailuresNameTheFile)
{
    const Sandbox sandbox;
    EXPECT_THAT([&] { files::read(sandbox.path("absent")); }, ThrowsMessage<Error>(HasSubstr("absent")));
    EXPECT_THAT([&] { files::write(sandbox.path("no/folder"), "x"); }, ThrowsMessage<Error>(HasSubstr("no/folder")));
}

/// Runs `work` while no file may grow beyond ten bytes, which fails writes as a full disk does.
template <typename Work>
void withoutRoom(Work work)
{
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, handler);
    });
    const rlimit tight{10, usual.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
    work();
}

TEST(Files, AWriteThatRunsOutOfRoomKeepsTheOldContent)
{
    const Sandbox sandbox;
    const QString path = sandbox.path("file");
    files::write(path, "old");
    withoutRoom([&] { EXPECT_THROW(files::write(path, QByteArray(100, 'n')), Error); });
    EXPECT_EQ(files::read(path), QByteArray("old"));
}

TEST(Files, ALockThatCannotBeMadeSaysWhy)
{
    const Sandbox sandbox;
    const QString path = sandbox.path("settings/current_user.json");
    withoutRoom([&] {
        EXPECT_THAT([&] { files::Lock lock(path); },
                    ThrowsMessage<Error>(AllOf(HasSubstr("current_user.json"), HasSubstr(strerror(EFBIG)),
                                               Not(HasSubstr("folder cannot be written")))));
    });
    EXPECT_EQ(QDir(sandbox.path("settings")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    QFile(sandbox.path("file")).open(QIODevice::WriteOnly);
    EXPECT_THAT([&] { files::Lock lock(sandbox.path("file/current_user.json")); },
                ThrowsMessage<Error>(HasSubstr(strerror(ENOTDIR))));
}

TEST(Files, AReservedFileIsNeitherReadNorWrittenByAnyOfItsNames)
{
    const Sandbox sandbox;
    QDir().mkdir(sandbox.path("shop"));
    const QString database = sandbox.path("shop/shop.sqlite");
    files::write(database, "data");
    files::write(database + "-wal", "log");
    ASSERT_EQ(link(QFile::encodeName(database).constData(), QFile::encodeName(sandbox.path("hard")).constData()), 0);
    QFile::link(database, sandbox.path("link"));
    QFile::link(sandbox.path("shop"), sandbox.path("folder"));
    QFile::link(database + "-journal", sandbox.path("dangling"));

    using enum files::Reserved;
    const std::pair<const char*, files::Reserved> names[] = {
        {"shop/shop.sqlite", File},
        {"shop/../shop/./shop.sqlite", File},
        {"folder/shop.sqlite", File},
        {"hard", File},
        {"link", File},
        {"shop/shop.sqlite-wal", Companion},
        {"shop/shop.sqlite-journal", Companion},
        {"dangling", Companion},
        {"shop/shop.sqlite-shm", No},
        {"shop/shop.sqlite.bak", No},
        {"shop/Shop.sqlite", No},
    };
    {
        const files::Reservation reservation(database, {"-wal", "-journal"}, "the open database");
        for (const auto& [name, reserved] : names) {
            SCOPED_TRACE(name);
            const QString path = sandbox.path(name);
            EXPECT_EQ(files::reservation(path), reserved);
            if (reserved == No)
                continue;
            const auto refusal =
                ThrowsMessage<Error>(AllOf(HasSubstr(name), HasSubstr("It belongs to the open database.")));
            EXPECT_THAT([&] { files::read(path); }, refusal);
            EXPECT_THAT([&] { files::write(path, "picture"); }, refusal);
        }
    }
    EXPECT_EQ(files::read(database), QByteArray("data"));
    EXPECT_EQ(files::read(sandbox.path("folder/shop.sqlite-wal")), QByteArray("log"));
    EXPECT_FALSE(QFile::exists(database + "-journal"));
    EXPECT_EQ(files::reservation(database), files::Reserved::No);
}

} // namespace velmark::test
