#pragma once

#include <QStringList>

#include <ostream>
#include <vector>

namespace velmark::test {

/// A small imitation of a POS product's database. It has the items "A-1" Anvil and "B-2" Bolt, which the product puts
/// in Tools / Heavy and in Parts / Small.
struct Product
{
    /// Run before the plugin is chosen: the tables that the product itself brings.
    QString tables;
    /// Run once the plugin has made its own.
    QString rows;
    /// A column of the item table that is shown by default, and a query for its values, A-1's first.
    QString price;
    QString prices;
    bool hasCategories = true;
};

struct Site
{
    QString editionCode;
    /// Chooses the plugin, together with the product's tables.
    QString connectionString;
    Product product;
    /// Tells apart the sites of one edition.
    QString suffix;

    bool isSqlServer() const { return connectionString.contains("SQLOLEDB"); }
};

inline std::ostream& operator<<(std::ostream& stream, const Site& site)
{
    return stream << (site.editionCode + site.suffix).toStdString();
}

/// At least one for each edition, and one for each plugin that serves it, except on MySQL.
std::vector<Site> imitatedSites();

/// Just items, departments and categories, in SQL that MariaDB takes too.
Product plainProduct();

} // namespace velmark::test
