#pragma once

#include <QString>

/// Puts secrets (the connection string, the key of a web service) into a form that is fit for the settings.
///
/// The cipher key belongs to the installation: the variable VELMARK_CONNECTION_KEY, else the text of keyFilePath().
/// The first seal() makes that file, with a random key and readable by its owner only. Failures throw an Error.
namespace velmark::secrets {

QString keyFilePath();

QString seal(const QString& secret);
/// A text that was never sealed comes back unchanged. One sealed under another key comes back as nonsense.
QString unseal(const QString& stored);

} // namespace velmark::secrets
