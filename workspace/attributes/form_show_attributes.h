#pragma once

#include <QDialog>

namespace velmark {

class CheckList;
class FieldVisibility;

/// Lets the user check the attributes that the current profile shows.
class TfrmShowAttributes : public QDialog
{
    Q_OBJECT

public:
    TfrmShowAttributes(const QStringList& fieldNames, const FieldVisibility& visibility, QWidget* parent);

    QStringList checkedFields() const;

private:
    CheckList* m_attributes;
};

} // namespace velmark
