#pragma once

#include "pictures/handlers/unit_imgHandlerBase.h"
#include "pictures/temp_picture_file.h"
#include "pictures/unit_pos_picture_dir.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QGroupBox;
class QTabWidget;

namespace velmark {

class ImageSearchTab;
class ItemPictureBox;
class PictureGallery;

/// The side panel: the current item's picture, its extended description, the web image search and the gallery.
class TfrmExtendedItemEditor : public QWidget
{
    Q_OBJECT

public:
    /// Throws when no temporary file can be made.
    explicit TfrmExtendedItemEditor(ItemEditorHost& host, QWidget* parent = nullptr);
    ~TfrmExtendedItemEditor() override;

    /// To be called after creation and after every reload. Throws when the POS's configuration is unreadable.
    void setDataset(DataSet& items);
    /// To be called after every move to another item.
    void triggerRecordChanged();
    void tablePropertiesUpdated();

    /// Empties the picture and does no picture work until resumePictures(), however many rows are visited.
    void suspendPictures();
    void resumePictures();

    /// The description's memo. It has no dataset when the handler keeps the description itself.
    DataMemo& mmoExtendedDescription() const { return *m_memo; }

    /// Makes the file the current item's picture; true when it was stored.
    bool setItemPicture(const QString& fileName, TVELSourceFilename rule);
    /// A JPEG file of this panel's own, for a picture on its way into the store.
    QString tempWorkingImageFile() const { return m_workingFile.path(); }

signals:
    /// The current tab wants the panel this wide; 0 asks for the usual width.
    void widthRequested(int width);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* createPropertiesTab();
    void createMemo();
    void createSearchTab();
    void createGallery();
    void tabsChange();

    bool itemsAreOpen() const;
    bool canTakePicture() const;
    QString itemText(const QString& fieldName) const;
    QString itemKey() const;
    QString getDestCopyFilename(const QString& sourceFile, TVELSourceFilename rule,
                                const TPictureFileOwnerFunc& ownerOf) const;

    void refreshPicturePath();
    void showPicturePath();
    void chooseCustomPicturePath();
    void autoDetectPicturePath();

    void dsItemsDataChange();
    void restartPictureTimer();
    void tmrLoadPictureTimer();
    void refreshPictures();
    void loadItemPicture();
    void showItemPicture(const std::optional<QByteArray>& data);
    void imgProductClick();
    void AcceptFiles(const QStringList& fileNames);

    bool isSearchActive() const;
    void showItemInSearch();
    void storeSearchedPicture(const QByteArray& jpeg);

    bool isGalleryActive() const;
    void loadGallery();
    void addImage(const QString& fileName);
    void deleteSelectedImage();

    ItemEditorHost& m_host;
    TDebugProc m_trace;
    std::unique_ptr<TimgHandlerBase> m_handler;
    TempPictureFile m_workingFile;
    QPointer<DataSet> m_items;
    PictureDirectory m_pictureDirectory;
    QString m_lastPictureDirectory;

    QTimer m_pictureTimer;
    bool m_loadOnShow = false;
    bool m_suspended = false;
    /// The picture on screen may be wrong although the handler sees no change of its key.
    bool m_pictureIsStale = false;
    /// Why the last refresh failed; empty when it did not.
    QString m_reportedFailure;

    QTabWidget* m_tabs;
    ItemPictureBox* m_pictureBox;
    QGroupBox* m_descriptionBox;
    DataMemo* m_memo = nullptr;
    ImageSearchTab* m_search;
    PictureGallery* m_gallery;
};

} // namespace velmark
