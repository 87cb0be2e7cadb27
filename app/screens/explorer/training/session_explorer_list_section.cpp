/*
 * Keeps the session table and the sidebar in step with the controller. A sync compares a key of
 * row revision, race revision and maximum heart rate with the key of the listing on show; when
 * they differ, the inputs are gathered on the widget's side, worked out on the pool and taken over
 * if they are still the newest. Filling the table then joins that listing with the present
 * selection, colours and columns. Sidebar edits go to the controller, whose change comes back
 * through the same sync. The sidebar is built in two turns, so its later parts can be null for a
 * while.
 */
#include "core/metric_query/value_json.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/race/race_results_repository.h"
#include "features/training/race/race_session_indicators.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/filter_editor/filter_input.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/graph/simple_graph/simple_graph_with_query.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/common_components/query_widgets/data_table/tavrolo_data_table_with_column_selector.h"
#include "screens/explorer/training/internal/session_explorer_workbench_parts.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/session_explorer_workbench_widget.h"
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
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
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

// The explorer list below the workbench: the table of sessions, its column charts and the
// utility sidebar with its filters and columns.

namespace tavrolo::explorer {

using namespace workbench_parts;

// What the list's rows, tags and race markers are worked out from, on the worker pool.
struct ListedRowsInput
{
    // Shared and const, so the worker can read these rows while the controller goes on to replace
    // its own list.
    std::shared_ptr<const metric_query::Rows> rows;
    std::vector<race::RaceResult> races;
    std::int64_t maxHeartRate = 0;
    // The markers' texts, in the language of now.
    QString possiblePrefix;
    QString possibleSuffix;
    QString saved;
};

// The list's rows with their tags and race markers.
struct ListedRows
{
    // As listed; each table gets a copy, as its sorting reorders the rows it holds.
    std::shared_ptr<const metric_query::Rows> rows;
    // The copy for the first table that shows them, made beside the markers.
    std::shared_ptr<metric_query::Rows> firstTableRows;
    // One flat list for the whole table: a chip finds its row by the session id it carries, not by
    // its position.
    std::vector<kit::TavroloDataTableTag> tags;
    // Keyed by session id, so a marker stays with its session when a table reorders its rows.
    QHash<QString, kit::TavroloDataTableRowIndicator> markers;
};

namespace {

// The rows' race markers: saved for a session linked to a stored result, suggested for one
// that looks like a race.
QHash<QString, kit::TavroloDataTableRowIndicator> raceMarkersOf(const ListedRowsInput &input)
{
    // Only the columns the markers read go to JSON, in the row's order: its id (a key that
    // holds "id" in any case), its domain, its distance, duration and heart rates.
    const auto read = [](QStringView key) {
        // Matched as endings, so that a key with a domain in front counts as well:
        // "training.distance" and "distance" both pass. "duration_seconds" needs its own entry, as
        // it does not end in "duration".
        static constexpr QStringView endings[] = {
            u"distance", u"duration_seconds", u"duration", u"hr_average", u"hr_max"};
        return key == u"domainType" || key.contains(u"id", Qt::CaseInsensitive)
               || std::ranges::any_of(endings,
                                      [key](QStringView end) { return key.endsWith(end); });
    };
    // One object per row, even if none of its keys were picked, so the JSON rows keep the number
    // and order of the input rows. The ordered JSON type keeps the keys in the order they were
    // added.
    std::vector<nlohmann::ordered_json> jsonRows;
    jsonRows.reserve(input.rows->size());
    for (const auto &row : *input.rows) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto &entry : row) {
            if (read(entry.key))
                object[entry.key.toStdString()] = metric_query::jsonFromValue(entry.value);
        }
        jsonRows.push_back(std::move(object));
    }
    // A QString, not the builder of the sum: that would hold the texts made here past return.
    const auto possible = [&input](const QString &distance) -> QString {
        // In English a distance text of "10 km" becomes "Possible 10 km race, tap session to add";
        // the spaces around the distance belong to the prefix and the suffix.
        return input.possiblePrefix + distance + input.possibleSuffix;
    };
    QHash<QString, kit::TavroloDataTableRowIndicator> markers;
    for (const auto &[id, marker] : race::buildRaceRowIndicators(
             possible, input.saved, input.maxHeartRate, input.races, jsonRows)) {
        kit::TavroloDataTableRowIndicator indicator;
        // The icon's number is cut to 16 bits here, so a code point above 0xFFFF would turn into
        // another sign.
        indicator.icon = kit::Icon{static_cast<char16_t>(marker.icon)};
        indicator.label = marker.label;
        // Without a colour of its own the marker keeps the indicator's default.
        if (marker.color)
            indicator.color = QColor::fromRgba(*marker.color);
        indicator.suggested = marker.emphasis;
        // Should an id come twice, the later marker replaces the earlier one.
        markers.insert(id, std::move(indicator));
    }
    return markers;
}

