#pragma once

#include <QString>

namespace velmark {

class AppContext;
class ItemQuery;
class Navigation;

/// The query of the items in one category, whose key both "CategoryID1" and "CategoryID2" take.
///
/// Its columns are "ItemLookupCode", "Description", "ID" and "isPrimary". `items` tells which tables hold them.
QString categoryItemsQuery(const AppContext& context, const Navigation& navigation, const ItemQuery& items);

} // namespace velmark
