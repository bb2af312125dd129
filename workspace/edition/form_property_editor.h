#pragma once

#include "workspace/edition/app_config.h"

#include <QDialog>

class QTableWidget;

namespace velmark {

/// Edits the configuration properties: each is typed, or chosen from its lookup list.
class TfrmPropertyEditor : public QDialog
{
    Q_OBJECT

public:
    TfrmPropertyEditor(const QList<ConfigurationProperty>& properties, Connection& connection, QWidget* parent);

    const QList<ConfigurationProperty>& properties() const { return m_properties; }
    void accept() override;

private:
    QWidget* createValueEditor(int row, Connection& connection);

    QList<ConfigurationProperty> m_properties;
    QTableWidget* m_table;
};

} // namespace velmark