// The chips of the rows' tags.
std::vector<kit::TavroloDataTableTag> tagsOf(const metric_query::Rows &rows)
{
    std::vector<kit::TavroloDataTableTag> tags;
    for (const auto &row : rows) {
        const auto id = screenRowSessionId(row);
        // A chip is tied to its row by the session id; tags of a row without one could not be
        // placed.
        if (!id)
            continue;
        // Rows without tags, or with something other than a list under this key, add no chips.
        const auto &objects = row.value(u"_tagObjects");
        if (!objects.isList())
            continue;
        for (const auto &object : objects.toList()) {
            if (!object.isMap())
                continue;
            const auto &tag = object.toMap();
            const auto textOf = [&](QStringView key) {
                // A missing value and one that is not text both come out as none, which is what
                // lets the fallbacks below take over.
                const auto &value = tag.value(key);
                return value.isText() ? std::optional(value.toText()) : std::nullopt;
            };
            // The custom name wins, then the type code, then an empty label. Only a missing or
            // non-text name falls through: a custom name that is empty text is used as it is.
            const QString label =
                textOf(u"customName").value_or(textOf(u"tagTypeCode").value_or(QString()));
            // Two different fallbacks: a tag without a colour text gets opaque black, one whose
            // text can't be parsed gets gray.
            const QString colourText = textOf(u"color").value_or(QStringLiteral("0xFF000000"));
            const auto parsed = kit_core::parseColor(colourText);
            tags.push_back({label, parsed ? colorOf(*parsed) : QColor(Qt::gray), *id});
        }
    }
    return tags;
}

// Ten years of rows took the window longer than a frame: this runs on the worker pool.
std::shared_ptr<ListedRows> listedRowsOf(ListedRowsInput input)
{
    auto listed = std::make_shared<ListedRows>();
    // The copy is made here so that the first table to show the listing need not make it on the
    // window's thread.
    listed->firstTableRows = std::make_shared<metric_query::Rows>(*input.rows);
    listed->tags = tagsOf(*input.rows);
    listed->markers = raceMarkersOf(input);
    // Moved last, since the copy, the tags and the markers above all read the rows through the
    // input.
    listed->rows = std::move(input.rows);
    return listed;
}

} // namespace

// Identifies a listing by all that may change its rows or markers: the rows' revision, the race
// results' revision and the athlete's maximum heart rate, in this order. startListing reads the
// heart rate back by its position, so a new part must not shift it.
SessionExplorerWorkbenchWidget::ListKey SessionExplorerWorkbenchWidget::listKey() const
{
    return {
        m_controller ? m_controller->sessionsRevision() : 0, m_raceRevision, athleteMaxHeartRate()};
}

