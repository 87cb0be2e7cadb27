#pragma once

#include "runtime/tasks.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

namespace tavrolo::planning::internal {

/// What a page sheet is shown with when its trailing check, not a close button, ends it: the
/// builder of the body `make` makes (with the sheet's padding), and `options` with the check
/// that runs the body's `confirm` (logged as `task`; the check named `confirmName` if given).
template<typename Body, typename Make>
[[nodiscard]] std::pair<kit::SurfaceBuilder, kit::PageSheetOptions>
confirmingPageSheet(Make make,
                    QCoro::Task<void> (Body::*confirm)(),
                    QString task,
                    kit::PageSheetOptions options,
                    QString confirmName = {})
{
    // The body is made when the sheet opens; the check reaches it while it lives.
    auto body = std::make_shared<QPointer<Body>>();
    kit::SurfaceBuilder build = [make = std::move(make), body] {
        Body *content = make();
        *body = content;
        return pageSheetBody(content);
    };
    options.trailing =
        [body, confirm, task = std::move(task), confirmName = std::move(confirmName)] {
            QWidget *check = kit::TavroloDialog::pageSheetTrailingConfirm([body, confirm, task] {
                if (const QPointer<Body> content = *body)
                    runtime::fireAndForget((content.data()->*confirm)(), task);
            });
            if (!confirmName.isEmpty())
                check->setObjectName(confirmName);
            return check;
        };
    options.showCloseButton = false;
    return {std::move(build), std::move(options)};
}

} // namespace tavrolo::planning::internal
