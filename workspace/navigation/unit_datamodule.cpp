#include "workspace/navigation/unit_datamodule.h"

namespace velmark {

namespace {

const Field* fieldOr(const DataSet& list, const QString& name, const QString& fallback)
{
    const Field* field = list.findField(name);
    return field ? field : list.findField(fallback);
}

void sortByName(DataSet& list, const TNavFieldRecord& record)
{
    const Field* name = fieldOr(list, record.SourceFieldName, "Name");
    if (name && list.sort().isEmpty())
        list.setSort(name->name());
}

QHash<QString, QString> namesById(const DataSet& list, const TNavFieldRecord& record)
{
    const Field* id = fieldOr(list, record.SourceFieldID, "ID");
    const Field* name = fieldOr(list, record.SourceFieldName, "Name");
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
    connect(&qryDepartments, &DataSet::afterOpen, this, [this] {
        sortByName(qryDepartments, m_department);
        rebuildHashMaps();
    });
    connect(&qryCategories, &DataSet::afterOpen, this, [this] { sortByName(qryCategories, m_category); });
    connect(&qryCategoryList, &DataSet::afterOpen, this, &TdmMain::rebuildHashMaps);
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
    m_departmentNames = namesById(qryDepartments, m_department);
    m_categoryNames = namesById(qryCategoryList, m_category);
    emit namesChanged();
}

QString TdmMain::nameOf(NavLevel level, const QString& id) const
{
    return (level == NavLevel::Department ? m_departmentNames : m_categoryNames).value(id.trimmed());
}

} // namespace velmark
