#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace velmark {

/// Shows one tip at a time.
class TfrmTipOfDay : public QDialog
{
    Q_OBJECT

public:
    TfrmTipOfDay(QStringList tips, bool showAtStartUp, QWidget* parent);

    int CurrentTipNo() const { return m_tipNumber; }
    /// Wraps round at both ends.
    void setCurrentTipNo(qint64 number);
    bool showsAtStartUp() const;

private:
    QWidget* createPanel();

    QStringList m_tips;
    int m_tipNumber = 0;
    QLabel* m_tip;
    QCheckBox* m_showAtStartUp;
};

} // namespace velmark
