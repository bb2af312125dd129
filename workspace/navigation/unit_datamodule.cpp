#include "workspace/navigation/unit_datamodule.h"

namespace velmark {

namespace {

// A configured query may give the table's columns the usual names.

QString idColumnOf(const DataSet& list, const TNavFieldRecord& record)
{
    return list.findField(record.SourceFieldID) ? record.SourceFieldID : "ID";
}

QString nameColumnOf(const DataSet& list, const TNavFieldRecord& record)
{
    return list.findField(record.SourceFieldName) ? record.SourceFieldName : "Name";
}

void sortByName(DataSet& list, const TNavFieldRecord& record)
{
    QString name = nameColumnOf(list, record);
    if (list.findField(name) && list.sort().isEmpty())
        list.setSort('[' + name.replace("]", "]]") + ']');
}

QHash<QString, QString> namesById(const DataSet& list, const TNavFieldRecord& record)
{
    const Field* id = list.findField(idColumnOf(list, record));
    const Field* name = list.findField(nameColumnOf(list, record));
    QHash<QString, QString> names;
    if (!id || !name)
        return names;
    for (const Record& row : list.records()) {
        const QString key = row.text(*id).trimmed();
        if (const QString text = row.text(*name); !key.isEmpty() && !text.isEmpty())
            names.insert(key, text);
    }
    return names;
}

} // namespace

TdmMain::TdmMain(Connection& connection)
    : qryDepartments(connection)
    , qryCategories(connection)
    , qryCategoryList(connection)
{
    m_hooks.push_back(qryDepartments.afterOpen.subscribe([this] {
        sortByName(qryDepartments, m_department);
        rebuildHashMaps();
    }));
    m_hooks.push_back(qryCategories.afterOpen.subscribe([this] { sortByName(qryCategories, m_category); }));
    m_hooks.push_back(qryCategoryList.afterOpen.subscribe([this] { rebuildHashMaps(); }));
}

void TdmMain::configure(const TNavFieldRecord& department, const TNavFieldRecord& category)
{
    close();
    m_department = department;
    m_category = category;
    rebuildHashMaps();
}

void TdmMain::close()
{
    for (DataSet* list : {&qryDepartments, &qryCategories, &qryCategoryList})
        list->close();
}

void TdmMain::requery()
{
    for (DataSet* list : {&qryDepartments, &qryCategories, &qryCategoryList}) {
        if (list->isOpen())
            list->requery();
    }
}

void TdmMain::rebuildHashMaps()
{
    m_departmentHashMap = namesById(qryDepartments, m_department);
    m_categoryHashMap = namesById(qryCategoryList, m_category);
    emit namesChanged();
}

QString TdmMain::idColumn(NavLevel level) const
{
    return level == NavLevel::Department ? idColumnOf(qryDepartments, m_department)
                                         : idColumnOf(qryCategories, m_category);
}

QString TdmMain::nameColumn(NavLevel level) const
{
    return level == NavLevel::Department ? nameColumnOf(qryDepartments, m_department)
                                         : nameColumnOf(qryCategories, m_category);
}

QString TdmMain::nameOf(NavLevel level, const QString& id) const
{
    return (level == NavLevel::Department ? m_departmentHashMap : m_categoryHashMap).value(id.trimmed());
}

} // namespace velmark
