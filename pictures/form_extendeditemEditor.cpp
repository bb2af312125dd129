#include "pictures/form_extendeditemEditor.h"

#include "pictures/formats/picture_formats.h"
#include "pictures/handlers/handler_choice.h"
#include "pictures/item_picture_box.h"
#include "pictures/picture_gallery.h"
#include "pictures/picture_naming.h"
#include "pictures/search/image_search_tab.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/ui/data_editors.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmark {

namespace {

using enum TVELSourceFilename;

constexpr std::chrono::milliseconds pictureDelay{300};
constexpr int searchWidth = 510;
constexpr char descriptionCaption[] = "Extended Description";
constexpr char notesField[] = "Notes";

QString descriptionFieldOf(const DataSet& dataSet)
{
    for (const char* name : {"BlobD", "ExtendedDescription", notesField}) {
        if (dataSet.findField(name))
            return name;
    }
    return {};
}

QStringList localFiles(const QMimeData& dropped)
{
    QStringList fileNames;
    for (const QUrl& url : dropped.urls()) {
        if (url.isLocalFile())
            fileNames << url.toLocalFile();
    }
    return fileNames;
}

/// Always as a copy: after a move, the file manager would delete the user's file.
void acceptAsCopy(QDropEvent& event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

void showChoice(QAction& action, const QString& caption, bool chosen, const QString& path)
{
    action.setCheckable(true);
    action.setChecked(chosen);
    action.setText(chosen ? QString("%1 (%2)").arg(caption, QDir::toNativeSeparators(path).replace('&', "&&"))
                          : caption);
}

} // namespace

TfrmExtendedItemEditor::TfrmExtendedItemEditor(ItemEditorHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_trace(std::bind_front(&ItemEditorHost::DebugLog, &host))
    , m_handler(createPictureHandler(host, std::bind_front(&TfrmExtendedItemEditor::getDestCopyFilename, this)))
    , m_tabs(new QTabWidget)
    , m_pictureBox(new ItemPictureBox)
    , m_descriptionBox(new QGroupBox(descriptionCaption))
    , m_search(new ImageSearchTab(host))
    , m_gallery(new PictureGallery(m_trace))
{
    setObjectName("frmExtendedItemEditor");
    setWindowTitle("Extended item support");
    setAcceptDrops(true);

    m_tabs->setObjectName("tabs");
    m_tabs->setUsesScrollButtons(false); // In a narrow panel they would cover the last tab.
    m_tabs->addTab(createPropertiesTab(), "Properties");
    createSearchTab();
    createGallery();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, guarded([this] { tabsChange(); }));

    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.setInterval(pictureDelay);
    connect(&m_pictureTimer, &QTimer::timeout, this, guarded([this] { tmrLoadPictureTimer(); }));

    const ItemEditorHost::PictureDirectoryMenu menu = m_host.pictureDirectoryMenu();
    connect(&menu.autoDetect, &QAction::triggered, this, guarded([this] { autoDetectPicturePath(); }));
    connect(&menu.customPath, &QAction::triggered, this, guarded([this] { chooseCustomPicturePath(); }));
}

TfrmExtendedItemEditor::~TfrmExtendedItemEditor()
{
    // A handler's own memo saves through the handler when it loses the focus, so the widgets must go first.
    m_memo->clearFocus();
    m_tabs->disconnect(this);
    delete m_tabs;
}

QWidget* TfrmExtendedItemEditor::createPropertiesTab()
{
    m_pictureBox->setObjectName("grpTop");
    connect(m_pictureBox, &ItemPictureBox::pictureClicked, this, guarded([this] { imgProductClick(); }));
    m_descriptionBox->setObjectName("grpExtended");
    createMemo();

    auto* tab = new QWidget;
    tab->setObjectName("tabProperties");
    auto* layout = new QVBoxLayout(tab);
    layout->setSpacing(7);
    layout->addWidget(m_pictureBox);
    layout->addWidget(m_descriptionBox, 1);
    layout->addStretch();
    return tab;
}

void TfrmExtendedItemEditor::createMemo()
{
    m_memo = m_handler->createCustomExtendedDescControl(m_descriptionBox);
    if (!m_memo)
        m_memo = new DataMemo(m_descriptionBox);
    m_memo->setObjectName("mmoExtendedDescription");
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setTabChangesFocus(true);
    m_memo->setAcceptDrops(false); // A file dropped here is a picture for the item, not a name to type in.
    m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { m_host.extendedDescMenu().popup(m_memo->viewport()->mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(m_descriptionBox);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_memo);
}

void TfrmExtendedItemEditor::createSearchTab()
{
    m_search->setObjectName("tabImageSearch");
    connect(m_search, &ImageSearchTab::pictureChosen, this,
            [this](const QByteArray& jpeg) { runGuarded([&] { storeSearchedPicture(jpeg); }); });
    m_tabs->addTab(m_search, "Image Search");
}

void TfrmExtendedItemEditor::createGallery()
{
    m_gallery->setObjectName("productImages");
    m_gallery->setFrameShape(QFrame::NoFrame);
    connect(m_gallery, &PictureGallery::addRequested, this, guarded([this] { addImage({}); }));
    connect(m_gallery, &PictureGallery::deleteRequested, this, guarded([this] { deleteSelectedImage(); }));
    m_tabs->setTabVisible(m_tabs->addTab(m_gallery, "Images"), false);
}

void TfrmExtendedItemEditor::setDataset(DataSet& items)
{
    if (m_items)
        m_items->disconnect(this);
    m_items = &items;
    connect(&items, &DataSet::dataChanged, this, guarded([this] { dsItemsDataChange(); }));
    m_handler->SetDataset(items);
    m_tabs->setTabVisible(m_tabs->indexOf(m_gallery), m_handler->supportsMultipleImages());
    m_loadOnShow = true;
    m_reportedFailure.clear();
    triggerRecordChanged();
    refreshPicturePath();
}

void TfrmExtendedItemEditor::triggerRecordChanged()
{
    if (itemsAreOpen())
        m_handler->triggerRecordChanged(*m_memo);
    if (const DataSet* source = m_memo->dataSet()) {
        const QString field = descriptionFieldOf(*source);
        if (field != m_memo->dataField()) {
            m_memo->setDataField(field);
            m_descriptionBox->setTitle(field == notesField ? notesField : descriptionCaption);
        }
    }
    m_descriptionBox->setVisible(!m_memo->dataField().isEmpty());
}

void TfrmExtendedItemEditor::tablePropertiesUpdated()
{
    m_handler->reloadTableProperties();
    m_pictureIsStale = true;
}

void TfrmExtendedItemEditor::suspendPictures()
{
    m_suspended = true;
    m_pictureTimer.stop();
    m_search->setItem({}, {});
    m_pictureBox->clear();
    m_pictureIsStale = true;
}

void TfrmExtendedItemEditor::resumePictures()
{
    m_suspended = false;
    dsItemsDataChange();
}

void TfrmExtendedItemEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_loadOnShow, false))
        runGuarded([this] { refreshPictures(); });
}

