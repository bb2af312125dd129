#include "workspace/import/form_spreadsheet_import.h"

#include "platform/ui/dialog_parts.h"
#include "platform/ui/prompt.h"
#include "workspace/edition/app_context.h"
#include "workspace/import/mapping_list.h"
#include "workspace/import/workbook/workbook.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>

namespace velmark {

namespace {

constexpr char section[] = "Settings";
constexpr char fileNameKey[] = "ImportFilename";
constexpr char headersKey[] = "ImportFirstRowHeaders";
constexpr char directAccessKey[] = "ImportDirectAccess";

constexpr int rowsPerProgressStep = 1000;
/// A screen shows some 60 pictures a second, so a bar that is drawn more often shows nothing more.
constexpr qint64 millisecondsPerPicture = 16;
constexpr int rowsThatSizeAColumn = 50;
constexpr int widestColumn = 280;

QWidget* row(std::initializer_list<QWidget*> widgets)
{
    return panel(widgets, QBoxLayout::LeftToRight);
}

} // namespace

TfrmSpreadsheetImport::TfrmSpreadsheetImport(AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_mapping(ImportFields::read(context), context.settings.registry())
    , m_title(named<QLabel>("lblTitle"))
    , m_pages(new QStackedWidget)
{
    setObjectName("frmSpreadsheetImport");
    setWindowTitle("Spreadsheet Data Import");
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    m_title->setFont(heading);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pages);
    for (QWidget* page : {createSourcePage(), createMappingPage(), createPreviewPage(), createCompletePage()})
        m_pages->addWidget(page);
    resize(820, 520);
    showPage(Page::Source);
}

QPushButton* TfrmSpreadsheetImport::createCancelButton()
{
    return autoDefaultButton("btnCancel", "Cancel", [this] { reject(); });
}

QWidget* TfrmSpreadsheetImport::createSourcePage()
{
    const SettingsStore& settings = m_context.settings.registry();
    m_fileName = named<QLineEdit>("csvfilename", settings.readString(section, fileNameKey, "Book.xls"));
    auto* label = new QLabel("XLS &Filename:");
    label->setBuddy(m_fileName);
    m_readTitles = named<QCheckBox>("chkReadColumnsTitles", "&Read Column Titles from first row");
    m_readTitles->setChecked(settings.readBool(section, headersKey, true));
    m_directAccess = named<QCheckBox>(
        "chkUseDirectAccess", "Use &Direct IO for faster performance (disable if you have character encoding issues)");
    m_directAccess->setChecked(settings.readBool(section, directAccessKey, true));

    auto* group = new QGroupBox("Data Source");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(row({label, m_fileName, autoDefaultButton("btnBrowse", "Br&owse...", [this] { browse(); })}));
    layout->addWidget(m_readTitles);
    layout->addWidget(m_directAccess);
    return panel({group, nullptr,
                  row({nullptr, autoDefaultButton("btnReadFile", "&Next", [this] { btnReadFileClick(); }),
                       createCancelButton()})});
}

QWidget* TfrmSpreadsheetImport::createMappingPage()
{
    m_mappingList = new MappingList(m_mapping);
    return panel(
        {m_mappingList, row({nullptr, createBackButton("btnBackToFile"),
                             autoDefaultButton("btnPerformImport", "&Next", [this] { btnPerformImportClick(); }),
                             createCancelButton()})});
}

QWidget* TfrmSpreadsheetImport::createPreviewPage()
{
    m_progressText = named<QLabel>("lblProgress");
    m_progressBar = named<QProgressBar>("prgProgress");
    m_progressPanel = panel({nullptr, m_progressText, m_progressBar, nullptr});

    m_previewList = named<QTableView>("lstPreview");
    m_previewList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_previewList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_previewList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_previewList->setTabKeyNavigation(false);
    m_previewList->setWordWrap(false);
    m_previewList->horizontalHeader()->setResizeContentsPrecision(rowsThatSizeAColumn);
    m_previewList->horizontalHeader()->setHighlightSections(false);
    m_previewList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_previewList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_sharedCodes = paragraph({}, "lblSharedCodes");
    m_previewPanel =
        panel({paragraph("This pane allows you to preview the data which would be changed as a result of "
                         "importing your excel file. If you are happy with the proposed changes then "
                         "click the Next button to commit the changes.",
                         "lblPreview"),
               m_previewList, m_sharedCodes,
               row({nullptr, createBackButton("btnBackFromPreview"),
                    autoDefaultButton("btnDoImport", "&Next", [this] { btnDoImportClick(); }), createCancelButton()})});
    return panel({m_progressPanel, m_previewPanel});
}

QWidget* TfrmSpreadsheetImport::createCompletePage()
{
    m_statistics = paragraph({}, "lblImportStats");
    return panel({m_statistics, paragraph("Refresh the item list to see the imported values.", "lblRefresh"), nullptr,
                  row({nullptr, autoDefaultButton("btnCloseImport", "&Finish", [this] { accept(); })})});
}

QPushButton* TfrmSpreadsheetImport::createBackButton(const char* name)
{
    return autoDefaultButton(name, "&Back", [this] { showPage(Page::Source); });
}

void TfrmSpreadsheetImport::showPage(Page page)
{
    struct Look
    {
        const char* title;
        const char* defaultButton;
        const char* focus;
    };
    static constexpr Look looks[] = {{"Select Source Spreadsheet", "btnReadFile", "csvfilename"},
                                     {"Map Spreadsheet columns to POS Items", "btnPerformImport", "lstFields"},
                                     {"Import Preview", "btnDoImport", "lstPreview"},
                                     {"Import Complete!", "btnCloseImport", "btnCloseImport"}};
    const Look& look = looks[int(page)];
    if (page != Page::Preview)
        dropPreview();
    m_pages->setCurrentIndex(int(page));
    m_title->setText(look.title);
    findChild<QWidget*>(look.focus)->setFocus();
    findChild<QPushButton*>(look.defaultButton)->setDefault(true);
}

void TfrmSpreadsheetImport::browse()
{
    const QString path = prompt::chooseFile(this, "Select MS Excel file", m_fileName->text(),
                                            "Excel Files (*.xl? *.xls?);;All Files (*)");
    if (!path.isEmpty())
        m_fileName->setText(QDir::toNativeSeparators(path));
}

void TfrmSpreadsheetImport::btnReadFileClick()
{
    const WaitCursor busy;
    const QString path = m_fileName->text().trimmed();
    const SourceTable::Options options{m_readTitles->isChecked(), m_directAccess->isChecked()};
    SettingsStore& settings = m_context.settings.registry();
    settings.writeBool(section, headersKey, options.firstRowHeaders);
    settings.writeBool(section, directAccessKey, options.directAccess);
    settings.writeString(section, fileNameKey, path);

    try {
        m_source = SourceTable(workbook::readFile(path), options);
    } catch (const Error& failure) {
        return prompt::message(this, "Error while opening Excel file. Ensure the file exists and is not already open "
                                     "in MS Excel. "
                                         + failure.message());
    }
    m_mapping.setHeaders(m_source.headers());
    m_mappingList->showColumns();
    showPage(Page::Mapping);
}

void TfrmSpreadsheetImport::btnPerformImportClick()
{
    m_mapping.save();
    const std::optional<ImportPlan> plan = m_mapping.plan();
    if (!plan) {
        return prompt::error(this, "Cannot Import",
                             "Cannot Import Data without " + m_context.config().SKUCaption
                                 + " being mapped to a Spreadsheet Column!");
    }

    const WaitCursor busy;
    auto goBack = qScopeGuard([this] { showPage(Page::Mapping); });
    beginProgress();
    m_previewed.emplace(m_context, m_source, *plan);
    goBack.dismiss();

    m_previewList->setModel(&m_previewModel.emplace(*m_previewed, m_context.config()));
    for (int column = 0; column < m_previewModel->columnCount(); ++column) {
        m_previewList->resizeColumnToContents(column);
        m_previewList->setColumnWidth(column, std::min(m_previewList->columnWidth(column), widestColumn));
    }
    const int shared = m_previewed->sharedCount();
    m_sharedCodes->setText(QString("Rows marked \"shared code\": %1. Several items have such a row's %2, and only the "
                                   "one shown will be changed.")
                               .arg(QString::number(shared), m_context.config().SKUCaption));
    m_sharedCodes->setVisible(shared > 0);
    showPreview();
}

void TfrmSpreadsheetImport::btnDoImportClick()
{
    if (!prompt::confirm(this, "Proceed with Import?", "Item Data will be modified as per the preview - continue?"))
        return;

    const WaitCursor busy;
    auto goBack = qScopeGuard([this] { showPreview(); });
    beginProgress();
    // The items are read again: the preview may have been on screen for a long time.
    ItemImport import(m_context, m_source, m_previewed->plan());
    QElapsedTimer sinceShown;
    sinceShown.start();
    const ImportResult result = import.apply([&](int done) {
        const bool isStep = done % rowsPerProgressStep == 0 && sinceShown.elapsed() >= millisecondsPerPicture;
        if (isStep || done == m_source.recordCount()) {
            ShowProgress(done);
            sinceShown.restart();
        }
    });
    goBack.dismiss();
    showResult(result);
}

void TfrmSpreadsheetImport::showResult(const ImportResult& result)
{
    m_statistics->setText(QString("%1 total records. %2 imported successfully, %3 failed.")
                              .arg(result.total)
                              .arg(result.imported)
                              .arg(result.failed()));
    showPage(Page::Complete);
    if (result.conflicts > 0) {
        prompt::warning(this, "Import Completed Partially",
                        QString("%1 of the records could not be imported, because their items were modified by another "
                                "user and/or process in the meantime. Import the file again to apply them.")
                            .arg(result.conflicts));
    }
}

void TfrmSpreadsheetImport::beginProgress()
{
    m_title->setText("Importing Data");
    m_pages->setCurrentIndex(int(Page::Preview));
    m_previewPanel->hide();
    m_progressPanel->show();
    m_progressBar->setMaximum(std::max(1, m_source.recordCount()));
    ShowProgress(0);
}

void TfrmSpreadsheetImport::ShowProgress(int row)
{
    m_progressText->setText(QString("Importing Row %1 of %2").arg(row).arg(m_source.recordCount()));
    m_progressBar->setValue(row);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmSpreadsheetImport::showPreview()
{
    m_progressPanel->hide();
    m_previewPanel->show();
    showPage(Page::Preview);
}

void TfrmSpreadsheetImport::dropPreview()
{
    m_previewList->setModel(nullptr);
    m_previewModel.reset();
    m_previewed.reset();
}

} // namespace velmark
