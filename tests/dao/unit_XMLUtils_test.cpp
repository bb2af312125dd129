#include "dao/unit_XMLUtils.h"

#include "platform/system/files.h"
#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

namespace velmark::test {

TEST(Xml, LoadsTextWhateverEncodingItDeclares)
{
    const QDomDocument document = LoadXmlDocument("\r\n <?xml version='1.0' encoding='windows-1252'?>"
                                                  "<!DOCTYPE a [<!ENTITY shop 'caf&#233;'>]>"
                                                  "<a>\n Жук &shop; <![CDATA[<x>]]> </a>\x1A");
    EXPECT_EQ(GetElementText(document.documentElement()), "Жук café <x>");
    for (const QString text : {"", " \n", "plain", "<a>", "<a></b>", "<a/><b/>"})
        EXPECT_TRUE(LoadXmlDocument(text).isNull()) << text;
}

TEST(Xml, ReadsNoOutsideFile)
{
    const Sandbox sandbox;
    files::write(sandbox.path("secret"), "secret");
    const QString text = "<!DOCTYPE a [<!ENTITY x SYSTEM 'file://" + sandbox.path("secret") + "'>]><a>&x;</a>";
    EXPECT_EQ(GetElementText(LoadXmlDocument(text).documentElement()), "");
}

TEST(Xml, RefusesBombs)
{
    QString nested = "<!DOCTYPE a [<!ENTITY e0 ''>";
    for (int level = 1; level < 30; ++level)
        nested += QString("<!ENTITY e%1 '%2'>").arg(level).arg(QString("&e%1;").arg(level - 1).repeated(10));
    nested += "]><a>&e29;</a>";

    const QString bombs[] = {
        nested,
        QString(nested).replace("&e", "&#38;e").replace("<a>&#38;", "<a>&"),
        "<!DOCTYPE a [<!ENTITY e '" + QString(4000, 'x') + "'>]><a>" + QString("&e;").repeated(100'000) + "</a>",
        QString("<a>").repeated(200'000) + QString("</a>").repeated(200'000),
    };
    for (const QString& bomb : bombs)
        EXPECT_TRUE(LoadXmlDocument(bomb).isNull()) << bomb.left(80);
}

TEST(Xml, AttributesFallBackOnlyWhereTheyShould)
{
    const QDomDocument document = LoadXmlDocument("<a empty='' off='FALSE' no='no' big='250' low='-3'/>");
    const QDomElement element = document.documentElement();
    EXPECT_EQ(GetAttrDef(element, "empty", "x"), "");
    EXPECT_EQ(GetAttrUpper({}, "empty", "x"), "X");

    EXPECT_FALSE(GetAttrBool(element, "off", true));
    EXPECT_FALSE(GetAttrBool(element, "empty", true));
    EXPECT_TRUE(GetAttrBool(element, "no", false));
    EXPECT_TRUE(GetAttrBool(element, "absent", true));

    EXPECT_EQ(GetAttrIntRange(element, "big", 7, 1, 100), 100);
    EXPECT_EQ(GetAttrIntRange(element, "low", 7), -3);
    EXPECT_EQ(GetAttrIntRange(element, "no", 7), 7);
    EXPECT_EQ(GetAttrIntRange(element, "no", 7, 10), 10);
}

TEST(Xml, TextReplacesOnlyTheFirstChild)
{
    const QDomDocument document = LoadXmlDocument("<a><b/><c/></a>");
    SetElementText(document.documentElement(), "1<2");
    SetElementText(document.documentElement().firstChildElement(), "x");
    EXPECT_EQ(document.toString(-1), "<a>1&lt;2<c>x</c></a>");
}

} // namespace velmark::test
