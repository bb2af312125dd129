#pragma once

#include "platform/data/connection.h"

namespace velmark {

/// A category, and the department that it is in.
struct NavPlace
{
    QVariant department;
    QVariant category;
};

/// The table of a navigation's supplementary associations.
///
/// An association is a category row and a department row; one department row serves all of an item's categories in
/// that department. Each operation is one transaction, and reads the table once however many items it is given.
class ProductNavigation
{
public:
    ProductNavigation(Connection& connection, QString table);

    /// Rows that exist are left as they are.
    void add(const QVariantList& items, const NavPlace& place);
    /// Gives the number of items that were in the category and are no longer.
    int remove(const QVariantList& items, const NavPlace& place);

private:
    struct Row
    {
        QString id;
        QString item;
        bool isDepartment = false;
        QString navId;
    };

    std::vector<Row> rowsAround(const NavPlace& place) const;
    std::unique_ptr<Statement> prepare(const QString& sql) const;

    Connection& m_connection;
    QString m_table;
};

} // namespace velmark
