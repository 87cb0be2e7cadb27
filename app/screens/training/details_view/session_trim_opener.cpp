/*
 * Opens the trim view as a page sheet on a phone-sized window or as an in-app window otherwise,
 * and turns the chosen cut into a save. The sheet keeps the latest cut in a shared holder until
 * its header's save button is pressed; the window asks how to save once a cut is applied. Both
 * paths go through saveTrimAndReport, and its false result leaves their surfaces open so that the
 * user can try again. The tasks run detached from the widgets that start them, so widgets are held
 * by QPointer and tested after a wait.
 */
#include "screens/training/details_view/session_trim_opener.h"

#include "common/display_words.h"
#include "common/navigation_context.h"
#include "common/ui_util.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/quick_trim_view.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

constexpr int sheetContentMaxWidth = 500;

// With no active window, for instance while another application has the focus, the first visible
// top-level widget serves instead. Null means that nothing is visible, and the phone sheet is then
// not opened.
QWidget *dialogContext()
{
    if (QWidget *active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}

/// The phone sheet's header buttons: close, and save while a trimmed session is held.
class SheetActions final : public QWidget
{
public:
    SheetActions(std::function<void()> onClose, std::function<void()> onSave)
        : m_onClose(std::move(onClose))
        , m_onSave(std::move(onSave))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // setReady builds the buttons as well as setting their state, so the row is empty until
        // this call.
        setReady(false);
    }

    void setReady(bool ready)
    {
        auto *row = static_cast<QHBoxLayout *>(layout());
        // The row is rebuilt on each call, so the old buttons must go first or every reported cut
        // would add another pair.
        kit::deleteLayoutItems(row);
        row->addWidget(new kit::TavroloIconButton(
            kit::icons::close, kit::IconButtonFrame::Borderless, {.onPressed = m_onClose}));
        auto *save = new kit::TavroloIconButton(
            kit::icons::save,
            kit::IconButtonFrame::Borderless,
            {.onPressed = m_onSave, .tooltip = QStringLiteral("Save"), .enabled = ready});
        save->setObjectName(QStringLiteral("trim_sheet_save"));
        row->addWidget(save);
    }

private:
    std::function<void()> m_onClose;
    std::function<void()> m_onSave;
};

