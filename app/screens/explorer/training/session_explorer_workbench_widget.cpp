/*
 * Lays out the session explorer page and keeps the workbench in step with the sessions ticked in
 * the list. A tick changes the selection at once, while a debounced coroutine later compares it
 * with the controller's workbench and removes or adds the difference. Controller notifications
 * come back through refresh(), which updates the graph data, then the workbench section, then the
 * list. A fingerprint spares the costly graph input when nothing it covers has changed. The
 * workbench section has no layout of its own: an event filter and the entry animation place its
 * content together.
 */
#include "screens/explorer/training/session_explorer_workbench_widget.h"

#include "core/metric_query/value_json.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/race/race_results_repository.h"
#include "features/training/race/race_session_indicators.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/graph/simple_graph/simple_graph_with_query.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/common_components/query_widgets/data_table/tavrolo_data_table_with_column_selector.h"
#include "screens/explorer/training/internal/session_explorer_workbench_parts.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/session_ids.h"
#include "screens/explorer/training/training_session_context_menu.h"
#include "screens/explorer/training/workbench_hover_link.h"
#include "screens/training/charts/training_multi_session_graph.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/map/multi_session_map.h"
#include "screens/training/race/ui/show_race_results_dialog.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"
#include "ui_kit/kit/wrap_row.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <variant>

namespace tavrolo::explorer {

using namespace workbench_parts;

namespace {

// FNV-1a over what the graph provider compares: ids, sample counts and colours.
class Fingerprint
{
public:
    // The closing word marks where a text ends, so "ab" followed by "c" hashes differently from
    // "a" followed by "bc".
    void add(QStringView text)
    {
        for (const QChar c : text)
            addWord(c.unicode());
        addWord(0xFFFF);
    }

    // Mixes in a whole word per step, not single bytes. The multiplication wraps modulo 2^64,
    // which is well defined for unsigned values.
    void addWord(std::uint64_t word)
    {
        m_hash ^= word;
        m_hash *= 1099511628211ULL;
    }

