#include "platform/data/connection_string.h"
#include "platform/data/database_error.h"
#include "platform/system/files.h"
#include "tests/support/file_locks.h"
#include "tests/support/printing.h"
#include "tests/support/test_database.h"

#include <QFile>

namespace velmark::test {

using testing::HasSubstr;
using testing::ThrowsMessage;

/// Only the driver opens the files of an open SQLite database: anyone else would drop its locks on them.
TEST(DatabaseFiles, AreOpenedByTheDriverAlone)
{
    TestDatabase shop(Engine::Sqlite);
    shop.execute("PRAGMA journal_mode = WAL");
    shop.execute("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT)");
    shop.execute("INSERT INTO item VALUES (1, 'Anvil')");
    const QString database = shop.filePath();
    const QStringList locked{database, database + "-shm"};
    const QStringList locks = heldLocks(locked);
    ASSERT_FALSE(locks.isEmpty());

    for (const QString& path : {database, database + "-wal", database + "-shm"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THAT([&] { files::read(path); }, ThrowsMessage<Error>(HasSubstr("belongs to the open database")));
        EXPECT_THAT([&] { files::write(path, "picture"); }, ThrowsMessage<Error>(HasSubstr("open database")));
    }
    for (const QString& companion : {database + "-wal", database + "-shm"}) {
        Connection misled;
        misled.setConnectionString("Provider=SQLite;Data Source=" + ConnectionString::quoted(companion));
        EXPECT_THAT([&] { misled.open(); }, ThrowsMessage<DatabaseError>(HasSubstr("belongs to the open database")));
    }
    Connection till;
    till.setConnectionString(shop.connectionString());
    till.open();
    till.close();

    EXPECT_EQ(heldLocks(locked), locks);
    shop.execute("UPDATE item SET name = 'Bolt'");
    EXPECT_EQ(itemNamesReadElsewhere(database), QString("Bolt"));
    shop.connection().close();
    EXPECT_EQ(files::read(database).left(6), QByteArray("SQLite"));
}

} // namespace velmark::test
