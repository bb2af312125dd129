#pragma once

#include "pictures/handlers/pos2009/file_storage.h"
#include "pictures/handlers/unit_imgHandlerBase.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velmark {

/// The File Center: browses POS 2009's item pictures, adds, changes and saves them, and lets the user choose one.
class TfrmFileCenter : public QDialog
{
    Q_OBJECT

public:
    struct Outcome
    {
        /// The picture that was written, or the one that the user declined to overwrite; else 0.
        int id = 0;
        bool stored = false;
    };

    /// The handler names the stored pictures, and must outlive the dialog.
    TfrmFileCenter(Connection& connection, const TimgHandlerBase& picturePlugin);
    ~TfrmFileCenter() override;

    /// Shows the dialog, on that picture if there is such a one. Returns the chosen picture's ID, or 0.
    int choosePicture(int id);
    /// Stores the file as a new picture or in place of the list's current one. Adding needs no dialog on screen.
    Outcome AddEditPhotoByFilename(bool insertPhoto, const QString& fileName, TVELSourceFilename rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createToolBar();
    QWidget* createBrowser();
    QLayout* createFooter();

    int currentId() const;
    QString currentName() const;
    std::optional<QByteArray> loadCurrentImageToStream() const;
    void openList();
    void showPicture(int id);
    void showPreview();
    void fitPreview();
    void findByName(const QString& prefix);
    void selectCurrent();

    void pickPictureFiles(bool insertPhoto);
    void savePicture();

    const TimgHandlerBase& m_picturePlugin;
    FileStorage m_storage;
    DataSet m_pictures;
    QByteArray m_previewData;

    QLabel* m_preview;
    QLineEdit* m_fileName;
    QComboBox* m_fileType;
};

} // namespace velmark
