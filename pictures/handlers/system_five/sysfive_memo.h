#pragma once

#include "pictures/VEL_constants.h"
#include "platform/ui/data_editors.h"

#include <map>

namespace velmark {

/// The memo on a System Five item's description, which is written straight to the database when the memo is left.
///
/// What is typed belongs to the item and the database whose text was on show, wherever the cursor has gone since.
/// A text that the database refuses is kept and tried again; when the memo goes, it is put in a file on the desktop.
class TBriskSysFiveDBMemo : public DataMemo
{
    Q_OBJECT

public:
    /// Gives the current item's number, or 0 when there is none.
    using TGetItemIDProc = std::function<int()>;

    TBriskSysFiveDBMemo(TGetItemIDProc getItemID, TDebugProc trace, QWidget* parent = nullptr);
    ~TBriskSysFiveDBMemo() override;

    /// Follows that dataset's cursor, works on its connection, and saves before either of them goes away.
    void follow(DataSet& items);
    /// Turns to the current item, unless its text is already on show.
    void ReloadMemo();
    void storeText(const QString& text) override;

protected:
    void LoadMemo() override;
    void UpdateData() override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Item
    {
        QString database;
        int id = 0;

        bool operator==(const Item&) const = default;
        bool operator<(const Item& other) const { return std::tie(database, id) < std::tie(other.database, other.id); }
    };

    Item currentItem() const;
    void present(const QString& text);
    void write(const Item& item, const QString& text);
    void keepTypedText();
    void saveTypedText();
    void retryUnsaved();
    void rescueUnsaved();

    TGetItemIDProc m_getItemID;
    TDebugProc m_trace;
    QPointer<DataSet> m_items;
    QPointer<Connection> m_connection;
    Subscription m_afterOpen;
    /// Whose text is on show.
    Item m_item;
    bool m_edited = false;
    std::map<Item, QString> m_unsaved;
};

} // namespace velmark