// Gathers the worker's input and starts the run without waiting for it. The controller must be
// set; syncExplorerSection checks that before it calls.
void SessionExplorerWorkbenchWidget::startListing(const ListKey &key)
{
    // Noted before the run starts, for two reasons: later syncs with the same key then start no
    // second run, and a run that ends at once clears the key after it was set, not before.
    m_listingKey = key;
    ListedRowsInput input;
    // A reference a row: the rows' entries are shared until the list changes one.
    input.rows = std::make_shared<const metric_query::Rows>(m_controller->sessions());
    // The results are copied, so the worker does not depend on the watch, whose results may be
    // replaced meanwhile. Without a watch or results the list of races stays empty.
    if (m_raceWatch && m_raceWatch->results())
        input.races = *m_raceWatch->results();
    // Taken from the key rather than asked for again, so the markers are worked out from the very
    // value the listing is filed under.
    input.maxHeartRate = std::get<2>(key);
    // The texts are picked before the work leaves for the pool, so a run uses one language
    // throughout.
    input.possiblePrefix = text(u"Possible ", u"Mahdollinen ");
    input.possibleSuffix = text(u" race, tap session to add", u"-kilpailu, lisää avaamalla sessio");
    input.saved = text(u"Race result saved", u"Kilpailutulos tallennettu");
    // The raised generation number makes any run still under way an old one: it finds another
    // number when it comes back and drops its result. The pointer is guarded because the widget
    // may be deleted before the run ends.
    runtime::fireAndForget(listRows(QPointer(this),
                                    m_registry.tryFind<runtime::WorkerPool>(),
                                    std::move(input),
                                    key,
                                    ++m_listingGeneration),
                           QStringLiteral("explorer rows"));
}

// Waits for the pool's result and takes it over. It reaches the widget through the guarded pointer
// alone, which has to be tested after the wait before anything of the widget is touched.
QCoro::Task<void>
SessionExplorerWorkbenchWidget::listRows(QPointer<SessionExplorerWorkbenchWidget> self,
                                         std::shared_ptr<runtime::WorkerPool> pool,
                                         ListedRowsInput input,
                                         ListKey key,
                                         int generation)
{
    auto listing = runtime::runOnPool(std::move(pool), &listedRowsOf, std::move(input));
    std::shared_ptr<ListedRows> listed = co_await std::move(listing);
    // Only the newest listing lands, and only while the list still holds its rows: one for rows
    // changed meanwhile is dropped.
    if (!self || self->m_listingGeneration != generation)
        co_return;
    // Reached by the newest run alone, so an older one can't clear the key of the run that
    // replaced it. It must be cleared before the sync below, which would otherwise take a listing
    // for that key to be still on its way.
    self->m_listingKey.reset();
    if (!self->m_controller)
        co_return;
    // The rows, races or heart rate moved on during the work. If a sync has not yet started a
    // listing for the new state, this one does; the outdated result is not shown.
    if (self->listKey() != key) {
        self->syncExplorerSection();
        co_return;
    }
    // The first table's copy has to be taken out before the listing itself is moved on, as the
    // local pointer is empty after that.
    self->m_unshownRows = std::move(listed->firstTableRows);
    self->m_listed = std::move(listed);
    self->m_listedKey = key;
    // Without a pool it lands inside the sync that asked, which fills the table itself.
    if (!self->m_syncingExplorer)
        self->fillExplorerTable();
}