void TfrmExtendedItemEditor::tabsChange()
{
    emit widthRequested(isSearchActive() ? searchWidth : 0);
    if (isSearchActive()) {
        m_search->setFocus();
        m_search->searchIfChanged();
    } else if (isGalleryActive()) {
        loadGallery();
    }
}

// The current item

bool TfrmExtendedItemEditor::itemsAreOpen() const
{
    return m_items && m_items->isOpen();
}

bool TfrmExtendedItemEditor::canTakePicture() const
{
    return !m_suspended && itemsAreOpen() && !m_items->isEmpty() && m_handler->IsActive();
}

QString TfrmExtendedItemEditor::itemText(const QString& fieldName) const
{
    const Field* field = m_items->findField(fieldName);
    return field ? field->asString() : QString();
}

QString TfrmExtendedItemEditor::itemKey() const
{
    return (*m_items)[m_host.itemFields().primaryKey].asString();
}

QString TfrmExtendedItemEditor::getDestCopyFilename(const QString& sourceFile, TVELSourceFilename rule,
                                                    const TPictureFileOwnerFunc& ownerOf) const
{
    const ItemEditorHost::ItemFields fields = m_host.itemFields();
    return destinationFileName(sourceFile, rule,
                               {.convention = m_host.imageNamingConvention(),
                                .lookupCode = itemText(fields.sku),
                                .description = itemText(fields.description),
                                .key = itemText(fields.primaryKey),
                                .pictureCount = isGalleryActive() ? m_gallery->count() : 0,
                                .directory = m_pictureDirectory.path,
                                .ownerOf = ownerOf});
}

