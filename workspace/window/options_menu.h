#pragma once

#include "workspace/items/view_options.h"

#include <QObject>

class QAction;

namespace velmark {

class AppContext;
class MainActions;
class PendingBatch;
class TBriskXPThemeZebraGRID;

/// The view options of the Options menu: it restores them, stores each change and says what the change calls for.
class OptionsMenu : public QObject
{
    Q_OBJECT

public:
    OptionsMenu(AppContext& context, MainActions& actions, TBriskXPThemeZebraGRID& grid, PendingBatch& batch);

    const ViewOptions& options() const { return m_options; }

signals:
    /// The item list needs other columns.
    void reloadNeeded();
    void extendedEditorToggled();

private:
    void bindGridOption(QAction* action, const QString& key, const std::function<void(bool)>& apply);
    void changeListOption(bool& option, bool value);
    void chooseDescriptionField(bool useNotes);
    void showOptions();

    AppContext& m_context;
    MainActions& m_actions;
    PendingBatch& m_batch;
    ViewOptions m_options;
};

} // namespace velmark
