#pragma once

#include "platform/data/dataset.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>

namespace velmark {

/// A memo on one field of a dataset's current row.
///
/// Each keystroke goes into the row at once, so a text can only ever land in the row that it was typed for.
class DataMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DataMemo(QWidget* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);
    const QString& dataField() const { return m_dataField; }
    void setDataField(const QString& name);

    /// The text as it is stored, with CR LF between its lines.
    QString storedText() const;
    /// Makes the text the current row's at once and posts it, also under a DataSet::ControlsLock. Throws on failure.
    virtual void storeText(const QString& text);

protected:
    /// Shows the current row's text; called after every change of the dataset that the memo did not make.
    virtual void LoadMemo();
    /// Stores the memo's text; called after every change by the user.
    virtual void UpdateData();

    /// Replaces the text without storing it.
    void showText(const QString& text);
    static QString withStoredLineBreaks(QString text);

private:
    Field* field() const;
    void reload();
    void store();

    QPointer<DataSet> m_dataSet;
    QString m_dataField;
    bool m_syncing = false;
};

/// A drop-down list of a dataset's rows that shows one field and answers with another, the key.
class LookupCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupCombo(QWidget* parent = nullptr);

    /// Lists the rows of `rows` (null for none) and follows them when they change. Nothing is chosen at first.
    void setListSource(DataSet* rows, const QString& keyField, const QString& listField);
    /// The chosen row's key; invalid when none is chosen.
    QVariant keyValue() const { return currentData(); }
    /// Chooses the row with this key, or none when there is no such row.
    void setKeyValue(const QVariant& key);
    void setDropDownWidth(int width);

private:
    void refill();

    QPointer<DataSet> m_rows;
    QString m_keyField;
    QString m_listField;
};

} // namespace velmark
