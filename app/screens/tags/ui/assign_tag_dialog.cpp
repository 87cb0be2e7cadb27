/*
 * Opens the tag assignment form, as a modal dialog or as a page sheet on mobile sizes, and drives
 * it until tags are written or the user gives up. Both paths share one AssignTagState, which the
 * form fills in and performAssignment reads, so input outlives any single view. The dialog path
 * closes first, writes afterwards and loops with a new view on failure; the sheet path writes
 * while the sheet is still up. After a successful write with the context still alive, onSave runs
 * first, then the similar-sessions flow starts when a session was tagged.
 */
#include "screens/tags/ui/assign_tag_dialog.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/tags/ui/assign_tag_view.h"
#include "screens/tags/ui/internal/confirm_sheet.h"
#include "screens/tags/ui/similar_sessions_flow.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/window_metrics.h"

#include <QPointer>
#include <QTimer>

namespace tavrolo::tags_ui {

using l10n::L10n;

namespace {

QString dialogTitle(bool forSession)
{
    return forSession ? L10n::pick(u"Assign tag to session", u"Määritä tunniste harjoitukselle")
                      : L10n::pick(u"Assign tag to date", u"Määritä tunniste päivälle");
}

/// The similar-sessions flow with the written tags, only after a session was tagged.
void findAndSuggestSimilarSessions(QPointer<QWidget> context,
                                   std::vector<TagModel> tags,
                                   std::optional<QString> sessionId)
{
    // The context is held weakly and may have gone during the write. A date assignment has no
    // sessionId and stops here too.
    if (!context || !sessionId || tags.empty())
        return;
    // Not awaited, so the assign dialog reports its result without waiting for this second flow to
    // end.
    runtime::fireAndForget(showSimilarSessionsTaggingFlow(context, std::move(tags), *sessionId),
                           QStringLiteral("similar sessions"));
}

std::vector<kit::TavroloDialogAction<bool>> dialogActions()
{
    // The bool in each action is what the dialog resolves to: false for Cancel, true for Assign.
    return {{L10n::pick(u"Cancel", u"Peruuta"), false, kit::TavroloDialogActionStyle::Cancel},
            {L10n::pick(u"Assign", u"Määritä"), true, kit::TavroloDialogActionStyle::Primary}};
}

QCoro::Task<bool> showDialogWithValidation(QPointer<QWidget> context,
                                           std::shared_ptr<AssignTagState> state,
                                           OnTagsSaved onSave)
{
    const QString title = dialogTitle(state->sessionId.has_value());
    // Shown again with the same state after a failed attempt: tags, date, comment and error
    // stay, and so do the rows already written.
    while (context) {
        // Each round needs a new view. Its constructor points state->changed at itself, so
        // refreshes go to the view now shown.
        auto *view = new AssignTagView(state, false);
        view->setMinimumSize(460, 420);
        view->setMaximumSize(560, 600);
        kit::TavroloDialogOptions<bool> options{
            .title = title, .actions = dialogActions(), .maxWidth = 560.0};
        auto shown = kit::TavroloDialog::show<bool>(context, view, std::move(options));
        const std::optional<bool> confirmed = co_await std::move(shown);
        // A dialog dismissed without a choice gives an empty result and counts as Cancel.
        if (!confirmed || !*confirmed)
            co_return false;
        auto attempt = performAssignment(state);
        const std::optional<std::vector<TagModel>> written = co_await std::move(attempt);
        // The context can be destroyed while the write is awaited. Then onSave is skipped and the
        // result is false, whatever the write returned.
        if (!context)
            co_return false;
        // performAssignment has left its error in the state, and the next view shows it.
        if (!written)
            continue;
        if (onSave)
            onSave(*written);
        findAndSuggestSimilarSessions(context, *written, state->sessionId);
        co_return true;
    }
    co_return false;
}

// The sheet's confirm: the sheet stays open with the error, or closes before onSave runs.
QCoro::Task<void> confirmSheet(std::shared_ptr<QPointer<AssignTagView>> held,
                               std::shared_ptr<AssignTagState> state,
                               std::shared_ptr<bool> saved,
                               QPointer<QWidget> context,
                               OnTagsSaved onSave)
{
    // The sheet is still open here, so state->changed lets its view show the spinner and later the
    // error.
    auto attempt = performAssignment(state);
    const std::optional<std::vector<TagModel>> written = co_await std::move(attempt);
    if (!written || !context)
        co_return;
    *saved = true;
    // saved is set before the sheet is finished, because finishing lets
    // showPageSheetWithValidation resume and read it. The view is checked since the sheet may have
    // been dismissed during the write.
    if (*held)
        kit::OverlayHost::finish(*held, true);
    if (onSave)
        onSave(*written);
    // After the sheet has gone.
    QTimer::singleShot(0, context, [context, tags = *written, id = state->sessionId] {
        findAndSuggestSimilarSessions(context, tags, id);
    });
}

QCoro::Task<bool> showPageSheetWithValidation(QPointer<QWidget> context,
                                              std::shared_ptr<AssignTagState> state,
                                              OnTagsSaved onSave)
{
    // Both values are shared between the builder, the confirm callback and this coroutine. held
    // stays null until the builder has made the view.
    const auto held = std::make_shared<QPointer<AssignTagView>>();
    const auto saved = std::make_shared<bool>(false);
    const kit::SurfaceBuilder builder = [held, state] {
        return internal::scrolledSheetPage([&held, &state](QWidget *page) {
            auto *view = new AssignTagView(state, true, page);
            *held = view;
            return view;
        });
    };
    auto shown = internal::showConfirmSheet(
        context,
        builder,
        dialogTitle(state->sessionId.has_value()),
        [held, state, saved, context, onSave] {
            // Ignores a second tap during a write. The task starts running at once, so
            // performAssignment sets saving before control returns from the first tap.
            if (state->saving)
                return;
            runtime::fireAndForget(confirmSheet(held, state, saved, context, onSave),
                                   QStringLiteral("assign tags"));
        });
    // The sheet's own result is ignored; saved tells whether a write succeeded, and a dismissed
    // sheet leaves it false.
    co_await std::move(shown);
    co_return *saved;
}

} // namespace

QCoro::Task<bool> showAssignTagDialog(QWidget *contextWidget,
                                      common::DateTime date,
                                      std::optional<QString> sessionId,
                                      OnTagsSaved onSave)
{
    const QPointer<QWidget> context(contextWidget);
    if (!context)
        co_return false;
    auto state = std::make_shared<AssignTagState>();
    state->selectedDate = date;
    state->sessionId = std::move(sessionId);
    // The layout is chosen once, at opening; resizing the window later does not switch an open
    // form to the other one.
    auto shown = kit::WindowMetrics::of(contextWidget)->isMobileSize()
                     ? showPageSheetWithValidation(context, state, std::move(onSave))
                     : showDialogWithValidation(context, state, std::move(onSave));
    co_return co_await std::move(shown);
}

QCoro::Task<bool> RegisteredAssignTagDialog::show(QWidget *context,
                                                  common::DateTime date,
                                                  std::optional<QString> sessionId,
                                                  OnTagsSaved onSave)
{
    auto shown = showAssignTagDialog(context, date, std::move(sessionId), std::move(onSave));
    co_return co_await std::move(shown);
}

} // namespace tavrolo::tags_ui
