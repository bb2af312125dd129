#include "workspace/attributes/form_show_attributes.h"

#include "workspace/attributes/check_list.h"
#include "workspace/attributes/field_visibility.h"
#include "workspace/window/dialog_buttons.h"

#include <QVBoxLayout>

namespace velmark {

TfrmShowAttributes::TfrmShowAttributes(const QStringList& fieldNames, const FieldVisibility& visibility,
                                       QWidget* parent)
    : QDialog(parent)
    , m_attributes(new CheckList)
{
    setWindowTitle("Attribute Visibility");
    m_attributes->setObjectName("chkAttributes");
    for (const QString& name : fieldNames)
        m_attributes->addEntry(name, visibility.GetFieldEnabled(name, false));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_attributes);
    layout->addWidget(okCancelButtons(*this));
    resize(340, 460);
}

QStringList TfrmShowAttributes::checkedFields() const
{
    return m_attributes->checkedEntries();
}

} // namespace velmark
