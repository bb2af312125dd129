#include "workspace/tools/online_help.h"

#include "platform/system/folders.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QUrl>

namespace velmark {

void showOnlineHelp(QWidget* parent)
{
    const QString path = folders::program() + "/ZevVEL.chm";
    if (!QFile::exists(path))
        prompt::information(parent, "Online Help", "The help file, ZevVEL.chm, is not installed beside the program.");
    else if (!prompt::open(QUrl::fromLocalFile(path)))
        prompt::error(parent, "Online Help", "There is no program on this computer that opens ZevVEL.chm.");
}

} // namespace velmark