    [[nodiscard]] std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 1469598103934665603ULL;
};

} // namespace

// Session order counts, since the words are mixed one after another. Sample values do not: a
// series growing from 100 to 101 entries changes the result, while a value replaced in place
// leaves it the same.
std::uint64_t workbenchGraphFingerprint(const std::vector<TrainingSessionWorkbenchData> &sessions,
                                        const QHash<QString, widget_spec::ArgbColor> &colours)
{
    Fingerprint print;
    for (const auto &session : sessions) {
        print.add(session.id);
        // A session without a colour contributes the argb of a default colour, so assigning one
        // later changes the result unless it equals that default.
        print.addWord(colours.value(session.id).argb);
        // Sessions whose samples are not loaded add a zero, so the arrival of their samples
        // normally changes the fingerprint and triggers a new graph input.
        if (!session.cachedSamples) {
            print.addWord(0);
            continue;
        }
        for (auto it = session.cachedSamples->begin(); it != session.cachedSamples->end(); ++it) {
            print.add(it->first);
            // The series variants hold different element types; the visitor needs nothing from
            // them but a size.
            print.addWord(static_cast<std::uint64_t>(
                std::visit([](const auto &series) { return series.size(); }, it->second)));
        }
    }
    return print.value();
}

// Builds the fixed frame once: a scroll area with the workbench section above the explorer
// section. The parts that vary are filled by refresh() at the end. The controller is watched
// through a guarded pointer, but the registry is used by reference and must outlive the widget.
SessionExplorerWorkbenchWidget::SessionExplorerWorkbenchWidget(
    SessionExplorerState &controller,
    runtime::ServiceRegistry &registry,
    std::shared_ptr<runtime::Clock> clock,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_registry(registry)
    , m_syncDebouncer(workbenchSyncDelay, std::move(clock))
    , m_graphProvider(new training_charts::TrainingMultiSessionGraphProvider(registry, this))
    , m_hoverLink(new WorkbenchHoverLink(
          [this]() -> const std::vector<TrainingSessionWorkbenchData> & {
              // The callback returns a reference, so the fallback for a vanished controller has to
              // be a static object; a local one would be gone on return.
              static const std::vector<TrainingSessionWorkbenchData> none;
              return m_controller ? m_controller->workbenchSessions() : none;
          },
          this))
    , m_scroll(new QScrollArea(this))
    , m_workbenchSection(new QWidget)
    , m_workbenchContent(new QWidget(m_workbenchSection))
    , m_entryOverlay(new EntryOverlay(m_workbenchSection))
    , m_entry(new QVariantAnimation(this))
    , m_workbenchBodyHolder(nullptr)
    , m_clearButton(nullptr)
    , m_explorerSection(new QWidget)
    , m_sidebarHolder(new QWidget)
    , m_resultCount(new QLabel)
    , m_emptyHint(new QLabel)
    , m_table(nullptr)
{
    setObjectName(QStringLiteral("session-explorer-workbench"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setObjectName(QStringLiteral("session-explorer-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("session-explorer-column"));
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(16, 16, 16, 16);
    columnLayout->setSpacing(16);

    // The workbench section: header and body, entering with an offset and a fading cover.
    m_workbenchSection->setObjectName(QStringLiteral("explorer-workbench-section"));
    m_workbenchSection->setMinimumHeight(400);
    m_workbenchSection->setMaximumHeight(600);
    m_workbenchContent->setObjectName(QStringLiteral("explorer-workbench-content"));
    auto *content = new QVBoxLayout(m_workbenchContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addStretch(1);
    // The button clears the selection as well as the workbench; clearing the controller alone
    // would leave the ticks in place.
    auto *clear = new kit::TavroloOutlinedIconButton(
        kit::icons::trash,
        {.onPressed = [this] { clearWorkbenchPressed(); },
         .label = text(u"Clear workbench", u"Tyhjennä työpöytä")});
    clear->setObjectName(QStringLiteral("explorer-clear-workbench"));
    m_clearButton = clear;
    header->addWidget(clear);
    header->addSpacing(8);
    content->addLayout(header);
    m_workbenchBodyHolder = new QVBoxLayout;
    m_workbenchBodyHolder->setContentsMargins(0, 0, 0, 0);
    // The header keeps its natural height and the body takes the rest.
    content->addLayout(m_workbenchBodyHolder, 1);
    // The section has no layout, so content and overlay get their geometry from this filter
    // whenever the section is resized.
    m_workbenchSection->installEventFilter(this);
    m_entryOverlay->raise();
    // Starts hidden; syncWorkbenchSection decides on the first refresh whether it is shown.
    m_workbenchSection->hide();
    m_entry->setDuration(entryDurationMs);
    m_entry->setEasingCurve(QEasingCurve::OutCubic);
    m_entry->setStartValue(0.0);
    m_entry->setEndValue(1.0);
    // One value drives both effects. At 0 the cover is opaque and the content sits entryOffset
    // lower; at 0.5 the cover is half opaque and the offset halved; at 1 the content is in place
    // and uncovered.
    connect(m_entry, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double v = std::clamp(value.toDouble(), 0.0, 1.0);
        static_cast<EntryOverlay *>(m_entryOverlay)->setCover(1.0 - v);
        const int offset = static_cast<int>((1.0 - v) * entryOffset);
        m_workbenchContent->setGeometry(
            0, offset, m_workbenchSection->width(), m_workbenchSection->height());
    });
    // Without an entry running the cover must be clear, or the content would stay hidden behind
    // it.
    static_cast<EntryOverlay *>(m_entryOverlay)->setCover(0.0);
    columnLayout->addWidget(m_workbenchSection, 0);

    // The explorer section: the utility sidebar beside the header and the table.
    m_explorerSection->setObjectName(QStringLiteral("explorer-list-section"));
    auto *explorer = new QHBoxLayout(m_explorerSection);
    explorer->setContentsMargins(0, 0, 0, 0);
    explorer->setSpacing(12);
    m_sidebarHolder->setObjectName(QStringLiteral("explorer-sidebar-holder"));
    auto *holder = new QVBoxLayout(m_sidebarHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    explorer->addWidget(m_sidebarHolder, 0);

    auto *listColumn = new QVBoxLayout;
    listColumn->setSpacing(4);
    auto *title = sectionTitle(text(u"Sessions", u"Sessiot"), 15);
    title->setObjectName(QStringLiteral("explorer-list-title"));
    listColumn->addWidget(title);
    m_resultCount->setObjectName(QStringLiteral("explorer-result-count"));
    kit::followThemeTextColor(m_resultCount, [](const kit::ThemeTokens &tokens) {
        QColor faded = tokens.app.scheme.onSurface;
        faded.setAlphaF(0.7F);
        return faded;
    });
    listColumn->addWidget(m_resultCount);
    // An empty list says how sessions come in.
    m_emptyHint->setObjectName(QStringLiteral("explorer-empty-hint"));
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setText(text(u"No sessions in this time range. Import a training file (.tcx, "
                              u".fit) from the command palette, or connect an integration.",
                              u"Tällä aikavälillä ei ole sessioita. Tuo harjoitustiedosto "
                              u"(.tcx, .fit) komentopaletista tai yhdistä integraatio."));
    m_emptyHint->hide();
    listColumn->addWidget(m_emptyHint);
    listColumn->addSpacing(8);
    m_table = new query_widgets::TavroloDataTableWithColumnSelector({});
    m_table->setObjectName(QStringLiteral("explorer-session-table"));
    listColumn->addWidget(m_table, 1);
    explorer->addLayout(listColumn, 1);
    columnLayout->addWidget(m_explorerSection, 1);

    // The scroll area takes ownership of the column and, being resizable, fits it to the
    // viewport's width.
    m_scroll->setWidget(column);

    // With this widget as the context, the connections end when either side is destroyed. The
    // collapse flags and showTags have signals of their own, so they are connected separately.
    connect(&controller, &SessionExplorerState::changed, this, [this] { refresh(); });
    connect(&controller.isMapCollapsed, &runtime::RxNotifier::changed, this, [this] { refresh(); });
    connect(
        &controller.isGraphCollapsed, &runtime::RxNotifier::changed, this, [this] { refresh(); });
    connect(&controller.showTags, &runtime::RxNotifier::changed, this, [this] { refresh(); });
    connect(&m_hoverLink->mapHoverPosition, &runtime::RxNotifier::changed, this, [this] {
        updateMap();
    });
    watchRaceMarkers();
    // The sidebar (its filters and a chip per column) is built on a turn of its own: with the
    // rest of the page in one pass, opening the list held the window past a frame.
    m_sidebarHolder->setMinimumWidth(m_sidebarCollapsed ? 48 : 300);
    // The minimum width set above holds the sidebar's place meanwhile, 48 px collapsed or 300 px
    // open, so the list beside it does not jump when the content arrives.
    m_firstSidebar.start();
    // Comes last because it reaches the table, the body holder and the hover link, which must
    // exist by then.
    refresh();
}

// Both services are optional in the registry; a missing one just means the list is not refreshed
// for it.
void SessionExplorerWorkbenchWidget::watchRaceMarkers()
{
    if (const auto races = m_registry.tryFind<race::RaceResultsRepository>()) {
        // The watch is kept in a member because the signal connection lasts no longer than the
        // watch object.
        m_raceWatch = races->watchAll();
        connect(m_raceWatch.get(), &race::RaceResultsWatch::resultsChanged, this, [this] {
            // The revision moves before the list is synced, so that pass already sees the new
            // number.
            ++m_raceRevision;
            syncExplorerSection();
        });
    }
    if (const auto athlete = m_registry.tryFind<settings::AthleteSettingsNotifier>())
        connect(athlete.get(),
                &settings::AthleteSettingsNotifier::changed,
                this,
                &SessionExplorerWorkbenchWidget::syncExplorerSection);
}

// Falls back to 180 when no athlete settings are registered, so callers get a usable number in
// either case.
std::int64_t SessionExplorerWorkbenchWidget::athleteMaxHeartRate() const
{
    if (const auto athlete = m_registry.tryFind<settings::AthleteSettingsNotifier>())
        return athlete->settings().maxHeartRate;
    return 180;
}

SessionExplorerWorkbenchWidget::~SessionExplorerWorkbenchWidget()
{
    // A sync still waiting for its delay is dropped, so it does not start for a widget that is
    // going away.
    m_syncDebouncer.cancel();
}

// removeOne reports whether the id was there: a ticked session is unticked, a new one goes to the
// end. The selection therefore holds no duplicates and keeps the order of ticking.
void SessionExplorerWorkbenchWidget::toggleSessionSelection(const QString &sessionId)
{
    if (!m_selected.removeOne(sessionId))
        m_selected << sessionId;
    ++m_selectionGeneration;
    // The workbench follows after the delay, but the list is synced right away so the tick shows
    // without waiting.
    scheduleWorkbenchSync();
    syncExplorerSection();
}

void SessionExplorerWorkbenchWidget::scheduleWorkbenchSync()
{
    // The selection is read when the sync runs, not when it is scheduled, so ticks made during the
    // delay are included.
    m_syncDebouncer.run([guard = QPointer(this)] {
        if (guard)
            runtime::fireAndForget(guard->syncWorkbenchToSelection(),
                                   QStringLiteral("Workbench sync"));
    });
}

// Brings the workbench to the selection by difference. With A and C ticked and A and B on the
// workbench, B is removed, C is added and A stays untouched.
QCoro::Task<void> SessionExplorerWorkbenchWidget::syncWorkbenchToSelection()
{
    // The screen may go while a step waits: everything after an await goes through the guard.
    const QPointer<SessionExplorerWorkbenchWidget> guard(this);
    const QPointer<SessionExplorerState> controller = m_controller;
    if (!controller)
        co_return;
    // A copy, because removing sessions below notifies listeners, and the selection may change
    // while the ids are compared.
    const QStringList ticked = m_selected;
    if (ticked.isEmpty()) {
        // An already empty workbench is left alone, which avoids a needless clear and the refresh
        // it would cause.
        if (!controller->workbenchSessions().empty())
            controller->clearWorkbench();
        co_return;
    }
    // The ids are collected first, since removing a session while iterating would change the
    // vector under the loop.
    QStringList stale;
    for (const auto &session : controller->workbenchSessions()) {
        if (!ticked.contains(session.id))
            stale << session.id;
    }
    for (const auto &id : stale) {
        // Checked on each round: a removal notifies listeners, and one of them may close the
        // screen or destroy the controller.
        if (!guard || !controller)
            co_return;
        controller->removeFromWorkbenchById(id);
    }
    if (!guard || !controller)
        co_return;
    // Read again after the removals, so the comparison uses what is really on the workbench now.
    QSet<QString> present;
    for (const auto &session : controller->workbenchSessions())
        present.insert(session.id);
    QStringList added;
    // Uses the live selection instead of the earlier copy, so a session unticked in the meantime
    // is not added.
    for (const auto &id : guard->m_selected) {
        if (!present.contains(id))
            added << id;
    }
    // New sessions go in as one batch. Nothing follows the await, so neither the widget nor the
    // controller is touched after it.
    if (!added.isEmpty())
        co_await controller->addMultipleToWorkbench(added);
}

void SessionExplorerWorkbenchWidget::clearWorkbenchPressed()
{
    // Cancelled first, so a sync waiting from an earlier tick does not run after the workbench has
    // been cleared here.
    m_syncDebouncer.cancel();
    m_selected.clear();
    ++m_selectionGeneration;
    if (m_controller)
        m_controller->clearWorkbench();
    syncExplorerSection();
}

// The order matters: the provider is filled first, so a graph created by the section sync finds
// its data ready. Repeated calls are cheap where the fingerprint and the body key are unchanged.
void SessionExplorerWorkbenchWidget::refresh()
{
    if (!m_controller)
        return;
    syncGraphProvider();
    syncWorkbenchSection();
    syncExplorerSection();
}

// Expects a live controller; refresh() checks that before calling.
void SessionExplorerWorkbenchWidget::syncGraphProvider()
{
    // The flat maps cost a copy of every sample: build them only for a changed workbench.
    const auto print =
        workbenchGraphFingerprint(m_controller->workbenchSessions(), m_controller->sessionColors());
    // The separate flag is needed because no hash value is reserved for "none yet". The first call
    // therefore goes through even with an empty workbench.
    if (m_hasGraphFingerprint && print == m_graphFingerprint)
        return;
    m_hasGraphFingerprint = true;
    m_graphFingerprint = print;
    // Counts the real builds, not the calls that returned early above.
    ++m_graphInputBuilds;
    std::vector<training_charts::TrainingMultiSessionGraphProvider::Json> maps;
    maps.reserve(m_controller->workbenchSessions().size());
    for (const auto &session : m_controller->workbenchSessions())
        maps.push_back(session.toMapDomainPrefixed());
    training_charts::TrainingMultiSessionGraphProvider::ColorMap colours;
    for (auto it = m_controller->sessionColors().begin(); it != m_controller->sessionColors().end();
         ++it)
        colours.insert(it.key(), colorOf(it.value()));
    m_graphProvider->initialize(maps, colours);
}

// Expects a live controller, like syncGraphProvider. Visibility and height limits change only when
// the workbench turns from empty to filled or back.
void SessionExplorerWorkbenchWidget::syncWorkbenchSection()
{
    const bool hasSessions = !m_controller->workbenchSessions().empty();
    if (!m_workbenchShown || *m_workbenchShown != hasSessions) {
        // Has to be worked out before the next line overwrites the old state. The optional is
        // unset on the first call, so a page opened with sessions on the workbench appears without
        // the animation.
        const bool entering = hasSessions && m_workbenchShown.has_value();
        m_workbenchShown = hasSessions;
        m_workbenchSection->setVisible(hasSessions);
        // With a workbench above it the list is held between 300 and 600 px; alone it may use 720
        // to 1000 px.
        m_explorerSection->setMinimumHeight(hasSessions ? 300 : 720);
        m_explorerSection->setMaximumHeight(hasSessions ? 600 : 1000);
        if (entering)
            startWorkbenchEntry();
    }
    // An empty workbench keeps no body, so the map and graph are destroyed, not just hidden. The
    // null pointer makes the next rebuild start from nothing.
    if (!hasSessions) {
        if (m_workbenchBody) {
            delete m_workbenchBody;
            m_workbenchBody = nullptr;
            m_bodyKey.clear();
        }
        return;
    }
    rebuildWorkbenchBody();
    // Needed even when the rebuild returned early on an unchanged key: this is how new sessions
    // and colours reach a map that was kept.
    updateMap();
}

void SessionExplorerWorkbenchWidget::startWorkbenchEntry()
{
    // Rewinds first, so an entry that follows quickly on another starts from the beginning again.
    m_entry->stop();
    m_entry->setCurrentTime(0);
    // The cover is made opaque at once, without relying on the animation's first step to report a
    // change.
    static_cast<EntryOverlay *>(m_entryOverlay)->setCover(1.0);
    m_entry->start();
}

int SessionExplorerWorkbenchWidget::workbenchWidth() const
{
    // Measures the section, not the whole widget: a widget 1000 px wide leaves at most 968 px
    // after the column's two 16 px margins. The side-by-side choice rests on this number.
    return m_workbenchSection->width();
}

bool SessionExplorerWorkbenchWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The section lays out its content by hand: the entry offsets it below its place.
    if (watched == m_workbenchSection && event->type() == QEvent::Resize) {
        const auto size = m_workbenchSection->size();
        // A resize during the entry keeps the current offset, so the content does not jump to its
        // end position. With the animation stopped the value is 1 and the offset 0.
        const double v = m_entry->state() == QAbstractAnimation::Running
                             ? std::clamp(m_entry->currentValue().toDouble(), 0.0, 1.0)
                             : 1.0;
        m_workbenchContent->setGeometry(
            0, static_cast<int>((1.0 - v) * entryOffset), size.width(), size.height());
        // The overlay ignores the offset and covers the whole section.
        m_entryOverlay->setGeometry(0, 0, size.width(), size.height());
        // The new width may cross the side-by-side limit; below or above it on both occasions, the
        // unchanged key makes this return early.
        if (m_controller && !m_controller->workbenchSessions().empty())
            rebuildWorkbenchBody();
    }
    return QWidget::eventFilter(watched, event);
}

// Also checks the layout choice when the widget itself is resized. If the section gets its new
// width later, its own resize event runs the same check in the filter.
void SessionExplorerWorkbenchWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_controller && !m_controller->workbenchSessions().empty())
        rebuildWorkbenchBody();
}

} // namespace tavrolo::explorer
