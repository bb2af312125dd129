#pragma once

#include <QListWidget>

namespace velmark {

/// Pictures in cells of one size, each with a caption below it and a hint.
class ThumbnailViewer : public QListWidget
{
    Q_OBJECT

public:
    explicit ThumbnailViewer(QSize itemSize, QWidget* parent = nullptr);

    /// The box that a picture is shown in, in the screen's own pixels; decoding it any larger is a waste.
    QSize pictureBox() const { return iconSize() * devicePixelRatio(); }
    QListWidgetItem& addPicture(const QImage& picture, const QString& caption, const QString& hint);
    /// The current item when it is selected, else any selected one, else null.
    QListWidgetItem* selectedItem() const;
    /// Removes every item and scrolls to the top.
    void clearViewer();

private:
    QSize m_itemSize;
};

} // namespace velmark
