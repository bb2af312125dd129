#include "workspace/filter/filter_fields.h"

#include "dao/unit_sync_dao_base.h"

#include <optional>

namespace velmark {

using enum TRMSFieldType;

namespace {

struct ItemField
{
    const char* displayName;
    const char* column;
    TRMSFieldType type;
};

constexpr ItemField itemFields[] = {
    {"Bin Location", "BinLocation", RMSftString},
    {"Cost", "Cost", RMSftFloat},
    {"Description", "Description", RMSftString},
    {"Ext'd Description", "ExtendedDescription", RMSftString},
    {"Hi Bound", "PriceUpperBound", RMSftFloat},
    {"Item Lookup Code", "ItemLookupCode", RMSftString},
    {"Item Notes", "ItemNotes", RMSftString},
    {"Last Sold", "LastSold", RMSftDate},
    {"Lo Bound", "PriceLowerBound", RMSftFloat},
    {"Picture Name", "PictureName", RMSftString},
    {"Price", "Price", RMSftFloat},
    {"Price A", "PriceA", RMSftFloat},
    {"Price B", "PriceB", RMSftFloat},
    {"Price C", "PriceC", RMSftFloat},
    {"Qty", "Quantity", RMSftFloat},
    {"Qty Comm.", "QuantityCommitted", RMSftInteger},
    {"Reorder Pt.", "ReorderPoint", RMSftInteger},
    {"Restock Level", "RestockLevel", RMSftInteger},
    {"Sale Ends", "SaleEndDate", RMSftDate},
    {"Sale Price", "SalePrice", RMSftFloat},
    {"Sale Starts", "SaleStartDate", RMSftDate},
    {"Sub Description 1", "SubDescription1", RMSftString},
    {"Sub Description 2", "SubDescription2", RMSftString},
    {"Sub Description 3", "SubDescription3", RMSftString},
    {"Web Item", "WebItem", RMSftBoolean},
    {"Date Created", "DateCreated", RMSftDate},
    {"Last Updated", "LastUpdated", RMSftDate},
    {"Weight", "Weight", RMSftInteger},
    {"Inactive", "Inactive", RMSftBoolean},
};

std::optional<TRMSField> filterableField(const QString& name, const QString& table, int xType,
                                         const FilterContext& context)
{
    if (name.endsWith("ID", Qt::CaseInsensitive)) {
        if (context.lookupQuery(name).isEmpty())
            return std::nullopt;
        return TRMSField{name, context.FieldNameToCaption(name, lookupCaption(name)), table, RMSftLookup};
    }
    if (names::same(name, "DBTIMESTAMP"))
        return std::nullopt;
    if (xType == 0) {
        context.DebugLog("Invalid Field type: " + name);
        return std::nullopt;
    }
    return BuildRMSField(name, table, xType, context.FieldNameToCaption);
}

} // namespace

QString FilterContext::lookupQuery(const QString& fieldName) const
{
    return FilterLookupProc ? FilterLookupProc(fieldName) : defaultFilterLookup(fieldName, FilterDAO);
}

QList<TRMSField> DefaultItemFields()
{
    QList<TRMSField> fields;
    for (const ItemField& field : itemFields)
        fields << TRMSField{field.column, field.displayName, "item", field.type};
    return fields;
}

QString defaultFilterLookup(const QString& fieldName, const TBriskSyncDAOBase& dao)
{
    if (fieldName == "CategoryID") {
        return "SELECT Category.ID as ID," + dao.concatenate({"Department.Name", "' - '", "Category.Name"})
               + " as Name FROM Category INNER JOIN Department ON DepartmentID=Department.ID"
                 " ORDER BY Department.Name, Category.Name";
    }
    if (fieldName == "DepartmentID")
        return "SELECT ID,Name FROM Department ORDER BY Name";
    if (fieldName == "SupplierID")
        return "SELECT ID, SupplierName as Name FROM Supplier ORDER BY SupplierName";
    return {};
}

QString lookupCaption(const QString& fieldName)
{
    QString caption = fieldName;
    if (caption.endsWith("_ID", Qt::CaseInsensitive))
        caption.chop(3);
    else if (caption.endsWith("ID", Qt::CaseInsensitive))
        caption.chop(2);

    if (names::same(caption, "DEPT"))
        return "Department";
    return names::same(caption, "CAT") ? "Category" : caption;
}

QList<TRMSField> filterableFields(const DataSet& listing, const QString& tableName, const QStringList& hiddenFields,
                                  const FilterContext& context)
{
    const Field* tableColumn = listing.findField("table_name");
    QList<TRMSField> fields;
    for (const Record& column : listing.records()) {
        const QString name = column.text("Name");
        if (hiddenFields.contains(name.toLower()))
            continue;
        const QString table = tableColumn ? column.text(*tableColumn) : tableName;
        std::optional<TRMSField> field = filterableField(name, table, column.value("xtype").toInt(), context);
        if (!field)
            continue;
        if (const QString configured = context.GetFieldTableFromXML(name); !configured.isEmpty())
            field->SourceTable = configured;
        fields << *field;
    }
    return fields;
}

} // namespace velmark