// Brings the table, the counter and the sidebar to the controller's present state. It can be
// called as often as wished: the costly listing starts only for a new key, and sidebar parts that
// are not built are skipped.
void SessionExplorerWorkbenchWidget::syncExplorerSection()
{
    if (!m_controller)
        return;
    const auto &rows = m_controller->sessions();
    // The counter reads the controller directly, so it can be ahead of the table while a new
    // listing is being worked out.
    m_resultCount->setText(QString::number(rows.size()) + text(u" results", u" tulosta"));
    // While a load runs an empty list may still fill, so the hint waits for its end.
    m_emptyHint->setVisible(rows.empty() && !m_controller->isLoading());

    // The rows' copy, tags and race markers are worked out on the worker pool when the rows or
    // what the markers read changed; the table keeps the rows before until they land.
    const ListKey key = listKey();
    // Two keys are compared: that of the listing on hand and that of the one under way. With (6,
    // 2, 190) on hand and (7, 2, 190) now, the first sync starts a run; a second sync before it
    // lands finds (7, 2, 190) already under way and starts none.
    if (m_listedKey != key && m_listingKey != key) {
        m_syncingExplorer = true;
        startListing(key);
        m_syncingExplorer = false;
    }
    // Also done when the rows are the same, as the selection, colours, columns or tag display may
    // have changed. If the listing for this key is not there yet, listRows fills the table once it
    // lands.
    if (m_listed && m_listedKey == key)
        fillExplorerTable();

    // Null while the sidebar is collapsed, since that form has no refresh button.
    if (m_refreshButton)
        m_refreshButton->setEnabled(!m_controller->isLoading());
    // The controller can change its range without the picker, as when an empty first list turns to
    // "All Time", so the range is written back here.
    if (m_timeRange)
        m_timeRange->setTimeRange(m_controller->timeRange());
    // Set on a difference alone, which leaves the checkbox untouched by syncs about other things.
    if (m_showTags && m_showTags->value() != m_controller->showTags.value())
        m_showTags->setValue(m_controller->showTags.value());
    // The picker and chips are built anew only when the columns differ from those last built;
    // otherwise each sync would replace them, even one about loading.
    if (m_columnsShown != m_controller->selectedColumns())
        rebuildColumnsSection();
}

// Hands the table the current listing together with all that is read fresh from the controller and
// the selection. It does nothing until a first listing has landed.
void SessionExplorerWorkbenchWidget::fillExplorerTable()
{
    if (!m_controller || !m_listed)
        return;
    QHash<QString, QColor> tints;
    for (auto it = m_controller->sessionColors().begin(); it != m_controller->sessionColors().end();
         ++it)
        tints.insert(it.key(), colorOf(it.value()));
    // Selected sessions without a colour from the controller get one derived from their id, so the
    // same session has the same tint at each fill. Colours the controller has set are kept.
    for (const auto &id : m_selected) {
        if (!tints.contains(id))
            tints.insert(id, colorOf(kit_core::generateSeededColor(id)));
    }

    query_widgets::DataTableWithColumnSelectorInputs inputs;
    // The copy made on the pool goes to the first table; a tick later copies again (a reference
    // a row).
    inputs.rows = m_unshownRows ? std::exchange(m_unshownRows, nullptr)
                                : std::make_shared<metric_query::Rows>(*m_listed->rows);
    const auto columns = m_controller->selectedColumns();
    inputs.selectedColumns = std::vector<QString>(columns.begin(), columns.end());
    inputs.selectionGeneration = m_selectionGeneration;
    inputs.availableMetrics = asRowKeys(m_controller->getAvailableTrainingMetrics());
    inputs.showTags = m_controller->showTags.value();
    // The table's callbacks hold a guarded pointer and test it and, where they use it, the
    // controller, as either may be gone by the time the user acts.
    inputs.onColumnsChanged = [guard = QPointer(this)](const std::vector<QString> &remaining) {
        if (guard && guard->m_controller)
            guard->m_controller->updateSelectedColumns(
                QStringList(remaining.begin(), remaining.end()));
    };
    auto &table = inputs.table;
    table.tags = m_listed->tags;
    table.rowIndicators = m_listed->markers;
    table.selectionMode = true;
    table.selectedRowIds = QSet<QString>(m_selected.begin(), m_selected.end());
    table.rowTintColors = std::move(tints);
    table.parentScroll = m_scroll;
    table.onRowTap = [guard = QPointer(this)](const metric_query::Row &row) {
        if (!guard)
            return;
        // A row without a session id can't be selected, so a tap on it does nothing.
        if (const auto id = screenRowSessionId(row))
            guard->toggleSessionSelection(*id);
    };
    // The double click opens the session; its first click's pick for the workbench is taken
    // back, so that the list stays as it was.
    table.onRowDoubleTap = [guard = QPointer(this)](const metric_query::Row &row) {
        const auto id = screenRowSessionId(row);
        if (!guard || !id)
            return;
        // Selecting is a toggle: the first click has switched this session's state, and the same
        // call again switches it back, whether it was selected before or not.
        guard->toggleSessionSelection(*id);
        runtime::fireAndForget(
            openExplorerSessionDetails(guard->m_controller, guard.data(), *id, guard->m_registry),
            QStringLiteral("open session details"));
    };
    table.onToggleRowSelection = [guard = QPointer(this)](const QString &id) {
        if (guard)
            guard->toggleSessionSelection(id);
    };
    table.rowMenuBuilder = [guard = QPointer(this)](QWidget *context, metric_query::Row row) {
        // The builder has to return a task in any case; noMenu gives one with no entries.
        if (!guard)
            return noMenu();
        return buildTrainingSessionContextMenuItems(
            context,
            std::move(row),
            {.explorer = ExplorerSessionMenu{guard->m_controller}},
            guard->m_registry);
    };
    table.onColumnChart = [guard = QPointer(this)](const QString &column) {
        if (guard)
            guard->showColumnGraph(column);
    };
    m_table->setInputs(std::move(inputs));
}

