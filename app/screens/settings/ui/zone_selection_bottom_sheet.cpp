/*
 * Shows an editor widget in a page sheet and runs the caller's save from the button in its header.
 * show() puts one shared state behind both the button and the sheet's content, then waits for the
 * sheet to end. A press starts handleSave(), which either finishes the sheet with true or reports
 * the error and leaves it open for another try.
 */
#include "screens/settings/ui/zone_selection_bottom_sheet.h"

#include "runtime/tasks.h"
#include "screens/settings/ui/zone_input_row.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace tavrolo::settings_ui {

namespace {

struct SheetState
{
    ZoneSelectionBottomSheet::SaveAction onSave;
    QPointer<QWidget> content;
    bool saving = false;
};

// Takes the state by value, so the coroutine keeps it alive while suspended, even if the sheet has
// gone.
QCoro::Task<void> handleSave(std::shared_ptr<SheetState> state)
{
    if (state->saving)
        co_return;
    state->saving = true;
    std::optional<QString> failure;
    // Covers both the call and the await, so an error thrown before the task exists is caught as
    // well.
    try {
        auto saving = state->onSave();
        co_await std::move(saving);
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    // The sheet may have been dismissed during the save; there is then nothing to finish and
    // nowhere to show an error.
    if (!state->content)
        co_return;
    if (failure) {
        state->saving = false;
        kit::showTavroloErrorSnackbar(state->content,
                                      QStringLiteral("Save failed: Error saving: ") + *failure);
        co_return;
    }
    // Saved: the sheet is on its way out, and a press on "Save" meanwhile stores nothing more.
    kit::OverlayHost::finish(state->content, true);
}

} // namespace

QCoro::Task<std::optional<bool>>
ZoneSelectionBottomSheet::show(QWidget *context, QWidget *editor, SaveAction onSave, QString title)
{
    const auto state = std::make_shared<SheetState>();
    state->onSave = std::move(onSave);
    const QPointer<QWidget> owned(editor);
    kit::PageSheetOptions options{.title = std::move(title)};
    options.showCloseButton = false;
    options.headerAtEveryWidth = true;
    options.trailing = [state] {
        QWidget *button = kit::TavroloDialog::pageSheetTrailingConfirm(
            [state] { runtime::fireAndForget(handleSave(state), QStringLiteral("zone save")); });
        button->setObjectName(QStringLiteral("zone-sheet-save"));
        return button;
    };
    const kit::SurfaceBuilder builder = [state, owned]() -> QWidget * {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("zone-sheet"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *frame = new QWidget;
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        // The guarded pointer skips an editor destroyed before the sheet was built. Adding it to
        // the layout makes it a child of frame.
        if (owned) {
            owned->setMaximumWidth(tabletContentWidth);
            column->addWidget(owned, 0, Qt::AlignTop | Qt::AlignHCenter);
        }
        scroll->setWidget(frame);
        state->content = scroll;
        return scroll;
    };
    auto showing = kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
    co_return co_await std::move(showing);
}

} // namespace tavrolo::settings_ui
