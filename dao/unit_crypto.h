#pragma once

#include <QString>

namespace velmark {

/// The string cipher: "ENCRYPTED:" and Base64 of AES-256-CFB8 over the text's ANSI bytes.
class TBrisklaneCrypto
{
public:
    explicit TBrisklaneCrypto(const QString& key);

    QString EncryptString(const QString& data) const;
    /// A text without the prefix comes back unchanged.
    QString DecryptString(const QString& data);

private:
    QByteArray m_key;
};

} // namespace velmark