// Opens a bar chart of one column over the list's time range and filters, as a page of its own.
void SessionExplorerWorkbenchWidget::showColumnGraph(const QString &columnKey)
{
    // Bare column keys belong to the training domain: "distance" becomes "training.distance",
    // while a key that already holds a dot stays as it is.
    const QString variable = columnVariable(columnKey);
    static const QStringList unavailable{QStringLiteral("tags"),
                                         QStringLiteral("position_samples")};
    // Tested before the controller, so the user gets the notice even when no controller is set.
    if (unavailable.contains(columnKey) || unavailable.contains(variable)) {
        kit::showTavroloSnackbar(
            this,
            kit::formatTavroloSnackbarMessage(text(u"Error", u"Virhe"),
                                              text(u"Graph is not available for this column.",
                                                   u"Kaavio ei ole saatavilla tälle sarakkeelle.")),
            kit::SnackbarType::Info);
        return;
    }
    if (!m_controller)
        return;
    const QString label = columnTitle(columnKey);
    // The range is resolved to a fixed start and end when the chart opens. Together with the
    // copied filters below it keeps the chart's inputs apart from later edits in the sidebar; an
    // empty filter list is passed as null.
    const auto range = m_controller->timeRange().toDateTimeRange();
    graph::SimpleGraphWithQueryInputs inputs{
        .metric = variable,
        .dateRange = {range.start, range.end},
        .title = label,
        .graphType = graph::SimpleGraphType::Bar,
        .filters = m_controller->filters().empty()
                       ? nullptr
                       : std::make_shared<const std::vector<widget_spec::TavroloFilter>>(
                           m_controller->filters())};
    auto *view = new graph::SimpleGraphWithQuery(std::move(inputs), m_registry);
    view->setObjectName(QStringLiteral("explorer-column-graph"));
    // A failure to open the page ends here as a log entry and leaves the list in use. The view
    // must not be deleted or touched in the handler.
    try {
        navigation::TavroloNavigator::to(view, QStringLiteral("Graph: ") + label);
    } catch (const std::exception &error) {
        // The navigator has disposed of the view.
        logging::LogManager::instance().logger().error(
            QStringLiteral("Failed to open column graph"), QString::fromUtf8(error.what()));
    }
}

