#include "platform/data/connection_string.h"
#include "platform/data/odbc/odbc_translation.h"
#include "tests/fuzz/fuzzer.h"

using namespace velmark;
using namespace velmark::test;

namespace {

/// The values that a driver would take for passwords.
QStringList passwordsIn(const QString& text)
{
    QStringList passwords;
    const ConnectionString parsed(text);
    for (const auto& [key, value] : parsed.pairs()) {
        const QString name = key.toLower();
        if (name == "password" || name == "pwd")
            passwords << value;
        else if (name == "extended properties")
            passwords << passwordsIn(value);
    }
    return passwords;
}

void checkQuoting(const QString& value)
{
    const QString text = "Password=" + ConnectionString::quoted(value) + ";Next=1";
    require(ConnectionString(text).pairs() == QList<ConnectionString::Pair>{{"Password", value}, {"Next", "1"}},
            "a quoted value reads back");
    require(ConnectionString::masked(text) == "Password=**********;Next=1", "a quoted password is masked whole");
}

/// Follows one character, the first "#", through the masking.
void checkMasking(QString text)
{
    constexpr QChar tracer(0xE000);
    const qsizetype at = text.indexOf('#');
    if (at < 0 || text.contains(tracer))
        return;
    text[at] = tracer;
    if (passwordsIn(text).join(QString()).contains(tracer))
        require(!ConnectionString::masked(text).contains(tracer), "no part of a password shows");
}

void checkUnmasking(const QString& value)
{
    const QString pair = "PWD=" + ConnectionString::quoted(value);
    const QString text = pair + ";Extended Properties=" + ConnectionString::quoted(pair);
    const QString edited = ConnectionString::unmasked("Added=1;" + ConnectionString::masked(text), text);
    require(passwordsIn(edited) == QStringList{value, value}, "an edit elsewhere keeps the passwords");
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(bytesOf(data, size));
    ConnectionString(text).valueAtAnyDepth("Database");
    unlessRefused([&] { return odbc::translate(text, {"FreeTDS", "MariaDB Unicode"}); });
    checkQuoting(text);
    checkMasking(text);
    checkUnmasking(text);
    return 0;
}