// The picture directory

void TfrmExtendedItemEditor::refreshPicturePath()
{
    m_pictureDirectory = GetPOSPictureDirectory(m_host.editionCode(), m_host.pictureStore().directory, m_trace);
    m_trace("PicturePathType: " + QString::number(int(m_pictureDirectory.type)));
    showPicturePath();
    m_handler->SetPOSPictureDirectory(m_pictureDirectory.path);
    m_lastPictureDirectory = m_pictureDirectory.path;
    m_pictureIsStale = true;
    dsItemsDataChange();
}

void TfrmExtendedItemEditor::showPicturePath()
{
    const ItemEditorHost::PictureDirectoryMenu menu = m_host.pictureDirectoryMenu();
    const bool isCustom = m_pictureDirectory.type == blPOSPathType::pathCustom;
    menu.menu.menuAction()->setVisible(m_pictureDirectory.type != blPOSPathType::pathNotApplicable);
    showChoice(menu.autoDetect, "Auto Detect", !isCustom, m_pictureDirectory.path);
    showChoice(menu.customPath, "Custom Path", isCustom, m_pictureDirectory.path);
}

void TfrmExtendedItemEditor::chooseCustomPicturePath()
{
    showPicturePath(); // The click has moved the check mark, and nothing is decided yet.
    const QString folder = prompt::chooseFolder(this, "Select Custom Product Picture Path", m_pictureDirectory.path);
    if (folder.isEmpty())
        return;
    m_trace("Setting customer picture path: " + folder);
    setCustomPictureDirectory(m_host.editionCode(), folder);
    refreshPicturePath();
}

void TfrmExtendedItemEditor::autoDetectPicturePath()
{
    showPicturePath();
    if (removeCustomPictureDirectory(m_host.editionCode()))
        refreshPicturePath();
}

// The item's picture

void TfrmExtendedItemEditor::dsItemsDataChange()
{
    if (m_suspended)
        return;
    restartPictureTimer();
    showItemInSearch();
}

void TfrmExtendedItemEditor::restartPictureTimer()
{
    m_pictureTimer.start();
}

void TfrmExtendedItemEditor::tmrLoadPictureTimer()
{
    // A refresh can fail, and its box must not land on top of a question.
    if (QApplication::activeModalWidget())
        return restartPictureTimer();
    // Rows with pending edits outlive the connection, and the user can still move among them.
    if (m_items && !m_items->connection().isOpen())
        return;
    if (isSearchActive())
        runGuarded([this] { m_search->searchIfChanged(); });
    refreshPictures();
}

/// Every move and every edit comes here, so a failure that lasts is thrown only the first time.
void TfrmExtendedItemEditor::refreshPictures()
{
    try {
        m_gallery->clearViewer(); // First, so that no failure leaves another item's pictures there to be deleted.
        loadItemPicture();
        if (isGalleryActive())
            loadGallery();
        m_reportedFailure.clear();
    } catch (const Error& failure) {
        m_trace("FAILED: " + failure.message());
        // A broken connection words its failure anew for every statement.
        const QString cause = dynamic_cast<const DatabaseError*>(&failure) ? "database" : failure.message();
        if (std::exchange(m_reportedFailure, cause) != cause)
            throw;
    }
}

void TfrmExtendedItemEditor::loadItemPicture()
{
    m_trace("Item picture has changed...");
    if (!itemsAreOpen())
        return;
    const bool active = m_handler->IsActive();
    m_pictureBox->setVisible(active);
    if (!active && isSearchActive())
        m_tabs->setCurrentIndex(0);
    m_tabs->setTabVisible(m_tabs->indexOf(m_search), active);
    if (!active)
        return;

    if (m_items->isEmpty()) {
        m_pictureBox->clear();
        m_trace("No item records so there's no picture!  Clearing image..");
        m_pictureIsStale = true;
        return;
    }
    if (std::exchange(m_pictureIsStale, false)) {
        // After a reset, a handler reports no change for an item without a picture key.
        m_handler->Reset();
        m_pictureBox->showNoPicture();
    }
    try {
        if (std::optional<QByteArray> data; m_handler->imageHasChanged(data))
            showItemPicture(data);
    } catch (const Error&) {
        m_pictureBox->clear(); // It is the previous item's.
        m_pictureIsStale = true;
        throw;
    }
}