// Puts a title above the given widget. The layout makes the child part of the section, while the
// section itself has no parent yet: the caller must add it to a layout, which then owns it.
QWidget *SessionExplorerWorkbenchWidget::buildSidebarSection(QWidget *child, const QString &title)
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(sectionTitle(title, 11));
    layout->addWidget(child);
    return section;
}

// Throws the sidebar away and builds it again in its collapsed or open form, as m_sidebarCollapsed
// says. It also works without a controller, with no filters and a default range.
void SessionExplorerWorkbenchWidget::rebuildSidebar()
{
    // Deleting the card deletes the widgets in it, so the pointers kept to its parts are reset
    // right after; the syncs take null to mean "not built".
    delete m_sidebar;
    m_refreshButton = nullptr;
    m_showTags = nullptr;
    m_columnsSection = nullptr;
    // The chips went with the card, so no column list counts as shown any more.
    m_columnsShown.clear();
    const QPointer guard(this);
    // Built inside the card already in the window: a finished tree moved in is restyled whole.
    auto *inner = new QWidget;
    m_sidebar = new kit::TavroloCard(inner, {}, m_sidebarHolder);
    m_sidebar->setObjectName(QStringLiteral("explorer-sidebar"));
    m_sidebar->setFixedWidth(m_sidebarCollapsed ? 48 : 300);
    // The holder must already have a layout at this point.
    m_sidebarHolder->layout()->addWidget(m_sidebar);
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // Makes a button, adds it to the row and returns it, so a caller that has to reach it later
    // can keep it. The lambda borrows the row by reference and must not outlive this call.
    const auto iconButton = [&](kit::Icon icon,
                                const QString &tooltip,
                                const char *name,
                                std::function<void()> action) {
        auto *made = new kit::TavroloIconButton(
            icon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = std::move(action), .tooltip = tooltip, .iconSize = 16.0});
        made->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(made);
        return made;
    };
    // The sidebar is rebuilt on the next turn: the pressed button is part of what goes.
    const auto setCollapsedLater = [guard](bool collapsed) {
        // Returns the action for a button: the press stores the new form at once, and the queued
        // rebuild reads it.
        return [guard, collapsed] {
            if (!guard)
                return;
            guard->m_sidebarCollapsed = collapsed;
            // The queued call is bound to the widget, so Qt drops it if the widget is deleted
            // before its turn.
            QMetaObject::invokeMethod(
                guard,
                [guard] {
                    if (guard)
                        guard->rebuildSidebar();
                },
                Qt::QueuedConnection);
        };
    };
    // The narrow form has just the expand button. The refresh button, checkbox and columns section
    // stay null until the sidebar is opened again.
    if (m_sidebarCollapsed) {
        iconButton(sidebarExpandIcon,
                   text(u"Expand explorer sidebar", u"Laajena selaimen sivupaneeli"),
                   "explorer-sidebar-expand",
                   setCollapsedLater(false));
        buttons->addStretch(1);
        layout->addLayout(buttons);
        layout->addStretch(1);
    } else {
        iconButton(sidebarCollapseIcon,
                   text(u"Collapse explorer sidebar", u"Tiivistä selaimen sivupaneeli"),
                   "explorer-sidebar-collapse",
                   setCollapsedLater(true));
        // Kept so that a sync can disable it during a load. The action asks again whether a load
        // is running, so a press that still gets through starts no further one.
        m_refreshButton =
            iconButton(kit::icons::refresh,
                       text(u"Refresh data", u"Päivitä tiedot"),
                       "explorer-refresh",
                       [guard] {
                           if (guard && guard->m_controller && !guard->m_controller->isLoading())
                               runtime::fireAndForget(guard->m_controller->loadTrainingSessions(),
                                                      QStringLiteral("Explorer refresh"));
                       });
        iconButton(kit::icons::tag,
                   text(u"Race results", u"Kilpailutulokset"),
                   "explorer-race-results",
                   [guard] {
                       if (guard)
                           runtime::fireAndForget(race::showRaceResultsDialog(guard),
                                                  QStringLiteral("Race results dialog"));
                   });
        buttons->addStretch(1);
        layout->addLayout(buttons);
        layout->addSpacing(8);

        auto *sections = new QWidget;
        auto *sectionLayout = new QVBoxLayout(sections);
        sectionLayout->setContentsMargins(0, 0, 0, 0);
        sectionLayout->setSpacing(0);
        // The field gets the controller's filters once, when it is built; after that its edits
        // flow to the controller, and syncExplorerSection does not write them back.
        auto *filter = new filter_editor::FilterInput(
            m_controller ? m_controller->filters() : std::vector<widget_spec::TavroloFilter>{},
            [guard](std::vector<widget_spec::TavroloFilter> filters) {
                if (guard && guard->m_controller)
                    guard->m_controller->updateFilters(std::move(filters));
            });
        filter->setObjectName(QStringLiteral("explorer-filter-input"));
        sectionLayout->addWidget(buildSidebarSection(filter, text(u"Filter", u"Suodatin")));
        sectionLayout->addWidget(faintDivider());
        auto *range = new kit::TavroloWidgetTimeRangePickerWithSettings(
            m_controller ? m_controller->timeRange() : widget_spec::TavroloTimeRange{},
            [guard](const widget_spec::TavroloTimeRange &value) {
                if (guard && guard->m_controller)
                    guard->m_controller->setTimeRange(value);
            });
        range->setObjectName(QStringLiteral("explorer-time-range"));
        // Kept because syncExplorerSection writes the controller's range into the picker.
        m_timeRange = range;
        sectionLayout->addWidget(buildSidebarSection(range, text(u"Time range", u"Aikaväli")));
        // The columns and display sections follow on the next turn: built with the rest the
        // sidebar held the window past a frame.
        m_sidebarSections = sections;
        // Until buildRestOfSidebar has run, the checkbox and the columns section are null, and a
        // sync in between passes over both.
        m_restOfSidebar.start();

        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The content is resized to the width of the view, so the sections scroll up and down
        // alone.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(sections);
        layout->addWidget(scroll, 1);
    }
    // The room kept for it until its first build.
    m_sidebarHolder->setMinimumWidth(0);
    // The button is new and a load may already be running, so its state is set here rather than
    // left to the next sync.
    if (m_refreshButton && m_controller)
        m_refreshButton->setEnabled(!m_controller->isLoading());
}

