#include "pictures/handlers/pos2009/form_POS2009ImageBrowser.h"

#include "pictures/formats/picture_formats.h"
#include "pictures/formats/resample.h"
#include "pictures/screen_picture.h"
#include "platform/system/files.h"
#include "platform/ui/prompt.h"
#include "workspace/controls/BriskXPThemeZebraGRID.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>

namespace velmark {

namespace {

constexpr QSize dialogSize(689, 501);
constexpr int previewWidth = 319;
constexpr char fileErrorCaption[] = "File IO Error";

QLabel* labelFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TfrmFileCenter::TfrmFileCenter(Connection& connection, const TimgHandlerBase& picturePlugin)
    : m_picturePlugin(picturePlugin)
    , m_storage(connection)
    , m_pictures(connection)
    , m_preview(new QLabel)
    , m_fileName(new QLineEdit)
    , m_fileType(new QComboBox)
{
    setObjectName("frmFileCenter");
    setWindowTitle("File Center");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createToolBar());
    layout->addWidget(createBrowser(), 1);
    layout->addLayout(createFooter());
    setFixedSize(dialogSize.expandedTo(minimumSizeHint()));

    connect(&m_pictures, &DataSet::afterScroll, this, guarded([this] { showPreview(); }));
}

TfrmFileCenter::~TfrmFileCenter()
{
    m_pictures.disconnect(this); // It announces its end, when the other members are gone.
}

QWidget* TfrmFileCenter::createToolBar()
{
    auto* toolBar = new QToolBar;
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize({16, 16});
    const auto add = [&](const char* name, QStyle::StandardPixmap icon, const QString& text,
                         std::function<void()> work) {
        QAction* action = toolBar->addAction(style()->standardIcon(icon), text, this, guarded(std::move(work)));
        action->setObjectName(name);
        action->setIconText(text); // Else the button drops the mnemonic and the dots.
    };
    add("btnAddFile", QStyle::SP_DialogOpenButton, "&Add File...", [this] { pickPictureFiles(true); });
    add("btnSaveFile", QStyle::SP_DialogSaveButton, "Sa&ve File...", [this] { savePicture(); });
    return toolBar;
}

QWidget* TfrmFileCenter::createBrowser()
{
    auto* grid = new TBriskXPThemeZebraGRID;
    grid->setObjectName("grdPictures");
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setIndicatorVisible(false);
    grid->setDataSet(&m_pictures);
    grid->setColumns(
        {{"FileName", "FileName", true}, {"Description", "Description", true}, {"LastModified", "LastModified", true}});
    grid->setColumnShares({0.3, 0.28, 0.41});
    connect(grid, &QAbstractItemView::clicked, this, [this] { m_fileName->setText(currentName()); });
    connect(grid, &QAbstractItemView::doubleClicked, this, &TfrmFileCenter::selectCurrent);

    m_preview->setObjectName("imgPreview");
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setCursor(Qt::PointingHandCursor);
    m_preview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_preview->setMinimumWidth(previewWidth / 4);
    m_preview->installEventFilter(this);

    auto* splitter = new QSplitter;
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(grid);
    splitter->addWidget(m_preview);
    splitter->setSizes({dialogSize.width() - previewWidth, previewWidth});
    return splitter;
}

QLayout* TfrmFileCenter::createFooter()
{
    m_fileName->setObjectName("txtFilename");
    connect(m_fileName, &QLineEdit::textEdited, this, guarded([this] { findByName(m_fileName->text()); }));

    m_fileType->setObjectName("cmbImageList");
    m_fileType->addItem("All Image Files");
    m_fileType->addItem("JPEG (*.jpg, *.jpeg)", QStringList{"jpg", "jpeg"});
    m_fileType->addItem("GIF (*.gif)", QStringList{"gif"});
    m_fileType->addItem("Bitmap (*.bmp)", QStringList{"bmp"});
    connect(m_fileType, &QComboBox::currentIndexChanged, this, guarded([this] { openList(); }));

    auto* select = new QPushButton("&Select");
    select->setObjectName("btnSelect");
    select->setDefault(true);
    connect(select, &QPushButton::clicked, this, &TfrmFileCenter::selectCurrent);
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("btnCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout;
    layout->addWidget(labelFor("File &Name:", m_fileName), 0, 0);
    layout->addWidget(m_fileName, 0, 1);
    layout->addWidget(labelFor("File &Type:", m_fileType), 1, 0);
    layout->addWidget(m_fileType, 1, 1);
    layout->addWidget(select, 0, 2);
    layout->addWidget(cancel, 1, 2);
    layout->setColumnStretch(1, 1);
    return layout;
}

int TfrmFileCenter::choosePicture(int id)
{
    showPicture(id > 0 ? id : currentId());
    if (const QWidget* window = QApplication::activeWindow())
        move(window->geometry().center() - rect().center());
    return prompt::run(*this) == Accepted ? currentId() : 0;
}

bool TfrmFileCenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_preview && event->type() == QEvent::MouseButtonDblClick)
        runGuarded([this] { pickPictureFiles(m_pictures.isEmpty()); });
    else if (watched == m_preview && event->type() == QEvent::Resize)
        fitPreview();
    return QDialog::eventFilter(watched, event);
}

// The list

int TfrmFileCenter::currentId() const
{
    return m_pictures.isEmpty() ? 0 : int(m_pictures["ID"].asInteger());
}

