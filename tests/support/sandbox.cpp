#include "tests/support/sandbox.h"

#include "platform/system/folders.h"
#include "platform/system/switches.h"

#include <QDir>

namespace velmark::test {

Sandbox::Sandbox()
{
    static constexpr std::pair<const char*, const char*> variables[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_CONFIG_DIRS", "etc"},
        {"XDG_DATA_DIRS", "share"},
        {"XDG_RUNTIME_DIR", "run"},
        {"TMPDIR", "tmp"},
    };
    for (const auto& [variable, folder] : variables) {
        m_previousEnvironment.insert(variable, qgetenv(variable));
        QDir().mkpath(path(folder));
        qputenv(variable, QFile::encodeName(path(folder)));
    }
    QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(path("home/Desktop"));
    QDir().mkpath(path("program"));
    folders::setProgram(path("program"));
    switches::setArguments({});
}

Sandbox::~Sandbox()
{
    for (const auto& [variable, value] : m_previousEnvironment.asKeyValueRange()) {
        if (value.isEmpty())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value);
    }
    folders::setProgram({});
    switches::setArguments({});
}

QString sourcePath(const QString& path)
{
    return QDir(VELMARK_SOURCE_DIR).filePath(path);
}

QString builtPath(const QString& name)
{
    return QDir(VELMARK_BIN_DIR).filePath(name);
}

} // namespace velmark::test
