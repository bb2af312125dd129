#pragma once

#include <QGroupBox>

class QLabel;

namespace velmark {

/// Shows an item's picture, or an invitation to assign one. Either can be clicked.
class ItemPictureBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ItemPictureBox(QWidget* parent = nullptr);

    /// False, leaving the box empty, when the data does not decode.
    bool LoadImagePreview(const QByteArray& data);
    void showNoPicture();
    void clear();

signals:
    void pictureClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_picture;
    QLabel* m_noPicture;
};

} // namespace velmark