QString TfrmFileCenter::currentName() const
{
    return m_pictures.isEmpty() ? QString() : m_pictures["Filename"].asString();
}

std::optional<QByteArray> TfrmFileCenter::loadCurrentImageToStream() const
{
    if (m_pictures.isEmpty())
        return std::nullopt;
    m_picturePlugin.DebugLog(QString("loadCurrentImageToStream: begin (id = %1)").arg(currentId()));
    const std::optional<FileStorage::File> file = m_storage.itemPicture(currentId());
    m_picturePlugin.DebugLog(QString("loadCurrentImageToStream: RecordCount: %1").arg(file ? 1 : 0));
    m_picturePlugin.DebugLog("loadCurrentImageToStream: end");
    return file ? std::optional(file->data) : std::nullopt;
}

void TfrmFileCenter::openList()
{
    m_pictures.close();
    m_pictures.setCommandText(FileStorage::listSQL(m_fileType->currentData().toStringList()));
    m_picturePlugin.DebugLog("cmbImageListChange: dsItemPictures.CommandText: " + m_pictures.commandText());
    m_pictures.open();
}

/// Reads the list again and goes to the picture, giving up a file type that hides it.
void TfrmFileCenter::showPicture(int id)
{
    const DataSet::ControlsLock lock(m_pictures);
    openList();
    if (id > 0 && !m_pictures.locate("ID", id)) {
        m_fileType->setCurrentIndex(0);
        m_pictures.locate("ID", id);
    }
}

void TfrmFileCenter::showPreview()
{
    m_previewData.clear();
    const auto repaint = qScopeGuard([this] { fitPreview(); }); // Also when the picture cannot be read.
    m_previewData = loadCurrentImageToStream().value_or(QByteArray());
}

void TfrmFileCenter::fitPreview()
{
    const QSize box = m_preview->contentsRect().size();
    const QSize pixels = box * devicePixelRatio();
    m_preview->setPixmap(
        screenPicture(FitImageStreamToBox(m_previewData, pixels.width(), pixels.height()).value_or(QImage()), box));
}

void TfrmFileCenter::findByName(const QString& prefix)
{
    for (int position = 0; position < m_pictures.recordCount(); ++position) {
        if (m_pictures.record(position).text("Filename").startsWith(prefix))
            return m_pictures.moveTo(position);
    }
}

void TfrmFileCenter::selectCurrent()
{
    if (!m_pictures.isEmpty())
        accept();
}

// Files

TfrmFileCenter::Outcome TfrmFileCenter::AddEditPhotoByFilename(bool insertPhoto, const QString& fileName,
                                                               TVELSourceFilename rule)
{
    const auto trace = [this](const QString& step) { m_picturePlugin.DebugLog("AddEditPhotoByFilename: " + step); };
    if (!QFileInfo(fileName).isFile()) {
        trace("abort - filename '" + fileName + "' does not exist!");
        return {};
    }
    FileStorage::File file;
    try {
        file.data = files::read(fileName);
    } catch (const Error& failure) {
        trace("read stream failed!");
        // Not permissions but the program itself keeps away from the files of the open database.
        const bool isReserved = files::reservation(fileName) != files::Reserved::No;
        prompt::warning(nullptr, fileErrorCaption,
                        isReserved ? "Unable to read image!\n\n" + failure.message()
                                   : "Unable to read image! Check permissions!");
        return {};
    }
    file.name = m_picturePlugin.GetDestCopyFilename(fileName, rule);
    file.id = insertPhoto ? m_storage.idOfName(file.name) : currentId();

    const QString question = "There is already an image named '" + file.name
                             + "' in your database. Do you want to overwrite the existing image?";
    const bool store = !insertPhoto || file.id == 0 || prompt::confirm(nullptr, "Duplicate Image Filename", question);
    if (store)
        file.id = m_storage.write(file);
    trace((store ? "stored " : "kept the existing ") + file.name);
    if (isVisible())
        showPicture(file.id);
    return {file.id, store};
}

/// The last picture stored is the user's choice.
void TfrmFileCenter::pickPictureFiles(bool insertPhoto)
{
    const QString start =
        m_picturePlugin.POSPictureDirectory() + (insertPhoto ? QString() : bareFileName(currentName()));
    const QString caption = insertPhoto ? "Add Picture" : "Change Picture";
    bool stored = false;
    for (const QString& fileName : prompt::chooseFiles(this, caption, start, pictureFileFilter()))
        stored |= AddEditPhotoByFilename(insertPhoto, fileName, TVELSourceFilename::velAllowSourceFilename).stored;
    if (stored)
        accept();
}

void TfrmFileCenter::savePicture()
{
    if (m_pictures.isEmpty())
        return;
    const QString path = prompt::chooseNewFile(this, "Save Picture", bareFileName(currentName()), pictureFileFilter());
    const QString question = QDir::toNativeSeparators(path) + " already exists. Do you want to replace it?";
    if (path.isEmpty() || (QFileInfo::exists(path) && !prompt::confirm(this, "Save Picture", question)))
        return;
    const std::optional<QByteArray> data = loadCurrentImageToStream();
    if (!data)
        throw Error("Someone else has deleted the picture.");
    try {
        files::write(path, *data);
    } catch (const Error&) {
        prompt::warning(this, fileErrorCaption, "Error while saving image, check permissions!");
    }
}

} // namespace velmark
