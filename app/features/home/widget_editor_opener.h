#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::home {

/// What the home page asks of the add-widget editor.
struct AddWidgetEditorRequest
{
    /// The view the editor opens from (it finds its window there).
    QPointer<QObject> context;
    /// The phone form (a pushed page) rather than the framed dialog.
    bool phoneForm = false;
    std::optional<int> laneIndex;
    std::optional<int> sectionIndex;
    /// Called with the new widget when the user saves; the editor closes once it completes.
    std::function<QCoro::Task<void>(widget_spec::TavroloWidgetSpecV2)> onCreated;
};

/// What the home page asks of the editor of a widget on the dashboard.
struct EditWidgetEditorRequest
{
    QPointer<QObject> context;
    /// The phone form (a pushed page) rather than the framed dialog.
    bool phoneForm = false;
    widget_spec::TavroloWidgetSpecV2 widget;
    /// Called with the changed widget when the user saves; the editor closes once it completes.
    std::function<QCoro::Task<void>(widget_spec::TavroloWidgetSpecV2)> onSaved;
};

/// Opens the add/edit widget editor in add mode. The editor's module registers it in the
/// service registry; until then the home page's "Add widget" opens nothing.
class WidgetEditorOpener
{
public:
    virtual ~WidgetEditorOpener() = default;

    /// Completes when the editor has been opened.
    virtual QCoro::Task<void> openAddWidgetEditor(AddWidgetEditorRequest request) = 0;

    /// Opens the editor on a widget; an editor without an edit form opens nothing.
    virtual QCoro::Task<void> openEditWidgetEditor(EditWidgetEditorRequest /*request*/)
    {
        co_return;
    }
};

} // namespace tavrolo::home
