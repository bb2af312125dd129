#pragma once

#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QDir>

#include <filesystem>
#include <optional>

namespace velmark {

/// A settings file that other instances of the program share, parsed again only when it has changed.
///
/// `Document` is a comparable value with `toBytes()` and a static `parse(bytes)` that gives nothing for damaged bytes,
/// which may be none at all.
template <typename Document>
class ParsedFile
{
public:
    explicit ParsedFile(QString path, files::Access access = files::Access::Default)
        : m_path(std::move(path))
        , m_access(access)
    {}

    const QString& path() const { return m_path; }

    /// The present content, valid until the next call. A file that is missing, unreadable or damaged reads as empty.
    const Document& read()
    {
        std::error_code missing;
        const auto modified = std::filesystem::last_write_time(m_path.toStdU16String(), missing);
        if (missing || modified != m_settledTime) {
            load();
            // File times are coarse: a file that has only just changed can change again and keep its time.
            if (!missing && m_problem.isEmpty() && Time::clock::now() - modified > std::chrono::seconds(2))
                m_settledTime = modified;
        }
        return m_document;
    }

    /// Why read() gives an empty document although the file is there: it cannot be read or is damaged. Empty when
    /// the file is sound or missing.
    const QString& problem()
    {
        read();
        return m_problem;
    }

    /// Applies `edit` to the latest content and saves the result. A damaged file is left as it is, with an Error.
    template <typename Edit>
    void update(Edit edit)
    {
        if (!edited(edit))
            return;
        const files::Lock lock(m_path);
        if (const std::optional<Document> document = edited(edit)) {
            const QByteArray bytes = document->toBytes();
            files::write(m_path, bytes, m_access);
            m_bytes = bytes;
            m_document = *document;
        }
    }

private:
    using Time = std::filesystem::file_time_type;

    /// Nothing when the edit changes nothing.
    template <typename Edit>
    std::optional<Document> edited(Edit& edit)
    {
        load();
        if (!m_problem.isEmpty())
            throw Error(m_problem);
        Document document = m_document;
        edit(document);
        return document == m_document ? std::nullopt : std::optional(std::move(document));
    }

    void load()
    {
        m_settledTime.reset();
        m_problem.clear();
        try {
            // Only a missing file stands for a first run; an empty one is for the document to judge.
            std::optional<QByteArray> bytes;
            if (QFile::exists(m_path))
                bytes = files::read(m_path);
            if (bytes != m_bytes)
                m_document = bytes ? parse(*bytes) : Document();
            m_bytes = bytes;
        } catch (const Error& failure) {
            m_problem = failure.message();
            m_bytes.reset();
            m_document = {};
        }
    }

    Document parse(const QByteArray& bytes) const
    {
        if (std::optional<Document> document = Document::parse(bytes))
            return *std::move(document);
        throw Error(QString("The settings file \"%1\" is damaged. No settings can be saved until it is repaired or "
                            "removed.")
                        .arg(QDir::toNativeSeparators(m_path)));
    }

    QString m_path;
    files::Access m_access;
    /// Nothing for a missing file.
    std::optional<QByteArray> m_bytes;
    Document m_document;
    QString m_problem;
    std::optional<Time> m_settledTime;
};

} // namespace velmark
