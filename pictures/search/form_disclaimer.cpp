#include "pictures/search/form_disclaimer.h"

#include "platform/ui/dialog_parts.h"

#include <QVBoxLayout>

namespace velmark {

namespace {

constexpr char noticeText[] =
    "Product makers, distributors and others often publish useful product images on their web sites.\n\n"
    "Before you copy such an image to your web store, you must obtain permission from whoever owns it. This tool only "
    "helps you to locate product images, on the understanding that you copy none without that permission.\n\n"
    "By clicking I AGREE you acknowledge this, and you agree to indemnify Brisklane against any liability arising "
    "from infringing the owners' rights to such images.";

} // namespace

TfrmDisclaimer::TfrmDisclaimer(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmDisclaimer");
    setWindowTitle("Image Search Disclaimer");

    auto* notice = new QLabel(noticeText);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignTop);

    QDialogButtonBox* buttons = dialogButtons(*this, QDialogButtonBox::Cancel);
    buttons->addButton("I &Agree", QDialogButtonBox::AcceptRole)->setObjectName("btnAgree");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice, 1);
    layout->addWidget(buttons);

    constexpr QSize usualSize(426, 232);
    setFixedSize(usualSize.expandedTo({0, heightForWidth(usualSize.width())}));
}

} // namespace velmark
