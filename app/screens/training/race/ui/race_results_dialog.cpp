/*
 * Shows either the stored races or the entry form in one column, building the chosen part anew at
 * each switch. The repository's watch feeds the list, so saving and deleting only write to the
 * repository and the list follows from resultsChanged. Failures of those writes are caught, logged
 * and shown here, and do not travel on to the form or the click handlers. The free function at the
 * end hosts the same widget in either a page sheet or a desktop dialog.
 */
#include "screens/training/race/ui/race_results_dialog.h"

#include "features/settings/athlete_settings_notifier.h"
#include "features/training/race/race_results_repository.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/race/ui/race_manual_entry_form.h"
#include "screens/training/race/ui/race_results_history_view.h"
#include "screens/training/race/ui/show_race_results_dialog.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/fitted_scroll_area.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::race {
namespace {

using l10n::L10n;

constexpr int dialogScrollHeight = 440;
// The upper limit for the whole desktop dialog; dialogListWidth is the lower limit for the content
// inside it, 80 pixels less.
constexpr double dialogWidth = 560.0;
constexpr int dialogListWidth = 480;
constexpr int tabletContentWidth = 500;

QString dialogTitle()
{
    return L10n::pick(u"Race results", u"Kilpailutulokset");
}

/// Logs a failed store action with what the error was and tells the user in a toast.
void reportFailure(QWidget *context, const QString &logMessage, const QString &shownPrefix)
{
    // Works only when called from inside a catch block, since std::current_exception returns null
    // elsewhere.
    const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
    // An exception carries no stack here: its type and text go with the message.
    logging::LogManager::instance().logger().error(
        logMessage, error.type + QStringLiteral(": ") + error.message);
    // Callers pass a QPointer, which is null once the dialog has been destroyed. The failure is
    // then still logged, but there is no widget to show the toast on.
    if (context)
        kit::showTavroloErrorSnackbar(
            context,
            kit::formatTavroloSnackbarMessage(L10n::pick(u"Error", u"Virhe"),
                                              shownPrefix + error.message));
}

QScrollArea *scrolled(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    // Must follow setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

/// In the desktop dialog a part is as tall as it asks and scrolls on its own past 440 pixels;
/// in the sheet, which scrolls as a whole, it is placed as it is.
QWidget *placed(QWidget *content, bool asDialog, QWidget *parent)
{
    if (asDialog) {
        auto *area = new kit::FittedScrollArea(content, parent);
        area->setMaximumHeight(dialogScrollHeight);
        return area;
    }
    // The history and the form are created without a parent, so this gives them their owner.
    content->setParent(parent);
    return content;
}

} // namespace

// Reads the settings at each call and keeps nothing, so a later call sees a changed gender. Any
// gender other than female leaves isFemale false.
RaceAthlete registeredRaceAthlete()
{
    RaceAthlete athlete;
    const auto holder =
        runtime::ServiceRegistry::instance().tryFind<settings::AthleteSettingsNotifier>();
    const settings::AthleteSettings settings =
        holder ? holder->settings() : settings::AthleteSettings::defaultSettings();
    athlete.isFemale = settings.gender == settings::AthleteGender::female;
    return athlete;
}

// The options are moved into m_options first, and m_showAddForm is then read from the member. A
// dialog given a prefill therefore opens on the form, and one without it on the list.
RaceResultsDialog::RaceResultsDialog(RaceResultsDialogOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_repository(runtime::ServiceRegistry::instance().tryFind<RaceResultsRepository>())
    , m_showAddForm(m_options.prefill.has_value())
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("raceResultsDialog"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // The history and the form keep one width, so the dialog does not jump between them.
    if (m_options.asDialog)
        setMinimumWidth(dialogListWidth);
    // Without a repository there is no watch: the list stays empty and a submit is reported as a
    // failure.
    if (m_repository) {
        m_watch = m_repository->watchAll();
        connect(m_watch.get(), &RaceResultsWatch::resultsChanged, this, [this] { syncHistory(); });
    }
    if (const auto holder =
            runtime::ServiceRegistry::instance().tryFind<settings::AthleteSettingsNotifier>())
        connect(holder.get(), &settings::AthleteSettingsNotifier::changed, this, [this] {
            syncHistory();
        });
    // Comes after the watch is set up, since rebuild ends by filling the list from it.
    rebuild();
}

// Defined here because the header only forward-declares RaceResultsWatch, and destroying the
// unique_ptr needs the complete type.
RaceResultsDialog::~RaceResultsDialog() = default;

// Each call builds a new page. Going back and opening the form again starts from the original
// prefill, without the texts typed before.
void RaceResultsDialog::showForm(bool show)
{
    m_showAddForm = show;
    rebuild();
}

void RaceResultsDialog::rebuild()
{
    // Later: the button that asked for the change sits in it.
    kit::discardWidget(m_content);
    // The old view belongs to the discarded page. Only buildList sets the pointer again, so while
    // the form is shown it stays null and syncHistory does nothing.
    m_history = nullptr;
    m_content = m_showAddForm ? buildAddForm() : buildList();
    m_column->addWidget(m_content);
    syncHistory();
}

QWidget *RaceResultsDialog::buildList()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *add = new kit::TavroloTextIconButton(
        kit::icons::plus,
        L10n::pick(u"Add race", u"Lisää kilpailu"),
        [this] { showForm(true); },
        page);
    add->setObjectName(QStringLiteral("raceAddButton"));
    column->addWidget(add, 0, Qt::AlignRight);
    m_history = new RaceResultsHistoryView(
        [this](const RaceResult &result) {
            // confirmAndDelete takes the result by value, so its coroutine has its own copy even
            // if the list is rebuilt while the question is open.
            runtime::fireAndForget(confirmAndDelete(result), QStringLiteral("race delete"));
        },
        nullptr);
    column->addWidget(placed(m_history, m_options.asDialog, page));
    return page;
}

// Hands the form a callback that runs this dialog's submit. As that catches its own failures, the
// form sees a normal end in both cases and restores its save button.
QWidget *RaceResultsDialog::buildAddForm()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *back = new kit::TavroloTextIconButton(
        kit::icons::chevronLeft,
        L10n::pick(u"Back", u"Takaisin"),
        [this] { showForm(false); },
        page);
    back->setObjectName(QStringLiteral("raceBackButton"));
    column->addWidget(back, 0, Qt::AlignLeft);
    auto *form =
        new RaceManualEntryForm([this](RaceResult result) { return submit(std::move(result)); },
                                m_options.prefill,
                                nullptr);
    column->addWidget(placed(form, m_options.asDialog, page));
    return page;
}

