#include "dao/unit_crypto.h"

#include "platform/system/error.h"
#include "tests/support/printing.h"

#include <QProcess>

namespace velmark::test {

namespace {

QByteArray openssl(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start("openssl", arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished() && process.exitCode() == 0);
    return process.readAllStandardOutput();
}

} // namespace

TEST(Cipher, AgreesWithTheOpensslTool)
{
    const QString key = openssl({"dgst", "-sha256", "-binary"}, "cl\xE9 key").toHex();
    const QString vector = openssl({"enc", "-aes-256-ecb", "-nopad", "-K", key}, QByteArray(16, '\0')).toHex();
    const QString expected = "ENCRYPTED:"
                             + openssl({"enc", "-aes-256-cfb8", "-K", key, "-iv", vector, "-a", "-A"},
                                       "Provider=SQLOLEDB.1;Password=\x80\xE9;Data Source=a name longer than a line");

    TBrisklaneCrypto cipher("clé key");
    const QString plain = "Provider=SQLOLEDB.1;Password=€é;Data Source=a name longer than a line";
    EXPECT_EQ(cipher.EncryptString(plain), expected.trimmed());
    EXPECT_EQ(cipher.DecryptString(expected + "\r\n"), plain);
    EXPECT_TRUE(cipher.DecryptSuccessful());

    EXPECT_EQ(cipher.DecryptString("encrypted:AAAA "), "encrypted:AAAA ");
    EXPECT_FALSE(cipher.DecryptSuccessful());
}

TEST(Cipher, KeepsAnyTextButItsOuterBlanks)
{
    TBrisklaneCrypto cipher("key");
    EXPECT_EQ(cipher.EncryptString(""), "ENCRYPTED:");
    EXPECT_EQ(cipher.DecryptString("ENCRYPTED:"), "");
    EXPECT_EQ(cipher.DecryptString(cipher.EncryptString(" /магазин/猫 \x01")), "/магазин/猫");
}

TEST(Cipher, RefusesAShortKeyAndDamagedText)
{
    TBrisklaneCrypto unusable("ab");
    EXPECT_THAT([&] { unusable.EncryptString("x"); },
                testing::ThrowsMessage<Error>("Invalid key. Please set the crypto key beforehand"));
    EXPECT_THROW(unusable.DecryptString("ENCRYPTED:AAAA"), Error);
    EXPECT_EQ(unusable.DecryptString("plain"), "plain");
    EXPECT_THROW(TBrisklaneCrypto("key").DecryptString("ENCRYPTED:AA#A"), Error);
}

} // namespace velmark::test