void TfrmExtendedItemEditor::showItemPicture(const std::optional<QByteArray>& data)
{
    if (!data) {
        m_pictureBox->showNoPicture();
        m_trace("FAILED: Image does not exist (imagedatastream was nil)!");
        return;
    }
    m_trace(m_pictureBox->LoadImagePreview(*data) ? "SUCCESS" : "FAILED: LoadImagePreview returned false");
    m_trace("Loading Item Picture...");
}

void TfrmExtendedItemEditor::imgProductClick()
{
    if (!canTakePicture())
        return;
    const QString chosen = m_handler->selectNewPicture(m_lastPictureDirectory);
    if (const QDir directory = QFileInfo(chosen).dir(); chosen.size() > 1 && directory.exists())
        m_lastPictureDirectory = directory.path();
    m_pictureIsStale = true;
    restartPictureTimer();
}

bool TfrmExtendedItemEditor::setItemPicture(const QString& fileName, TVELSourceFilename rule)
{
    if (!canTakePicture())
        return false;
    const bool stored = m_handler->setProductPictureByFilename(fileName, rule);
    m_pictureIsStale = true;
    restartPictureTimer();
    return stored;
}

// Dropped files

void TfrmExtendedItemEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(*event->mimeData()).isEmpty())
        acceptAsCopy(*event);
}

void TfrmExtendedItemEditor::dragMoveEvent(QDragMoveEvent* event)
{
    acceptAsCopy(*event);
}

void TfrmExtendedItemEditor::dropEvent(QDropEvent* event)
{
    acceptAsCopy(*event);
    // The file manager is frozen until the drop returns, and storing a picture may ask a question.
    QTimer::singleShot(0, this, guarded([this, names = localFiles(*event->mimeData())] { AcceptFiles(names); }));
}

void TfrmExtendedItemEditor::AcceptFiles(const QStringList& fileNames)
{
    if (isGalleryActive()) {
        for (const QString& fileName : fileNames) {
            if (isLoadablePicture(fileName))
                addImage(fileName);
        }
    } else if (const QString first = fileNames.value(0); isLoadablePicture(first)) {
        if (setItemPicture(first, velAllowSourceFilename))
            m_host.DoMoveNext();
    }
}

// The image search

bool TfrmExtendedItemEditor::isSearchActive() const
{
    return m_tabs->currentWidget() == m_search;
}

void TfrmExtendedItemEditor::showItemInSearch()
{
    if (!itemsAreOpen() || m_items->isEmpty())
        return m_search->setItem({}, {});
    const ItemEditorHost::ItemFields fields = m_host.itemFields();
    m_search->setItem(itemText(fields.primaryKey), itemText(fields.description));
}

void TfrmExtendedItemEditor::storeSearchedPicture(const QByteArray& jpeg)
{
    if (!canTakePicture())
        throw Error("The picture was not stored, because no item is selected.");
    files::write(tempWorkingImageFile(), jpeg);
    setItemPicture(tempWorkingImageFile(), velForbidSourceFilename);
}

// The gallery

bool TfrmExtendedItemEditor::isGalleryActive() const
{
    return m_tabs->currentWidget() == m_gallery;
}

void TfrmExtendedItemEditor::loadGallery()
{
    m_gallery->clearViewer();
    if (itemsAreOpen() && m_handler->IsActive())
        m_handler->getPictures(itemKey(), m_gallery->loadPictureCallback());
}

void TfrmExtendedItemEditor::addImage(const QString& fileName)
{
    if (!canTakePicture())
        return;
    m_handler->addImage(itemKey(), fileName, m_gallery->loadPictureCallback(), velAllowSourceFilename);
    // An item's first picture becomes its primary one, and not every handler delivers that.
    m_pictureIsStale = true;
    restartPictureTimer();
}

void TfrmExtendedItemEditor::deleteSelectedImage()
{
    const std::optional<TPhotoInfo> photo = m_gallery->selectedPhoto();
    if (!photo || !prompt::confirm(this, "Confirm Deletion", "Are you sure you want to delete the selected photo?"))
        return;
    if (!m_handler->deleteImage(*photo))
        return;
    m_gallery->removePhoto(photo->PhotoID);
    m_pictureIsStale = true;
    loadItemPicture();
}

} // namespace velmark
