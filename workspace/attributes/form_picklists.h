#pragma once

#include <QDialog>

class QComboBox;

namespace velmark {

class CheckList;
class PickLists;

/// Edits the pick lists of some columns, one at a time.
class TfrmPickLists : public QDialog
{
    Q_OBJECT

public:
    /// There must be at least one field.
    TfrmPickLists(PickLists& lists, const QStringList& fieldNames, QWidget* parent);

private:
    void cmbFieldsChange();
    void LoadPickList();
    void AddPickListEntry();
    void deleteChecked();
    bool PromptToSave();
    void SavePickList();

    PickLists& m_lists;
    QComboBox* m_fields;
    CheckList* m_entries;
    QString m_currentField;
    bool m_changesMade = false;
};

} // namespace velmark
