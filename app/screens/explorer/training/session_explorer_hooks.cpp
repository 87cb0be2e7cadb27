/*
 * Fills the struct of callables through which the session explorer's controller reaches dialogs,
 * snackbars, the details page, the theme, the metric query and the stored sessions. The
 * controller's code can thus work without naming these itself, and another set of callables can
 * take their place. The lambdas for details, samples and deletion hold the registry or the
 * database by reference, so both must outlive the returned hooks and their copies.
 */
#include "features/tags/usecases/tag_use_cases.h"
#include "features/training/data/save_session.h"
#include "features/user_themes/tavrolo_theme_provider.h"
#include "navigation/tavrolo_navigator.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/training/details_view/training_session_details.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// The kit's side of the controller: its dialog, its snackbars and the navigator.
namespace tavrolo::explorer {

namespace {

kit::SnackbarType snackbarType(ExplorerNoticeKind kind)
{
    switch (kind) {
    case ExplorerNoticeKind::Info:
        return kit::SnackbarType::Info;
    case ExplorerNoticeKind::Success:
        return kit::SnackbarType::Success;
    case ExplorerNoticeKind::Error:
        // Leaves the switch for the return below it, which also gives a value outside the three
        // kinds the error look.
        break;
    }
    return kit::SnackbarType::Error;
}

} // namespace

QCoro::Task<bool> showBatchConfirmationDialog(QObject *context, QString message, int count)
{
    // A null context, or one that is no widget, has no place to show a dialog: the answer is then
    // "no", before any content is built.
    QPointer<QWidget> widget = qobject_cast<QWidget *>(context);
    if (!widget)
        co_return false;
    const auto &tokens = kit::ThemeService::current();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("batchConfirmationContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(kit::makeStyledLabel(message, tokens.app.text.bodyMedium, content));
    column->addWidget(kit::makeStyledLabel(
        QStringLiteral("This will add %1 sessions to the workbench.").arg(count),
        tokens.app.text.bodySmall,
        content));
    kit::TavroloDialogOptions<bool> options{
        .title = QStringLiteral("Confirm Batch Add"),
        .actions =
            std::vector<kit::TavroloDialogAction<bool>>{
                {QStringLiteral("Cancel"), false, kit::TavroloDialogActionStyle::Cancel},
                {QStringLiteral("Add Sessions"), true, kit::TavroloDialogActionStyle::Primary}},
        .maxWidth = 480.0,
        .barrierDismissible = true};
    // Closing the dialog without choosing an action leaves no value, which counts as Cancel, so
    // sessions are added on an explicit "Add Sessions" alone.
    const auto chosen = co_await kit::TavroloDialog::show<bool>(widget, content, options);
    co_return chosen.value_or(false);
}

SessionExplorerHooks defaultSessionExplorerHooks(database::TavroloDatabase &database,
                                                 runtime::ServiceRegistry &registry)
{
    SessionExplorerHooks hooks;
    hooks.confirmBatchAdd = showBatchConfirmationDialog;
    hooks.notice = [](QObject *context, QString message, ExplorerNoticeKind kind) {
        // A notice whose context is no widget is dropped without a sound.
        if (auto *widget = qobject_cast<QWidget *>(context))
            kit::showTavroloSnackbar(widget, message, snackbarType(kind));
    };
    hooks.openDetails = [&registry](const training::TrainingSession &session, QString title) {
        navigation::TavroloNavigator::to(
            new training_details_view::TrainingSessionDetails(session, registry), title);
    };
    hooks.themeDatePattern = []() -> std::optional<QString> {
        // Without a registered theme provider there is no pattern, and the caller has to cope with
        // none.
        if (const auto theme = user_themes::TavroloThemeProvider::of())
            return theme->dateFormat;
        return std::nullopt;
    };
    hooks.metricQuery = registryMetricQuery(registry);
    hooks.sessionSamples = [&registry](QStringList ids, QStringList variables) {
        return training::getMultipleSessionsSamplesByVariable(
            registry, std::move(ids), std::move(variables));
    };
    hooks.deleteSession = [&database, &registry](QString sessionId) {
        return training::deleteTrainingSession(database, registry, std::move(sessionId));
    };
    hooks.removeTag = [](QString tagId) { return tags::removeTag(std::move(tagId)); };
    return hooks;
}

} // namespace tavrolo::explorer
