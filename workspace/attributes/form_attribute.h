#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace velmark {

class AttributeTable;

/// Asks for a new attribute's name and type, and adds it. It stays open until that is done or the user cancels.
class TfrmAttribute : public QDialog
{
    Q_OBJECT

public:
    TfrmAttribute(AttributeTable& table, QWidget* parent);

    void accept() override;

private:
    bool addAttribute();
    bool refuse(const QString& caption, const QString& text);

    AttributeTable& m_table;
    QLineEdit* m_name;
    QComboBox* m_type;
};

/// True when an attribute was added.
bool DoAddAttribute(AttributeTable& table, QWidget* owner);

} // namespace velmark
