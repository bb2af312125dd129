#pragma once

#include <QColor>
#include <QDateTime>
#include <QStringList>

#include <functional>

/// The values that pass between the database facade, its plugins and their callers.
namespace velmark {

using TBriskLogFunction = std::function<void(const QString& message, const QColor& colour)>;
using TBriskSyncDAOFuncExists = std::function<bool(const QString& tableName)>;
/// The column types for new attributes: yes/no, text, integer, date-time, decimal.
using TBriskDAOAttributeTypes = QStringList;

enum class TBriskSelectQueryType { sqlSelectImages };

/// An order as the web store sends it.
struct TBrisklaneWebOrder
{
    QString Number;
    int RemoteID = 0;
    /// The order's row in the table Exchange.
    int ExchangeID = 0;
    QDateTime Date;
    QDateTime UTCDate;
    /// The order as XML.
    QString Data;
    bool SendThankYouEmail = false;
};

/// What the order window lists of an order, taken from its XML.
struct TBrisklaneWebOrderDetails
{
    int ExchangeID = 0;
    QString ReferenceNumber;
    QString CustomerFullName;
    QString Domain;
    QString ShippingMethodName;
    QString CompanyName;
    QString MarketPlaceOrderNumber;
    QString ShipState;
};

} // namespace velmark
