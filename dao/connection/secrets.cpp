#include "dao/connection/secrets.h"

#include "dao/unit_crypto.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QRandomGenerator>

namespace velmark::secrets {

namespace {

constexpr char keyVariable[] = "VELMARK_CONNECTION_KEY";
constexpr int keyLength = 38;

QByteArray randomKey()
{
    QByteArray key(keyLength, '\0');
    for (char& character : key)
        character = char(QRandomGenerator::system()->bounded('!', '~' + 1));
    return key;
}

void makeKeyIfMissing()
{
    if (!qEnvironmentVariableIsEmpty(keyVariable) || QFile::exists(keyFilePath()))
        return;
    const files::Lock lock(keyFilePath());
    if (!QFile::exists(keyFilePath()))
        files::write(keyFilePath(), randomKey() + '\n', files::Access::OwnerOnly);
}

TBrisklaneCrypto cipher()
{
    if (!qEnvironmentVariableIsEmpty(keyVariable))
        return TBrisklaneCrypto(qEnvironmentVariable(keyVariable));
    const QString key = files::readLines(keyFilePath()).value(0);
    if (key.size() < TBrisklaneCrypto::shortestKey)
        throw Error(QString("The key file \"%1\" is damaged.").arg(QDir::toNativeSeparators(keyFilePath())));
    return TBrisklaneCrypto(key);
}

} // namespace

QString keyFilePath()
{
    return folders::applicationData() + "/Brisklane/connection.key";
}

QString seal(const QString& secret)
{
    makeKeyIfMissing();
    return cipher().EncryptString(secret);
}

QString unseal(const QString& stored)
{
    return TBrisklaneCrypto::isEncrypted(stored) ? cipher().DecryptString(stored) : stored;
}

} // namespace velmark::secrets
