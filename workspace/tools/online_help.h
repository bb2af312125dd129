#pragma once

class QWidget;

namespace velmark {

/// Opens the help file beside the program, or says why it cannot.
void showOnlineHelp(QWidget* parent);

} // namespace velmark
