#include "dao/plugins/web_order.h"

#include "tests/support/printing.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace velmark::test {
namespace {

/// "name|company|state|source|market-place number|shipping"
QString read(const QString& xml, AddressRule rule = AddressRule::LastOfEachType)
{
    const TBrisklaneWebOrderDetails details = readOrderDetails({.Data = xml}, rule, [](const QString&) {});
    return QStringList{details.CustomerFullName,       details.CompanyName,       details.ShipState, details.Domain,
                       details.MarketPlaceOrderNumber, details.ShippingMethodName}
        .join('|');
}

TEST(WebOrder, TheSourceIsTheAttributeElseAmazonElseTheDomain)
{
    EXPECT_EQ(read(R"(<Order source="eBay" amazonorderid="123" domain="shop"/>)"), "|||eBay|123|");
    EXPECT_EQ(read(R"(<Order amazonorderid="123" domain="shop"/>)"), "|||Amazon|123|");
    EXPECT_EQ(read(R"(<Order domain="shop"><Shipping>Post</Shipping></Order>)"), "|||shop||Post");
}

TEST(WebOrder, EachRulePicksItsOwnAddress)
{
    const QString xml = R"(<Order>
        <AddressInfo><Name><Full>Untyped</Full></Name></AddressInfo>
        <AddressInfo type="BILL"><Company>A</Company><Name><Full>Ann</Full></Name></AddressInfo>
        <AddressInfo type="bill"><Company>B</Company></AddressInfo>
        <AddressInfo type="ship"><State>Ohio</State><Name><Full>Sue</Full></Name></AddressInfo>
        <AddressInfo type="bill"><Company>C</Company><Name><Full>Cy</Full></Name></AddressInfo>
        <AddressInfo type="bill"><Company>D</Company><Name><Full>Di</Full></Name></AddressInfo>
    </Order>)";
    EXPECT_EQ(read(xml, AddressRule::LastOfEachType), "Di|D|Ohio|||");
    EXPECT_EQ(read(xml, AddressRule::FirstNamedBill), "Cy|C||||");
}

TEST(WebOrder, HostileXmlLeavesTheDefaultsAndReadsNoFile)
{
    QString entities = R"(<!ENTITY e0 "ha">)";
    for (int level = 1; level <= 12; ++level)
        entities += QString(R"(<!ENTITY e%1 "%2">)").arg(level).arg(QString("&e%1;").arg(level - 1).repeated(10));
    const QString cases[] = {
        "",
        "<Order><Shipping>Post</Order>",
        "<Invoice/>",
        "<!DOCTYPE Order [" + entities + "]><Order><Shipping>&e12;</Shipping></Order>",
        "<Order>" + QString("<a>").repeated(200'000) + QString("</a>").repeated(200'000) + "</Order>",
    };
    for (const QString& xml : cases)
        EXPECT_EQ(read(xml), "|||||?") << xml.left(40).toStdString();

    const QString outside =
        R"(<!DOCTYPE Order [<!ENTITY e SYSTEM "file://%1">]><Order><Shipping>&e;</Shipping></Order>)";
    EXPECT_FALSE(read(outside.arg(sourcePath("README.md"))).contains("Velmark"));
}

} // namespace
} // namespace velmark::test
