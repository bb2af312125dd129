#pragma once

#include "workspace/import/item_import.h"
#include "workspace/import/preview_model.h"
#include "workspace/import/source_table.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QTableView;

namespace velmark {

class MappingList;

/// The wizard that updates items from a workbook: choose the file, map its columns, preview, and write.
class TfrmSpreadsheetImport : public QDialog
{
    Q_OBJECT

public:
    TfrmSpreadsheetImport(AppContext& context, QWidget* parent);

private:
    enum class Page { Source, Mapping, Preview, Complete };

    QWidget* createSourcePage();
    QWidget* createMappingPage();
    QWidget* createPreviewPage();
    QWidget* createCompletePage();
    QPushButton* createBackButton(const char* name);
    QPushButton* createCancelButton();
    void showPage(Page page);

    void browse();
    void btnReadFileClick();
    void btnPerformImportClick();
    void btnDoImportClick();
    void showResult(const ImportResult& result);

    void beginProgress();
    void ShowProgress(int row);
    void showPreview();
    void dropPreview();

    AppContext& m_context;
    ColumnMapping m_mapping;
    SourceTable m_source;
    std::optional<ItemImport> m_previewed;
    std::optional<PreviewModel> m_previewModel;

    QLabel* m_title;
    QStackedWidget* m_pages;
    QLineEdit* m_fileName = nullptr;
    QCheckBox* m_readTitles = nullptr;
    QCheckBox* m_directAccess = nullptr;
    MappingList* m_mappingList = nullptr;
    QWidget* m_progressPanel = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QWidget* m_previewPanel = nullptr;
    QTableView* m_previewList = nullptr;
    QLabel* m_sharedCodes = nullptr;
    QLabel* m_statistics = nullptr;
};

} // namespace velmark