// Pushes the current results and athlete into the view. It can be called at any time: it returns
// at once when no list is shown, and takes missing results as an empty list.
void RaceResultsDialog::syncHistory()
{
    if (!m_history)
        return;
    std::vector<RaceResult> results;
    if (m_watch && m_watch->results())
        results = *m_watch->results();
    // An empty reader is allowed in the options and gives a default RaceAthlete.
    m_history->setResults(results, m_options.athlete ? m_options.athlete() : RaceAthlete{});
}

QCoro::Task<void> RaceResultsDialog::submit(RaceResult result)
{
    const QPointer<RaceResultsDialog> self(this);
    // The coroutine's own shared_ptr keeps the repository alive through the await, even if the
    // dialog is destroyed meanwhile.
    const auto repository = m_repository;
    try {
        // Thrown inside the try so that a missing repository takes the same path as a failed
        // write: one log entry, one toast, and the form stays open.
        if (!repository)
            throw runtime::ServiceNotFound("RaceResultsRepository is not registered");
        co_await repository->upsert(std::move(result));
    } catch (...) {
        reportFailure(self,
                      QStringLiteral("Failed to save race result"),
                      L10n::pick(u"Failed to save race result: ",
                                 u"Kilpailutuloksen tallennus epäonnistui: "));
        co_return;
    }
    // This discards the form whose own submit is still awaiting this coroutine, which is why the
    // form checks its QPointer afterwards.
    if (self)
        self->showForm(false);
}