// Session and callback are taken by value because the coroutine outlives the call that started it;
// the registry must outlive the sheet.
QCoro::Task<void> openPhoneSheet(runtime::ServiceRegistry &registry,
                                 training::TrainingSession session,
                                 std::function<void(const TrimSaveOutcome &)> onSessionSaved)
{
    QWidget *context = dialogContext();
    if (!context) {
        co_return;
    }

    // State shared by the header, the content and their callbacks, which are built separately.
    // `trimmed` stays empty until the view reports a cut, and the pointers turn null when their
    // widgets are destroyed.
    struct Holder
    {
        std::optional<training::TrainingSession> trimmed;
        QPointer<SheetActions> actions;
        QPointer<QWidget> content;
    };

    auto holder = std::make_shared<Holder>();
    runtime::ServiceRegistry *store = &registry;
    // Keeps the latest cut, replacing an earlier one, and enables saving if the header already
    // exists.
    const auto hold = [holder](const training::TrainingSession &trimmed) {
        holder->trimmed = trimmed;
        if (holder->actions) {
            holder->actions->setReady(true);
        }
    };
    kit::PageSheetOptions options;
    options.title = QStringLiteral("Quick Trim");
    options.showCloseButton = false;
    options.trailing = [holder, store, onSessionSaved] {
        auto *actions = new SheetActions(
            [holder] {
                if (holder->content) {
                    kit::OverlayHost::finish(holder->content);
                }
            },
            [holder, store, onSessionSaved] {
                // Without a cut there is nothing to store, and without the content there is no
                // sheet to report to or close.
                if (!holder->trimmed || !holder->content) {
                    return;
                }
                const QPointer<QWidget> sheet = holder->content;
                // The coroutine lambda captures nothing and gets its values as parameters:
                // parameters are copied into the coroutine frame, while captures would live in the
                // temporary closure, which is gone once this statement ends.
                runtime::fireAndForget(
                    [](runtime::ServiceRegistry *registry,
                       training::TrainingSession trimmed,
                       QPointer<QWidget> sheet,
                       std::function<void(const TrimSaveOutcome &)> saved) -> QCoro::Task<void> {
                        // The `true` makes this a new session each time. The sheet is tested again
                        // after the save because the user may have closed it meanwhile.
                        if (co_await saveTrimAndReport(*registry, true, trimmed, sheet, saved)
                            && sheet) {
                            kit::OverlayHost::finish(sheet);
                        }
                    }(store, *holder->trimmed, sheet, onSessionSaved),
                    QStringLiteral("save trimmed session"));
            });
        holder->actions = actions;
        // If a cut was reported before the header was built, `hold` found no buttons to enable, so
        // the state is caught up here.
        if (holder->trimmed) {
            actions->setReady(true);
        }
        return actions;
    };
    // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
    auto buildContent = [holder, store, session, hold] {
        // The view's own action buttons are hidden, so changes go to `hold` too and the header
        // saves the latest one.
        auto *view = new QuickTrimView(
            session, {.onApply = hold, .onChanged = hold, .hideActions = true}, *store);
        auto *content = kit::tavroloTabletWidthConstraint(view, sheetContentMaxWidth);
        content->setContentsMargins(16, 16, 16, 16);
        // Both header buttons finish the overlay through this widget; until it is set they do
        // nothing.
        holder->content = content;
        return content;
    };
    co_await kit::TavroloDialog::showPageSheet<bool>(
        context, std::move(buildContent), std::move(options));
}

} // namespace

QCoro::Task<bool> saveTrimAndReport(runtime::ServiceRegistry &registry,
                                    bool saveAsNew,
                                    training::TrainingSession trimmed,
                                    QPointer<QWidget> context,
                                    std::function<void(const TrimSaveOutcome &)> onSaved)
{
    // Read before `trimmed` is moved into the save, as the error log below names it.
    const QString id = trimmed.id();
    TrimSaveOutcome outcome;
    // The try covers the save alone, so an exception thrown by `onSaved` is not reported as a
    // failed save.
    try {
        outcome = co_await saveTrimmedSession(registry, saveAsNew, std::move(trimmed));
    } catch (...) {
        const QString error = runtime::describeError(std::current_exception()).message;
        logging::getLogger().error(
            QStringLiteral("[QuickTrim] Failed to save trimmed session ") + id, error);
        if (context) {
            kit::showTavroloErrorSnackbar(
                context, QStringLiteral("Failed to save trimmed session: ") + error);
        }
        co_return false;
    }
    // Runs before this task completes, and so before the callers close their dialog, sheet or
    // window.
    if (onSaved) {
        onSaved(outcome);
    }
    co_return true;
}

