#pragma once

#include "platform/data/dataset.h"

namespace velmark {

class AppContext;
class ColumnCatalog;
class ConnectionLifecycle;
class ItemQuery;
class ListSort;
class Navigation;
class TfrmFilter;

/// The filter of a list of items: the statements that become its WHERE clause, and the file that keeps them.
class ListFilter : public QObject
{
    Q_OBJECT

public:
    /// What the filters of all lists share.
    struct Sources
    {
        AppContext& context;
        ColumnCatalog& catalog;
        Navigation& navigation;
        ConnectionLifecycle& connection;
        const ItemQuery& query;
    };
    enum class Dialog { Show, Skip };

    /// `fileName` is a settings file's; empty stands for the item list's.
    ListFilter(const Sources& sources, DataSet& items, ListSort& sort, QString fileName, QWidget* window);

    const Sources& sources() const { return m_sources; }
    /// The path of the statement file.
    QString fileName() const;
    /// Asked before the dataset is closed; false abandons the change of filter.
    void setCloseQuery(std::function<bool()> query) { m_mayClose = std::move(query); }

    bool hasStatements() const { return !m_filterSql.isEmpty(); }
    /// The statement file holds the filter that is in force.
    bool isSaved() const { return hasStatements() && !m_saveFailed; }
    /// By statements, or by the state of the rows' changes.
    bool isFiltered() const;
    /// The WHERE clause in force: the statements' or else the edition's own. It may be empty.
    QString GetFilterSQL() const;
    /// Takes the other's statements, without opening the dataset.
    void adopt(const ListFilter& other) { m_filterSql = other.m_filterSql; }

    /// Applies the statement file, after the user has edited it if so asked. True when a filter is then in force.
    bool loadFilter(Dialog dialog);
    void RemoveFilter(bool unlinkFilterFile);
    void SetRecordStatusFilter(DataSet::StatusFilter status);
    /// Closes the dataset without asking, and opens it under the clause in force, sorted.
    void reopen();

signals:
    /// The user's statements came into force or left it.
    void whereChanged();
    /// Also follows a change of the status filter.
    void changed();

private:
    void addFields(TfrmFilter& dialog);
    void loadStatements(TfrmFilter& dialog);
    void addActiveFlag(TfrmFilter& dialog);
    bool apply(const QString& where);
    void setFilterSql(const QString& sql);

    Sources m_sources;
    DataSet& m_items;
    ListSort& m_sort;
    QString m_fileName;
    QWidget* m_window;
    std::function<bool()> m_mayClose = [] { return true; };
    QString m_filterSql;
    bool m_saveFailed = false;
};

} // namespace velmark
