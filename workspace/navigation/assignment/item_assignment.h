#pragma once

#include "workspace/items/item_query.h"
#include "workspace/navigation/assignment/product_navigation.h"

namespace velmark {

class Navigation;

/// A list of items, the items of one category, and the moving of items into and out of that category.
///
/// Each change is written at once and as a whole: when it throws, nothing was written.
class ItemAssignment
{
public:
    enum class Rows { Current, All };

    ItemAssignment(AppContext& context, Navigation& navigation);

    /// The items to choose from. Its owner opens it, with sourceQuery().
    DataSet& source() { return m_source; }
    const ItemQuery& sourceQuery() const { return m_sourceQuery; }
    /// Closes both lists, and takes from the item list's columns the few that are needed here.
    void configure(const ItemQuery& itemList);

    /// The items in the category; closed while none is chosen.
    DataSet& target() { return m_target; }
    void LoadTargetPane(const NavPlace& place);
    bool currentIsPrimary() const;
    /// Moves the target to the source's current item, when it lists that.
    void locateSourceItem();

    /// Assigns source items that the target does not list. Gives the number that had to be left out, because someone
    /// else has changed them since they were read. A failure may leave the source closed.
    int AddItemsToCategory(Rows rows);
    /// Ends the supplementary associations among the target's rows, and gives their number.
    int RemoveItemsFromCategory(Rows rows);

private:
    QString itemKey() const;
    QVariantList placeItemsWithoutCategory(Rows rows);
    ProductNavigation associations() const;

    AppContext& m_context;
    Navigation& m_navigation;
    ItemQuery m_sourceQuery;
    DataSet m_source;
    DataSet m_target;
    NavPlace m_place;
};

} // namespace velmark