// Adds the columns and display sections below the filter and time range that rebuildSidebar has
// set up.
void SessionExplorerWorkbenchWidget::buildRestOfSidebar()
{
    // Nothing is waiting to be completed. As the pointer is cleared below, a second call ends here
    // and can't add the sections twice.
    if (!m_sidebarSections)
        return;
    const QPointer guard(this);
    // The cast relies on rebuildSidebar having given this widget a QVBoxLayout; changing the
    // layout there means changing it here.
    auto *sectionLayout = static_cast<QVBoxLayout *>(m_sidebarSections->layout());
    m_sidebarSections = nullptr;
    sectionLayout->addWidget(faintDivider());
    // A lasting, empty holder: rebuildColumnsSection swaps what is inside it, while its title and
    // its place in the sidebar stay.
    m_columnsSection = new QWidget;
    auto *columnsLayout = new QVBoxLayout(m_columnsSection);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    sectionLayout->addWidget(buildSidebarSection(m_columnsSection, text(u"Columns", u"Sarakkeet")));
    sectionLayout->addWidget(faintDivider());
    m_showTags = new kit::TavroloCheckbox(
        m_controller && m_controller->showTags.value(),
        [guard](bool value) {
            if (guard && guard->m_controller)
                guard->m_controller->setShowTags(value);
        },
        text(u"Show tags", u"Näytä tunnisteet"));
    m_showTags->setObjectName(QStringLiteral("explorer-show-tags"));
    sectionLayout->addWidget(buildSidebarSection(m_showTags, text(u"Display", u"Näyttö")));
    // Takes up the spare height at the end, so the sections stay together at the top; a section
    // added after it would sink to the bottom.
    sectionLayout->addStretch(1);
    // The holder has to exist and lie in the sidebar first; this call fills it with the picker and
    // chips.
    rebuildColumnsSection();
}

