#pragma once

#include <QString>

namespace velmark {

/// The string cipher: "ENCRYPTED:" and Base64 of AES-256-CFB8 over the text's ANSI bytes.
///
/// A text that the code page cannot hold is enciphered as UTF-8 with a byte-order mark.
class TBrisklaneCrypto
{
public:
    static constexpr qsizetype shortestKey = 3;

    explicit TBrisklaneCrypto(const QString& key);

    /// Throws when the key is too short to be used.
    const QByteArray& key() const;
    void setKey(const QString& key);

    static bool isEncrypted(const QString& data);
    QString EncryptString(const QString& data) const;
    /// A text without the prefix comes back unchanged. Throws when what follows the prefix is not Base64.
    QString DecryptString(const QString& data);
    /// Whether the last DecryptString() deciphered anything; a wrong key goes unnoticed.
    bool DecryptSuccessful() const { return m_decryptSuccessful; }

    /// Fills the last block, or adds a whole one when it is full.
    static void PadPayLoad(QByteArray& payload, int blockBits, char padding);
    /// Lengthens the text with NULs to a multiple of `size`, and at least to `size`.
    static QString Nullify(const QString& text, int size);

private:
    QByteArray m_key;
    bool m_decryptSuccessful = false;
};

} // namespace velmark