SessionTrimDetailView::SessionTrimDetailView(
    const training::TrainingSession &session,
    std::function<void(const TrimSaveOutcome &)> onSessionSaved,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_onSessionSaved(std::move(onSessionSaved))
{
    // Read while this view is still being constructed, before it can be handed to the window
    // controller, so the rectangles are those from before its window opens. Without a controller
    // the list stays empty and nothing is moved back.
    if (const auto windows = m_registry.tryFind<navigation::TavroloWindowManagerController>()) {
        for (const auto &window : windows->windows()()) {
            if (window.isVisible) {
                m_placesBefore.emplace_back(window.id, window.rect);
            }
        }
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new QuickTrimView(
        session,
        {.onApply =
             [self = QPointer(this)](const training::TrainingSession &trimmed) {
                 if (self) {
                     runtime::fireAndForget(self->askAndSave(trimmed),
                                            QStringLiteral("save trimmed session"));
                 }
             },
         .onCancel =
             [self = QPointer(this)] {
                 if (self) {
                     self->closeWindow();
                 }
             }},
        registry));
}

QCoro::Task<void> SessionTrimDetailView::askAndSave(training::TrainingSession trimmed)
{
    // The save can outlast this widget, so what the callbacks need is copied here and the widget
    // itself is reached through `self`. Reading members after the wait would go through a dangling
    // `this`.
    QPointer<SessionTrimDetailView> self(this);
    runtime::ServiceRegistry *registry = &m_registry;
    const auto onSaved = m_onSessionSaved;
    const kit::SurfaceBuilder builder = [self, registry, onSaved, trimmed]() -> QWidget * {
        // The callback has to exist before the view that takes it, so it shares this slot, which
        // is filled once the view is built. By the time a choice is made it points to the dialog's
        // content, where a failed save is reported.
        auto options = std::make_shared<QPointer<QWidget>>();
        auto *view = new SaveTrimOptionsView([self, registry, onSaved, trimmed, options](
                                                 bool saveAsNew) {
            runtime::fireAndForget(
                [](runtime::ServiceRegistry *registry,
                   bool saveAsNew,
                   training::TrainingSession trimmed,
                   QPointer<QWidget> dialog,
                   QPointer<SessionTrimDetailView> window,
                   std::function<void(const TrimSaveOutcome &)> saved) -> QCoro::Task<void> {
                    // A failed save leaves the dialog and the trim window open.
                    if (!co_await saveTrimAndReport(*registry, saveAsNew, trimmed, dialog, saved)) {
                        co_return;
                    }
                    if (dialog) {
                        kit::OverlayHost::finish(dialog);
                    }
                    if (window) {
                        window->closeWindow();
                    }
                }(registry, saveAsNew, trimmed, *options, self, onSaved),
                QStringLiteral("save trimmed session"));
        });
        *options = view;
        return view;
    };
    co_await kit::TavroloDialog::showBuilder<bool>(
        this, builder, QStringLiteral("Save trimmed session"));
}

void SessionTrimDetailView::closeWindow()
{
    const auto windows = m_registry.tryFind<navigation::TavroloWindowManagerController>();
    if (!windows) {
        return;
    }
    // This window only: another window may have come to the top meanwhile.
    for (const auto &window : windows->windows()()) {
        // The controller may hold this view directly or inside a container, so an ancestor counts
        // as a match too.
        if (window.child && (window.child == this || window.child->isAncestorOf(this))) {
            // Copied because `window` refers to an entry of the list that the removal changes. The
            // return below also ends the walk, so the list is not stepped through after that.
            const QString id = window.id;
            windows->removeDetailViewWindowById(id);
            // The session page it opened beside takes its whole place again.
            for (const auto &[other, rect] : m_placesBefore) {
                // A window without a current position, such as one closed in the meantime, is
                // skipped.
                if (windows->getDetailViewPositionById(other)) {
                    windows->updateDetailViewPositionById(other, rect, true);
                }
            }
            return;
        }
    }
}

void SessionTrimWindows::openTrimView(const training::TrainingSession &session,
                                      std::function<void(const TrimSaveOutcome &)> onSessionSaved)
{
    const auto context = m_registry.tryFind<common::NavigationContext>();
    // Without a navigation context the width is unknown and the window path is taken.
    if (context && common::isMobileSize(context->logicalWidth())) {
        runtime::fireAndForget(openPhoneSheet(m_registry, session, std::move(onSessionSaved)),
                               QStringLiteral("quick trim sheet"));
        return;
    }
    const auto windows = m_registry.tryFind<navigation::TavroloWindowManagerController>();
    // Tested before the view is created: it gets no parent here, so without a controller nothing
    // would take it over.
    if (!windows) {
        return;
    }
    windows->openInDetailView(
        new SessionTrimDetailView(session, std::move(onSessionSaved), m_registry),
        QStringLiteral("Quick Trim - ") + common::displayWords(session.type()));
}

} // namespace tavrolo::training_details_view
