#pragma once

#include "workspace/edition/app_config.h"

#include <QHash>

namespace velmark {

/// The departments and categories of the navigation in use, and their names by ID.
class TdmMain : public QObject
{
    Q_OBJECT

public:
    explicit TdmMain(Connection& connection);

    /// Closes the lists; opened again, they are sorted and mapped by the columns that these records name.
    void configure(const TNavFieldRecord& department, const TNavFieldRecord& category);
    void close();
    /// Reads the open lists again.
    void requery();
    void rebuildHashMaps();

    /// qryDepartments or qryCategories, and what it calls its two columns while it is open.
    DataSet& of(NavLevel level) { return level == NavLevel::Department ? qryDepartments : qryCategories; }
    QString idColumn(NavLevel level) const;
    QString nameColumn(NavLevel level) const;

    /// Empty for an unknown ID.
    QString nameOf(NavLevel level, const QString& id) const;

    DataSet qryDepartments;
    /// The categories of one department.
    DataSet qryCategories;
    /// Every category.
    DataSet qryCategoryList;

signals:
    void namesChanged();

private:
    TNavFieldRecord m_department;
    TNavFieldRecord m_category;
    QHash<QString, QString> m_departmentHashMap;
    QHash<QString, QString> m_categoryHashMap;
    std::vector<Subscription> m_hooks;
};

} // namespace velmark
