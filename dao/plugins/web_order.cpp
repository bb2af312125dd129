#include "dao/plugins/web_order.h"

#include "dao/unit_XMLUtils.h"

namespace velmark {
namespace {

using Trace = std::function<void(const QString&)>;

QString childText(const QDomElement& parent, const QString& name)
{
    return GetElementText(parent.firstChildElement(name));
}

QString getOrderSource(const QDomElement& order)
{
    if (order.hasAttribute("source"))
        return order.attribute("source");
    return order.hasAttribute("amazonorderid") ? "Amazon" : order.attribute("domain");
}

/// True when the address has a full name.
bool readBillingAddress(const QDomElement& address, TBrisklaneWebOrderDetails& details, const Trace& trace)
{
    details.CompanyName = childText(address, "Company");
    trace("ORDER PARSE: Company Name: " + details.CompanyName);
    const QDomElement fullName = address.firstChildElement("Name").firstChildElement("Full");
    if (fullName.isNull())
        return false;
    details.CustomerFullName = GetElementText(fullName);
    trace("ORDER PARSE: Full Name: " + details.CustomerFullName);
    return true;
}

void readAddresses(const QDomElement& order, AddressRule rule, TBrisklaneWebOrderDetails& details, const Trace& trace)
{
    for (const QDomElement& address : ChildElements(order, "AddressInfo")) {
        if (rule == AddressRule::FirstNamedBill) {
            if (GetAttrDef(address, "type") == "bill" && readBillingAddress(address, details, trace))
                return;
        } else if (const QString type = GetAttrUpper(address, "type"); type == "BILL") {
            readBillingAddress(address, details, trace);
        } else if (type == "SHIP") {
            details.ShipState = childText(address, "State");
        }
    }
}

} // namespace

TBrisklaneWebOrderDetails readOrderDetails(const TBrisklaneWebOrder& order, AddressRule rule, const Trace& trace)
{
    TBrisklaneWebOrderDetails details{
        .ExchangeID = order.ExchangeID, .ReferenceNumber = order.Number, .ShippingMethodName = "?"};
    const QDomDocument document = LoadXmlDocument(order.Data);
    const QDomElement element = document.firstChildElement("Order");
    if (element.isNull()) {
        trace("Failed to parse weborder: it is not well-formed XML with an Order element.");
        return details;
    }

    details.ShippingMethodName = childText(element, "Shipping");
    trace("ORDER PARSE: Shipping Method: " + details.ShippingMethodName);
    details.Domain = getOrderSource(element);
    trace("ORDER PARSE:Source Domain: " + details.Domain);
    details.MarketPlaceOrderNumber = GetAttrDef(element, "amazonorderid");
    trace("ORDER PARSE: Market Place Order#: " + details.MarketPlaceOrderNumber);
    readAddresses(element, rule, details, trace);
    return details;
}

Parameters orderDetailParameters(const TBrisklaneWebOrderDetails& details)
{
    return {
        {"orderid", details.ExchangeID},
        {"fullname", details.CustomerFullName},
        {"domain", details.Domain},
        {"shipping", details.ShippingMethodName.left(149)},
        {"companyname", details.CompanyName.left(100)},
        {"reference", details.ReferenceNumber.left(25)},
        {"marketplaceordernumber", details.MarketPlaceOrderNumber.left(150)},
        {"ordershipstate", details.ShipState.left(50)},
    };
}

} // namespace velmark
