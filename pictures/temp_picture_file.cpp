#include "pictures/temp_picture_file.h"

#include "platform/system/error.h"
#include "platform/system/folders.h"

namespace velmark {

TempPictureFile::TempPictureFile()
    : m_reservation(folders::temporary() + "/~VEL-XXXXXX.tmp")
{
    if (!m_reservation.open())
        throw Error(m_reservation.errorString());
}

TempPictureFile::~TempPictureFile()
{
    QFile::remove(path());
}

} // namespace velmark
