// The build's tool that turns the readable edition configuration into VEL.config.

#include "dao/unit_XMLUtils.h"
#include "dao/unit_crypto.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QCoreApplication>

#include <iostream>

using namespace velmark;

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        if (arguments.size() != 4)
            throw Error("Usage: velmark-encipher KEY XML-FILE OUTPUT-FILE");
        const QString xml = QString::fromUtf8(files::read(arguments[2]));
        if (LoadXmlDocument(xml).isNull())
            throw Error(arguments[2] + " is not well-formed XML.");
        files::write(arguments[3], TBrisklaneCrypto(arguments[1]).EncryptString(xml).toLatin1());
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return EXIT_FAILURE;
    }
}
