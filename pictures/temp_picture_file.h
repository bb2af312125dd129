#pragma once

#include <QTemporaryFile>

namespace velmark {

/// A unique name for a JPEG file in the temporary folder. Nothing of it is left there afterwards.
class TempPictureFile
{
public:
    /// Throws when no name can be had.
    TempPictureFile();
    ~TempPictureFile();
    Q_DISABLE_COPY_MOVE(TempPictureFile)

    QString path() const { return m_reservation.fileName() + ".jpg"; }

private:
    /// An empty file that keeps other programs off the name.
    QTemporaryFile m_reservation;
};

} // namespace velmark
