#pragma once

#include <QListWidget>

namespace velmark {

/// A list of texts with check boxes, and a pop-up menu that checks all of them, none, or the others.
class CheckList : public QListWidget
{
    Q_OBJECT

public:
    explicit CheckList(QWidget* parent = nullptr);

    void addEntry(const QString& text, bool checked = false);
    QStringList entries() const;
    QStringList checkedEntries() const;
    void removeChecked();

private:
    bool isChecked(int row) const { return item(row)->checkState() == Qt::Checked; }
    void addCommand(const char* name, const QString& text, bool (*newState)(bool checked));
};

} // namespace velmark
