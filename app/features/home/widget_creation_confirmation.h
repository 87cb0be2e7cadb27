#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::home {

struct WidgetConfirmationResult
{
    bool accepted = false;
    /// Trimmed; none when blank.
    std::optional<QString> feedback;
};

/// Shows a widget the assistant wants to write and answers the user's choice; closing without
/// a choice is not accepted. Installed in the registry by the widget confirmation dialog; until
/// then every gated write is answered as not accepted.
struct WidgetCreationConfirmation
{
    std::function<QCoro::Task<WidgetConfirmationResult>(
        QPointer<QObject> context, bool widgetExists, widget_spec::TavroloWidgetSpecV2 widget)>
        show;
};

} // namespace tavrolo::home