// Replaces the "Add column" picker and the chips of the selected columns by new ones that match
// the controller.
void SessionExplorerWorkbenchWidget::rebuildColumnsSection()
{
    // Without a section, as in the collapsed sidebar, it returns before it notes the columns as
    // shown, so they still count as not built.
    if (!m_columnsSection || !m_controller)
        return;
    auto *layout = static_cast<QVBoxLayout *>(m_columnsSection->layout());
    kit::deleteLayoutItems(layout);
    const auto columns = m_controller->selectedColumns();
    // What the next sync compares with to decide whether a rebuild is due.
    m_columnsShown = columns;
    std::vector<metric_query::TavroloQuerableMetric> offered;
    for (const auto &metric : m_controller->getAvailableTrainingMetrics()) {
        QString name = metric.variable;
        // Selected columns carry no "training." while the offered metrics do, so those 9
        // characters are cut before comparing: "training.distance" is left out if "distance" is
        // selected. Names of other domains are compared whole.
        if (name.startsWith(QLatin1String("training.")))
            name = name.mid(9);
        if (!columns.contains(name))
            offered.push_back(metric);
    }
    const QPointer guard(this);
    // The picker or chip that asks closes first; the section it sits in is rebuilt by the
    // notification.
    const auto setColumnsLater = [guard](QStringList next) {
        // The new list reaches the controller on a later turn of the event loop. Both the widget
        // and its controller are tested again then, as they may have gone since the click.
        QMetaObject::invokeMethod(
            guard,
            [guard, next] {
                if (guard && guard->m_controller)
                    guard->m_controller->updateSelectedColumns(next);
            },
            Qt::QueuedConnection);
    };
    metric_picker::MetricDropdownOptions options;
    options.label = text(u"Add column", u"Lisää sarake");
    options.showLabel = true;
    options.width = 0;
    options.items = std::move(offered);
    options.onMetricSelected =
        [guard, setColumnsLater](const metric_query::TavroloQuerableMetric &metric) {
            if (!guard || !guard->m_controller)
                return;
            QString name = metric.variable;
            // The same cut as for the offered metrics: the column is stored in the short form that
            // the comparison above and the rows' keys use.
            if (name.startsWith(QLatin1String("training.")))
                name = name.mid(9);
            // Starts from the controller's columns at the moment of the choice, not from those the
            // section was built with, so a change made in between is kept.
            auto next = guard->m_controller->selectedColumns();
            next << name;
            setColumnsLater(std::move(next));
        };
    auto *picker =
        new metric_picker::QuerableMetricsDropdown2(std::move(options), nullptr, nullptr);
    picker->setObjectName(QStringLiteral("explorer-add-column"));
    layout->addWidget(picker);
    // With no column selected the section is the picker alone, without a gap below it.
    if (!columns.isEmpty()) {
        layout->addSpacing(12);
        auto *chips = new kit::WrapRow(6, 6);
        chips->setObjectName(QStringLiteral("explorer-column-chips"));
        for (const auto &column : columns) {
            chips->addWidget(new query_widgets::ColumnChip(
                columnTitle(column),
                columnVariable(column),
                [guard, setColumnsLater, column] {
                    if (!guard || !guard->m_controller)
                        return;
                    // Read afresh for the same reason as when adding; if the column has already
                    // gone, removing it changes nothing in the list.
                    auto next = guard->m_controller->selectedColumns();
                    next.removeAll(column);
                    setColumnsLater(std::move(next));
                },
                false));
        }
        layout->addWidget(chips);
    }
}

} // namespace tavrolo::explorer
