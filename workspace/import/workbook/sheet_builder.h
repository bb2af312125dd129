#pragma once

#include "workspace/import/workbook/number_format.h"
#include "workspace/import/workbook/sheet.h"

#include <QHash>

namespace velmark::workbook {

/// Turns what either file format says of styles, shared texts and cells into a sheet, within a memory limit.
class SheetBuilder
{
public:
    /// What a file says of a cell beside its value.
    struct Place
    {
        int row = 0;
        int column = 0;
        int style = 0;
        bool isFormula = false;
    };

    explicit SheetBuilder(qint64 memoryLimit)
        : m_memoryLeft(memoryLimit)
    {}

    void setDates1904(bool dates1904) { m_dates1904 = dates1904; }
    void defineFormat(int id, QStringView code);
    /// Styles and shared texts are numbered as they come, from 0.
    void defineStyle(int formatId);
    void defineSharedText(QStringView text);

    void addText(const Place& place, QStringView text);
    void addText(const Place& place, QLatin1StringView text);
    void addSharedText(const Place& place, quint32 index);
    /// A date when the style says so.
    void addNumber(const Place& place, double number);
    void addDate(const Place& place, const QDateTime& moment);
    void addBoolean(const Place& place, bool value);
    void addError(const Place& place, QStringView name);

    /// What has been added so far, to go back to.
    struct Mark
    {
        std::size_t cellCount = 0;
        std::size_t sharedTextCount = 0;
        qsizetype textsSize = 0;
        qint64 memoryLeft = 0;
    };
    Mark mark() const { return {m_cells.size(), m_sharedTexts.size(), m_texts.size(), m_memoryLeft}; }
    /// Forgets the cells and shared texts added since, and the memory they took.
    void rollBack(const Mark& mark)
    {
        m_cells.resize(mark.cellCount);
        m_sharedTexts.resize(mark.sharedTextCount);
        m_texts.truncate(mark.textsSize);
        m_memoryLeft = mark.memoryLeft;
    }

    /// Counts memory that a reader keeps for itself against the limit.
    void charge(qint64 bytes);
    Sheet finish();

private:
    /// Where a text is among the sheet's characters.
    struct TextPlace
    {
        quint32 start = 0;
        quint32 size = 0;
    };

    Cell& add(const Place& place, Cell::Type type);
    Cell& addWithText(const Place& place, Cell::Type type, TextPlace text);
    TextPlace keep(QStringView text);
    TextPlace keep(QLatin1StringView text);
    NumberFormat formatOf(int style) const;

    qint64 m_memoryLeft;
    bool m_dates1904 = false;
    QHash<int, NumberFormat> m_formats;
    std::deque<int> m_styleFormats;
    std::deque<TextPlace> m_sharedTexts;
    std::deque<Cell> m_cells;
    QString m_texts;
};

} // namespace velmark::workbook
