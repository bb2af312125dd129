#include "workspace/import/workbook/workbook.h"

#include "platform/system/error.h"
#include "tests/support/file_locks.h"
#include "tests/support/printing.h"
#include "tests/support/test_database.h"

namespace velmark::test {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(ImportFile, IsNeverTheOpenDatabase)
{
    TestDatabase shop(Engine::Sqlite);
    shop.execute("PRAGMA journal_mode = WAL");
    shop.execute("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT)");
    const QStringList locked{shop.filePath(), shop.filePath() + "-shm"};
    const QStringList locks = heldLocks(locked);
    ASSERT_FALSE(locks.isEmpty());

    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_THAT([&] { workbook::readFile(shop.filePath() + suffix); },
                    ThrowsMessage<Error>(HasSubstr("It belongs to the open database.")));
    }
    EXPECT_EQ(heldLocks(locked), locks);
}

} // namespace velmark::test
