#pragma once

#include "runtime/tasks.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QBoxLayout>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <any>

namespace tavrolo::planning::internal {

/// The foot of a planning dialog: Cancel, the primary button and the spinner that stands in
/// for the primary while it works.
struct DialogActions
{
    kit::TavroloOutlinedButton *cancel = nullptr;
    kit::TavroloButton *primary = nullptr;
    kit::TavroloSpinner *spinner = nullptr;
};

struct DialogActionTexts
{
    QString cancel;
    QString cancelName;
    QString primary;
    QString primaryName;
    /// What the log calls the primary's work.
    QString task;
};

/// The actions of `dialog`, their row added to `into` and shown only when `shown` (a sheet
/// has its own confirm): Cancel closes the dialog with `cancelled`, the primary runs its `run`.
template<typename Dialog>
DialogActions dialogActions(Dialog *dialog,
                            const DialogActionTexts &texts,
                            QCoro::Task<void> (Dialog::*run)(),
                            QBoxLayout *into,
                            bool shown,
                            std::any cancelled = {})
{
    DialogActions made;
    made.cancel = new kit::TavroloOutlinedButton(
        texts.cancel, [dialog, cancelled] { kit::OverlayHost::finish(dialog, cancelled); }, dialog);
    made.cancel->setObjectName(texts.cancelName);
    made.primary =
        new kit::TavroloButton(texts.primary,
                               {.onPressed =
                                    [self = QPointer<Dialog>(dialog), run, task = texts.task] {
                                        if (self)
                                            runtime::fireAndForget((self.data()->*run)(), task);
                                    }},
                               dialog);
    made.primary->setObjectName(texts.primaryName);
    made.spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, dialog);
    QWidget *row = actionRow(made.cancel, made.primary, made.spinner, dialog);
    into->addWidget(row);
    row->setVisible(shown);
    return made;
}

} // namespace tavrolo::planning::internal
