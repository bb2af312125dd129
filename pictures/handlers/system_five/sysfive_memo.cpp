#include "pictures/handlers/system_five/sysfive_memo.h"

#include "pictures/handlers/system_five/sysfive_blob_store.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/trimming.h"
#include "platform/ui/prompt.h"

#include <QDir>

namespace velmark {

TBriskSysFiveDBMemo::TBriskSysFiveDBMemo(TGetItemIDProc getItemID, TDebugProc trace, QWidget* parent)
    : DataMemo(parent)
    , m_getItemID(std::move(getItemID))
    , m_trace(std::move(trace))
{
    setDataField("BlobD");
}

TBriskSysFiveDBMemo::~TBriskSysFiveDBMemo()
{
    keepTypedText();
    retryUnsaved();
    runGuarded([this] { rescueUnsaved(); });
}

void TBriskSysFiveDBMemo::follow(DataSet& items)
{
    if (m_items == &items)
        return;
    saveTypedText();
    for (QObject* source : std::initializer_list<QObject*>{m_items, m_connection}) {
        if (source)
            source->disconnect(this);
    }
    m_items = &items;
    m_connection = &items.connection();
    connect(m_items, &DataSet::flushRequested, this, &TBriskSysFiveDBMemo::saveTypedText);
    connect(m_items, &DataSet::afterScroll, this, &TBriskSysFiveDBMemo::ReloadMemo); // Also when it closes.
    m_afterOpen = m_items->afterOpen.subscribe([this] { retryUnsaved(); });
    connect(m_connection, &Connection::beforeDisconnect, this, &TBriskSysFiveDBMemo::saveTypedText);
}

void TBriskSysFiveDBMemo::ReloadMemo()
{
    if (currentItem() == m_item)
        return;
    saveTypedText();
    m_item = currentItem();
    LoadMemo();
}

void TBriskSysFiveDBMemo::storeText(const QString& text)
{
    const Item item = currentItem();
    if (item.id == 0)
        throw Error("There is no item to take the description.");
    if (item != m_item)
        saveTypedText();
    const QString description = trimBlanksAndControls(withStoredLineBreaks(text));
    write(item, description);
    m_item = item;
    present(description);
    setEnabled(true);
}

void TBriskSysFiveDBMemo::LoadMemo()
{
    QString text;
    try {
        if (const auto kept = m_unsaved.find(m_item); kept != m_unsaved.end())
            text = kept->second;
        else if (m_item.id != 0)
            text = SysFiveBlobStore(*m_connection, m_trace).loadDescription(m_item.id);
    } catch (const Error& error) {
        m_item = {}; // Typing now would overwrite a description that nobody has seen.
        text = '(' + error.message() + ')';
    }
    present(text);
    setEnabled(m_item.id != 0);
}

void TBriskSysFiveDBMemo::UpdateData()
{
    m_edited = true;
}

void TBriskSysFiveDBMemo::focusOutEvent(QFocusEvent* event)
{
    DataMemo::focusOutEvent(event);
    // Someone who only turns to a menu or another window will go on typing where they stopped.
    const bool comesBack = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (m_edited && !comesBack)
        showText(trimBlanksAndControls(storedText()));
    if (m_edited)
        saveTypedText();
    else if (!comesBack)
        retryUnsaved();
}

void TBriskSysFiveDBMemo::hideEvent(QHideEvent* event)
{
    DataMemo::hideEvent(event);
    saveTypedText();
}

TBriskSysFiveDBMemo::Item TBriskSysFiveDBMemo::currentItem() const
{
    const int id = m_getItemID();
    return id != 0 && m_connection ? Item{m_connection->connectionString(), id} : Item();
}

void TBriskSysFiveDBMemo::present(const QString& text)
{
    showText(text);
    document()->clearUndoRedoStacks(); // Undoing must not bring back another item's text.
    m_edited = false;
}

void TBriskSysFiveDBMemo::write(const Item& item, const QString& text)
{
    if (!m_connection || m_connection->connectionString() != item.database)
        throw Error("There is no connection to the item's database.");
    SysFiveBlobStore(*m_connection, m_trace).writeDescription(item.id, text);
    m_unsaved.erase(item);
}

void TBriskSysFiveDBMemo::keepTypedText()
{
    if (std::exchange(m_edited, false) && m_item.id != 0)
        m_unsaved[m_item] = trimBlanksAndControls(storedText());
}

void TBriskSysFiveDBMemo::saveTypedText()
{
    if (!m_edited || m_item.id == 0)
        return;
    keepTypedText();
    // Within someone else's transaction the text could be rolled back unnoticed.
    if (m_connection && m_connection->inTransaction()) {
        QMetaObject::invokeMethod(this, &TBriskSysFiveDBMemo::retryUnsaved, Qt::QueuedConnection);
        return;
    }
    try {
        write(m_item, QString(m_unsaved.at(m_item)));
    } catch (const Error& error) {
        prompt::message(window(),
                        error.message() + "\n\nThe description is not saved yet. It is kept for another try.");
    }
}

/// Without a word: the user has been told of each of these texts.
void TBriskSysFiveDBMemo::retryUnsaved()
{
    if (m_connection && m_connection->inTransaction())
        return;
    for (const auto& [item, text] : std::map(m_unsaved)) {
        try {
            write(item, text);
        } catch (const Error& error) {
            m_trace(QString("The description of item %1 is still not saved: %2").arg(item.id).arg(error.message()));
        }
    }
}

void TBriskSysFiveDBMemo::rescueUnsaved()
{
    if (m_unsaved.empty())
        return;
    QStringList lines;
    for (const auto& [item, text] : m_unsaved)
        lines << QString("Item %1:").arg(item.id) << text << QString();
    const QString moment = QDateTime::currentDateTime().toString("yyyy-MM-dd HHmmss");
    const QString path = folders::desktop() + "/Unsaved descriptions " + moment + ".txt";
    QDir().mkpath(folders::desktop());
    files::writeLines(path, lines);
    prompt::message(nullptr, "Descriptions that could not be saved to the database were written to\n\n"
                                 + QDir::toNativeSeparators(path));
}

} // namespace velmark
