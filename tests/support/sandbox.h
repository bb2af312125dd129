#pragma once

#include <QMap>
#include <QTemporaryDir>

namespace velmark::test {

/// An empty machine for as long as it lives: home, settings, registry, temporary and program folders of its own.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Q_DISABLE_COPY_MOVE(Sandbox)

    /// A path for the test's own files.
    QString path(const QString& name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
    QMap<QByteArray, QByteArray> m_previousEnvironment;
};

/// A file of the source tree, by its path from the top.
QString sourcePath(const QString& path);
/// A file that the build puts beside the program.
QString builtPath(const QString& name);

} // namespace velmark::test
