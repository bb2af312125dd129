#include "dao/unit_crypto.h"

#include "platform/system/code_page.h"
#include "platform/system/error.h"
#include "platform/system/trimming.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <memory>

namespace velmark {

namespace {

constexpr QLatin1String prefix("ENCRYPTED:");
constexpr qsizetype blockSize = 16;

enum class Direction { Decrypt, Encrypt };

const uchar* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const uchar*>(data.constData());
}

QByteArray runCipher(const EVP_CIPHER* cipher, const QByteArray& key, const QByteArray& vector, const QByteArray& input,
                     Direction direction)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    QByteArray output(input.size() + blockSize, '\0');
    int length = 0;
    const bool done = context
                      && EVP_CipherInit_ex(context.get(), cipher, nullptr, bytesOf(key), bytesOf(vector),
                                           direction == Direction::Encrypt)
                      && EVP_CipherUpdate(context.get(), reinterpret_cast<uchar*>(output.data()), &length,
                                          bytesOf(input), int(input.size()));
    if (!done || length != input.size())
        throw Error("The AES cipher is not available.");
    return output.first(length);
}

QByteArray transform(const QByteArray& keyText, const QByteArray& input, Direction direction)
{
    const QByteArray key = QCryptographicHash::hash(keyText, QCryptographicHash::Sha256);
    const QByteArray zeros(blockSize, '\0');
    const QByteArray vector = runCipher(EVP_aes_256_ecb(), key, zeros, zeros, Direction::Encrypt);
    return runCipher(EVP_aes_256_cfb8(), key, vector, input, direction);
}

} // namespace

TBrisklaneCrypto::TBrisklaneCrypto(const QString& key)
{
    setKey(key);
}

const QByteArray& TBrisklaneCrypto::key() const
{
    if (m_key.size() < shortestKey)
        throw Error("Invalid key. Please set the crypto key beforehand");
    return m_key;
}

void TBrisklaneCrypto::setKey(const QString& key)
{
    m_key = ansi::encode(key);
}

bool TBrisklaneCrypto::isEncrypted(const QString& data)
{
    return data.startsWith(prefix);
}

QString TBrisklaneCrypto::EncryptString(const QString& data) const
{
    return prefix + QString::fromLatin1(transform(key(), ansi::encodeLosslessly(data), Direction::Encrypt).toBase64());
}

QString TBrisklaneCrypto::DecryptString(const QString& data)
{
    m_decryptSuccessful = false;
    if (!isEncrypted(data))
        return data;

    const QByteArray& keyText = key();
    const QByteArray body = data.sliced(prefix.size()).toLatin1().simplified().replace(" ", "");
    const auto cipherBytes = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
    if (!cipherBytes)
        throw Error("The encrypted text is damaged.");
    const QByteArray plain = transform(keyText, *cipherBytes, Direction::Decrypt);
    m_decryptSuccessful = true;
    return trimBlanksAndControls(ansi::decodeHonouringMark(plain));
}

void TBrisklaneCrypto::PadPayLoad(QByteArray& payload, int blockBits, char padding)
{
    const int size = blockBits / 8;
    payload.append(size - payload.size() % size, padding);
}

QString TBrisklaneCrypto::Nullify(const QString& text, int size)
{
    const qsizetype blocks = std::max<qsizetype>(1, (text.size() + size - 1) / size);
    return text.leftJustified(blocks * size, QChar::Null);
}

} // namespace velmark
