#include "platform/data/connection_string.h"

#include "tests/support/printing.h"

namespace velmark::test {

TEST(ConnectionString, ReadsValuesWhole)
{
    const ConnectionString text(R"(junk; Data Source = pos ;Driver={a;}}b};Source='it''s';)"
                                R"(Extended Properties="Database=shop;Source=inner";Open="never;closed)");
    EXPECT_EQ(text.value("data source"), "pos");
    EXPECT_EQ(text.value("Driver"), "a;}b");
    EXPECT_EQ(text.valueAtAnyDepth("Source"), "it's");
    EXPECT_EQ(text.value("Database"), "");
    EXPECT_EQ(text.valueAtAnyDepth("Database"), "shop");
    EXPECT_EQ(text.value("Open"), "never;closed");
}

TEST(ConnectionString, AQuotedValueCannotBreakOutAndIsMaskedWhole)
{
    EXPECT_EQ(ConnectionString::quoted("POS\\SQL Express"), "POS\\SQL Express");
    for (const QString value : {"a;Next=evil", "\"", "'a'", "{a}", "a\";b'", " a ", "Жук%1", ""}) {
        const QString text = "Password=" + ConnectionString::quoted(value) + ";Next=1";
        EXPECT_EQ(ConnectionString(text).pairs(), QList<ConnectionString::Pair>({{"Password", value}, {"Next", "1"}}));
        EXPECT_EQ(ConnectionString::masked(text), "Password=**********;Next=1");
    }
}

TEST(ConnectionString, MasksEveryPassword)
{
    const std::pair<QString, QString> cases[] = {
        {"DSN=pos;UID=sa", "DSN=pos;UID=sa"},
        {"UID=sa;password=x", "UID=sa;password=#"},
        {"Password=x;A=1;pwd = {x;}}x};B=2;Database Password='x;x'", "Password=#A=1;pwd =#B=2;Database Password=#"},
        {R"(Extended Properties="DSN=d;PWD=""x;x"";UID=u";A=1)", R"(Extended Properties="DSN=d;PWD=#UID=u";A=1)"},
        {R"(Extended Properties="PWD=x";A=1)", R"(Extended Properties="PWD=#";A=1)"},
        {R"(Extended Properties="PWD="x;x";A=1)", R"(Extended Properties="PWD=#A=1)"},
        {R"(Extended Properties="PWD=""x;x"?";A=1)", R"(Extended Properties="PWD=#A=1)"},
        {R"(A=pwd=";Password="x;x";B=1)", "A=pwd=#B=1"},
        {"PWD\u00A0=x", "PWD\u00A0=#"},
        {"PWD={x;never closed", "PWD=#"},
        {"Login failed for 'DSN=d;PWD=x;UID=u'.", "Login failed for 'DSN=d;PWD=#UID=u'."},
    };
    for (auto [text, expected] : cases) {
        expected.replace("#", "**********;");
        EXPECT_EQ(ConnectionString::masked(text), expected);
        EXPECT_EQ(ConnectionString::masked(expected), expected);
    }
}

TEST(ConnectionString, UnmaskingRestoresOnlyThePasswordsLeftAlone)
{
    const QString original = R"(Password='a;b';Host=old;Extended Properties="PWD=""c;d"";UID=u")";
    const QString shown = ConnectionString::masked(original);
    EXPECT_EQ(ConnectionString::unmasked(QString(shown).replace("old", "new"), original),
              QString(original).replace("old", "new"));
    EXPECT_EQ(ConnectionString::unmasked(QString(shown).replace("Password=**********", "Password=z"), original),
              QString(original).replace("'a;b'", "z"));

    const QString strayQuote = R"(Extended Properties="PWD="c;d";Host=)";
    EXPECT_EQ(ConnectionString::unmasked(ConnectionString::masked(strayQuote) + "new", strayQuote), strayQuote + "new");
}

} // namespace velmark::test