QCoro::Task<void> RaceResultsDialog::confirmAndDelete(RaceResult result)
{
    const QPointer<RaceResultsDialog> self(this);
    const auto repository = m_repository;
    // Built before the await: GCC 12 destroys a temporary made inside a co_await expression
    // twice.
    const QString title = L10n::pick(u"Delete race result", u"Poista kilpailutulos");
    const QString message = L10n::pick(
        u"Are you sure you want to delete this race result? This action cannot be undone.",
        u"Haluatko varmasti poistaa tämän kilpailutuloksen? Tätä toimintoa ei voi perua.");
    const QString deleteText = L10n::pick(u"Delete", u"Poista");
    const QString cancelText = L10n::pick(u"Cancel", u"Peruuta");
    const std::optional<bool> confirmed = co_await kit::TavroloDialog::confirmDestructive(
        this, title, message, deleteText, cancelText);
    // Closing the question without an answer gives no value and counts as a refusal.
    if (!confirmed.value_or(false) || !repository)
        co_return;
    try {
        // Nothing is refreshed here on success; the list changes when the watch reports it.
        co_await repository->deleteResult(result.id);
    } catch (...) {
        reportFailure(self,
                      QStringLiteral("Failed to delete race result"),
                      L10n::pick(u"Failed to delete race result: ",
                                 u"Kilpailutuloksen poisto epäonnistui: "));
    }
}

QCoro::Task<void> showRaceResultsDialog(QWidget *context, std::optional<RaceResult> prefill)
{
    if (kit::TavroloDialog::useNativePresentation(context)) {
        // The prefill is captured by copy, so the builder can run more than once. The desktop
        // branch builds a single dialog and can move it.
        const kit::SurfaceBuilder builder = [prefill] {
            auto *dialog = new RaceResultsDialog({.prefill = prefill, .asDialog = false});
            auto *area = new QWidget;
            auto *layout = new QHBoxLayout(area);
            layout->setContentsMargins(16, 8, 16, 16);
            // As wide as the sheet, at most 500 pixels, centred at the top.
            dialog->setMaximumWidth(tabletContentWidth);
            layout->addStretch(1);
            // The large stretch factor gives the dialog nearly all the width until it reaches its
            // maximum. In a sheet 800 pixels wide, 768 remain inside the margins; the dialog takes
            // 500 and each side 134.
            layout->addWidget(dialog, 1000, Qt::AlignTop);
            layout->addStretch(1);
            return scrolled(area, nullptr);
        };
        kit::PageSheetOptions options{.title = dialogTitle()};
        co_await kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
        co_return;
    }
    auto *dialog = new RaceResultsDialog({.prefill = std::move(prefill)});
    // A page opened behind the dialog (a session from the palette) ends it: it would stay over
    // the page the user went to.
    if (const auto windows = runtime::ServiceRegistry::instance()
                                 .tryFind<navigation::TavroloWindowManagerController>())
        QObject::connect(&windows->windows(), &runtime::RxNotifier::changed, dialog, [dialog] {
            // The dialog is the context object of the connection, so the connection ends together
            // with the widget.
            kit::OverlayHost::finish(dialog, false);
        });
    // Built before the await: GCC 12 destroys a temporary made inside a co_await expression
    // twice.
    // A close button of its own: the list has no action that ends the dialog.
    kit::TavroloDialogOptions<bool> options{
        .title = dialogTitle(),
        .actions =
            std::vector<kit::TavroloDialogAction<bool>>{{l10n::L10n::pick(u"Close", u"Sulje"),
                                                         false,
                                                         kit::TavroloDialogActionStyle::Cancel}},
        .maxWidth = dialogWidth,
        .barrierColor = QColor(0, 0, 0, 102)};
    // The result is not used: the Close action and the handler above both end the dialog with
    // false.
    co_await kit::TavroloDialog::show<bool>(context, dialog, std::move(options));
}

} // namespace tavrolo::race
