#include "workspace/import/workbook/container.h"

#include "workspace/import/workbook/failures.h"

#include <QStringList>
#include <QtEndian>

#include <gsf/gsf.h>

#include <mutex>
#include <utility>

namespace velmark::workbook {

namespace {

// Real worksheets pack to between a fifth and a fiftieth; deflate manages a thousandth of repeated bytes.
constexpr qint64 largestPackingRatio = 200;
constexpr qint64 harmlessMemberSize = qint64(16) << 20;
constexpr qint64 largestMemberSize = qint64(1) << 30;

Container::Kind kindOf(const QByteArray& content)
{
    if (content.startsWith("PK\x03\x04"))
        return Container::Kind::Zip;
    if (content.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Container::Kind::Compound;
    throw notAWorkbook();
}

/// libgsf builds an entry for each sibling of a compound file's root, which a sound file has none of, and then loses
/// it; even unreferencing the file would not free it. A file whose root entry is out of reach libgsf refuses itself.
bool rootHasSiblings(const QByteArray& content)
{
    constexpr qsizetype sectorShiftOffset = 30, directoryOffset = 48, siblingsOffset = 68, largestSectorShift = 30;
    constexpr quint32 none = 0xFFFFFFFF, root = 0;
    if (content.size() < directoryOffset + 4)
        return false;
    const quint16 sectorShift = qFromLittleEndian<quint16>(content.constData() + sectorShiftOffset);
    if (sectorShift > largestSectorShift)
        return false;
    const qint64 entry = (qint64(qFromLittleEndian<quint32>(content.constData() + directoryOffset)) + 1) << sectorShift;
    if (entry > content.size() - siblingsOffset - 8)
        return false;
    for (const int side : {0, 4}) {
        const quint32 sibling = qFromLittleEndian<quint32>(content.constData() + entry + siblingsOffset + side);
        if (sibling != none && sibling != root)
            return true;
    }
    return false;
}

void initializeLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // What it would print about a damaged file reaches the user as an Error.
        for (const char* domain : {"libgsf", "libgsf:msole", "libgsf:zip"})
            g_log_set_handler(
                domain, G_LOG_LEVEL_MASK, [](const char*, GLogLevelFlags, const char*, void*) {}, nullptr);
    });
}

/// The names within a compound file ignore case.
GsfInput* childIgnoringCase(GsfInfile* folder, const QString& name)
{
    for (int index = 0, count = gsf_infile_num_children(folder); index < count; ++index) {
        if (name.compare(QString::fromUtf8(gsf_infile_name_by_index(folder, index)), Qt::CaseInsensitive) == 0)
            return gsf_infile_child_by_index(folder, index);
    }
    return nullptr;
}

} // namespace

void InputDeleter::operator()(GsfInput* input) const
{
    g_object_unref(input);
}

QByteArray Member::read(qint64 maximum)
{
    const QByteArray bytes = unread().first(std::clamp<qint64>(remaining(), 0, maximum)).toByteArray();
    m_position += bytes.size();
    return bytes;
}

QByteArray Member::readAll()
{
    if (m_position > 0)
        return read(remaining());
    // Handed over, not copied: a binary workbook's stream may take a good part of the memory.
    QByteArray bytes = std::exchange(m_bytes, QByteArray(padding, '\0'));
    bytes.truncate(bytes.size() - padding);
    return bytes;
}

Container::Container(const QByteArray& content)
    : m_content(content)
    , m_kind(kindOf(content))
{
    if (m_kind == Kind::Zip) {
        m_zip.emplace(m_content);
        return;
    }
    if (rootHasSiblings(m_content))
        throw damaged();
    initializeLibrary();
    const Input source(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(m_content.constData()), m_content.size(), false));
    GsfInfile* root = gsf_infile_msole_new(source.get(), nullptr);
    if (!root)
        throw damaged();
    m_root.reset(GSF_INPUT(root));
}

bool Container::contains(const QString& path) const
{
    return m_zip ? m_zip->contains(path.toUtf8()) : find(path) != nullptr;
}

Member Container::open(const QString& path) const
{
    if (m_zip) {
        const QByteArray name = path.toUtf8();
        const qint64 largest =
            std::clamp<qint64>(m_content.size() * largestPackingRatio, harmlessMemberSize, largestMemberSize);
        if (m_zip->size(name) > largest)
            throw tooLarge();
        return Member(m_zip->unpack(name, Member::padding));
    }

    const Input input = find(path);
    if (!input)
        throw damaged();
    const qint64 size = gsf_input_size(input.get());
    if (size > m_content.size())
        throw damaged();
    QByteArray bytes(size + Member::padding, '\0');
    if (size > 0 && !gsf_input_read(input.get(), size, reinterpret_cast<guint8*>(bytes.data())))
        throw damaged();
    return Member(std::move(bytes));
}

Input Container::find(const QString& path) const
{
    Input input(GSF_INPUT(g_object_ref(m_root.get())));
    for (const QString& name : path.split('/')) {
        input.reset(childIgnoringCase(GSF_INFILE(input.get()), name));
        if (!input)
            break;
    }
    return input;
}

} // namespace velmark::workbook
