/*
 * Shows the picked training sessions side by side on a map and a graph above a sidebar and a
 * session table. Ticks in the table change m_selected; a delayed coroutine then brings the
 * controller's workbench in line with it, and the controller's notifications lead back to
 * refresh(). That method feeds the graph provider first, then the workbench section, then the
 * table. Widgets that sit inside a part about to be rebuilt queue their action to the next event
 * loop turn, as the rebuild deletes them. Callbacks hold QPointer guards, because the screen can
 * go before they run.
 */
#include "features/explorer/training/session_explorer_workbench_widget.h"

#include "common_components/filter_editor/filter_input.h"
#include "common_components/filter_editor/filter_suggestion_list.h"
#include "common_components/graph/simple_graph/simple_graph_with_query.h"
#include "common_components/metric_picker/metric_popover.h"
#include "common_components/metric_picker/querable_metrics_dropdown.h"
#include "common_components/query_widgets/data_table/column_chip.h"
#include "common_components/query_widgets/data_table/tavrolo_data_table_with_column_selector.h"
#include "core/metric_query/value_json.h"
#include "features/explorer/training/session_explorer_state.h"
#include "features/explorer/training/session_ids.h"
#include "features/explorer/training/training_session_context_menu.h"
#include "features/explorer/training/workbench_hover_link.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/charts/training_multi_session_graph.h"
#include "features/training/charts/training_multi_session_graph_provider.h"
#include "features/training/details_view/session_map_header.h"
#include "features/training/map/multi_session_map.h"
#include "features/training/race/race_results_repository.h"
#include "features/training/race/race_session_indicators.h"
#include "features/training/race/ui/show_race_results_dialog.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "shell/navigation/tavrolo_navigator.h"
#include "tavrolo_ui_library/kit/blocks/display_blocks.h"
#include "tavrolo_ui_library/kit/choice/tavrolo_checkbox.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/notice/snackbar_rules.h"
#include "tavrolo_ui_library/kit/notice/tavrolo_snackbar.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/tavrolo_outlined_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"
#include "tavrolo_ui_library/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"
#include "tavrolo_ui_library/kit/wrap_row.h"
#include "tavrolo_ui_library/kit_core/color_utils.h"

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

namespace {

// The language is chosen at the moment of the call, so a label keeps the text it was built with
// until the widget around it is built again.
QString text(QStringView english, QStringView finnish)
{
    return l10n::L10n::pick(english, finnish);
}

// The explorer's rows carry their keys without the domain ("distance"): the table's columns
// must be named so too, or it drops every picked column as unknown.
std::vector<metric_query::TavroloQuerableMetric>
asRowKeys(std::vector<metric_query::TavroloQuerableMetric> metrics)
{
    // Cuts at the last dot, so "training.distance" has its dot at index 8 and becomes "distance".
    // A name without a dot passes through unchanged. The vector is taken by value, so the caller's
    // metrics keep their full names.
    for (auto &metric : metrics) {
        const qsizetype dot = metric.variable.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            metric.variable = metric.variable.mid(dot + 1);
    }
    return metrics;
}

constexpr kit::Icon collapseIcon{0xE06E}; // chevron left
constexpr kit::Icon expandIcon{0xE06F};   // chevron right
constexpr kit::Icon maximizeIcon{0xE110}; // expand
constexpr kit::Icon minimizeIcon{0xE111}; // shrink
constexpr kit::Icon refreshIcon{0xE145};  // refresh
constexpr kit::Icon sidebarCollapseIcon{0xE21C};
constexpr kit::Icon sidebarExpandIcon{0xE21D};
constexpr kit::Icon panelCollapseIcon{0xE070}; // chevron up
constexpr kit::Icon panelExpandIcon{0xE06D};   // chevron down

// Milliseconds the workbench takes to enter, and below it the pixels its content starts beneath
// its final place.
constexpr int entryDurationMs = 300;
constexpr double entryOffset = 12.0;

bool isDarkTheme()
{
    // Without a registered theme service the answer is false, so the light look is the fallback.
    const auto theme = kit::ThemeService::registered();
    return theme && theme->isDarkMode();
}

QColor colorOf(widget_spec::ArgbColor color)
{
    // fromRgba keeps the alpha byte. The QColor constructor that takes a QRgb would drop it and
    // make every colour opaque.
    return QColor::fromRgba(color.argb);
}

// The rows' race markers: saved for a session linked to a stored result, suggested for one
// that looks like a race.
QHash<QString, kit::TavroloDataTableRowIndicator>
raceMarkersOf(const metric_query::Rows &rows,
              const std::vector<race::RaceResult> &races,
              std::int64_t maxHeartRate)
{
    // buildRaceRowIndicators works on JSON objects, so the rows are converted first. Should a row
    // hold the same key twice, the later entry overwrites the earlier one.
    std::vector<nlohmann::ordered_json> jsonRows;
    jsonRows.reserve(rows.size());
    for (const auto &row : rows) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto &entry : row)
            object[entry.key.toStdString()] = metric_query::jsonFromValue(entry.value);
        jsonRows.push_back(std::move(object));
    }
    // A QString, not the builder of the sum: that would hold the texts made here past return.
    const auto possible = [](const QString &distance) -> QString {
        return text(u"Possible ", u"Mahdollinen ") + distance
               + text(u" race, tap session to add", u"-kilpailu, lisää avaamalla sessio");
    };
    QHash<QString, kit::TavroloDataTableRowIndicator> markers;
    for (const auto &[id, marker] :
         race::buildRaceRowIndicators(possible,
                                      text(u"Race result saved", u"Kilpailutulos tallennettu"),
                                      maxHeartRate,
                                      races,
                                      jsonRows)) {
        kit::TavroloDataTableRowIndicator indicator;
        indicator.icon = kit::Icon{static_cast<char16_t>(marker.icon)};
        indicator.label = marker.label;
        // The colour is optional. Without one the indicator keeps its own default rather than
        // getting a made-up value here.
        if (marker.color)
            indicator.color = QColor::fromRgba(*marker.color);
        indicator.suggested = marker.emphasis;
        // The markers are keyed by the id that buildRaceRowIndicators returns, so the table can
        // look one up without knowing the row's position.
        markers.insert(id, std::move(indicator));
    }
    return markers;
}

// FNV-1a over what the graph provider compares: ids, sample counts and colours.
class Fingerprint
{
public:
    void add(QStringView text)
    {
        for (const QChar c : text)
            addWord(c.unicode());
        // Closes the text with a separator word. Without it "ab" followed by "c" would feed the
        // same words as "a" followed by "bc" and give the same hash.
        addWord(0xFFFF);
    }

    void addWord(std::uint64_t word)
    {
        // The xor comes before the multiplication, which is what makes this the 1a variant. The
        // product wraps around at 64 bits, which is well defined for an unsigned type.
        m_hash ^= word;
        m_hash *= 1099511628211ULL;
    }

    [[nodiscard]] std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 1469598103934665603ULL;
};

} // namespace

// Gives syncGraphProvider a cheap test for whether the graph's input has changed. Per session it
// hashes the id, the colour and, for each sample series, its key and length. The samples
// themselves are not read, so the cost follows the number of series and not their length. A change
// in the order of the sessions changes the result too.
std::uint64_t workbenchGraphFingerprint(const std::vector<TrainingSessionWorkbenchData> &sessions,
                                        const QHash<QString, widget_spec::ArgbColor> &colours)
{
    Fingerprint print;
    for (const auto &session : sessions) {
        print.add(session.id);
        // value() returns a default ArgbColor for a session that has no colour yet, so the print
        // changes once a different colour is assigned.
        print.addWord(colours.value(session.id).argb);
        if (!session.cachedSamples) {
            // A session whose samples have not arrived adds a zero word instead of series, so
            // their later arrival changes the print and the graph gets its data.
            print.addWord(0);
            continue;
        }
        for (auto it = session.cachedSamples->begin(); it != session.cachedSamples->end(); ++it) {
            print.add(it->first);
            // The series are held in a variant of container types. The generic visitor needs
            // nothing from them but size(), so a new alternative with that method works without a
            // change here.
            print.addWord(static_cast<std::uint64_t>(
                std::visit([](const auto &series) { return series.size(); }, it->second)));
        }
    }
    return print.value();
}

namespace {

// The translucent square behind a view toggle's button: visible over map tiles and charts.
class ToggleBackdrop final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset puts the centre of the 1 px outline in the middle of the edge
        // pixels. On the bare rect the line would straddle the widget's border and lose half its
        // width.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Alpha 153 of 255 is 60 percent black; the outline's 31 of 255 is about 12 percent white.
        painter.fillPath(path, QColor(0, 0, 0, 153));
        painter.setPen(QPen(QColor(255, 255, 255, 31), 1));
        painter.drawPath(path);
    }
};

// Covers the incoming workbench with the page colour and fades out, so that map and chart
// need no opacity effect of their own.
class EntryOverlay final : public QWidget
{
public:
    explicit EntryOverlay(QWidget *parent)
        : QWidget(parent)
    {
        // The cover lies on top of the whole section. Without this attribute it would swallow
        // clicks and hovers meant for the map and graph while it fades.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Takes 1.0 for fully covered down to 0.0 for gone, and clamps values outside that range. At
    // zero the widget is hidden, so it costs no painting once the entry has ended.
    void setCover(double cover)
    {
        m_cover = std::clamp(cover, 0.0, 1.0);
        setVisible(m_cover > 0.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor colour = palette().color(QPalette::Window);
        colour.setAlphaF(static_cast<float>(m_cover));
        painter.fillRect(rect(), colour);
    }

private:
    double m_cover = 0.0;
};

QLabel *sectionTitle(const QString &title, int pointSize)
{
    auto *label = new QLabel(title);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QFrame *faintDivider()
{
    auto *line = new QFrame;
    // The fixed height of 24 and the 12 px top margin in the style place the one visible pixel
    // line in the middle, which gives the sections even space above and below it.
    line->setFixedHeight(24);
    line->setObjectName(QStringLiteral("explorer-sidebar-divider"));
    // The selector names the object, so the rule stays on this frame and does not spread to other
    // frames.
    line->setStyleSheet(QStringLiteral("QFrame#explorer-sidebar-divider { background: transparent;"
                                       " border: none; border-top: 1px solid rgba(128,128,128,40);"
                                       " margin-top: 12px; }"));
    return line;
}

// An empty menu as a finished task. The row menu callback has to return the same task type on both
// of its paths, and this serves the path where the widget has gone.
QCoro::Task<std::vector<kit::TavroloMenuItem>> noMenu()
{
    co_return {};
}

QString lastDottedPart(const QString &key)
{
    const auto dot = key.lastIndexOf('.');
    return dot < 0 ? key : key.mid(dot + 1);
}

} // namespace

// Builds the fixed frame once: scroll area, workbench section and explorer section. The parts that
// change come later, from rebuildSidebar() and refresh() at the end. Several widgets are created
// without a parent here and get one when they are added to a layout that belongs to a widget.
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
              // The accessor returns a reference, so the fallback must outlive the call. A static
              // empty vector does; a local one would leave the hover link with a dangling
              // reference.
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
    // The content has a layout of its own, but the section around it has none. Its geometry is set
    // by hand, in eventFilter on a resize and in the animation below, because a layout would pull
    // it back to its place during the entry.
    auto *content = new QVBoxLayout(m_workbenchContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->addStretch(1);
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
    content->addLayout(m_workbenchBodyHolder, 1);
    // The section's resize events reach eventFilter through this. Without it neither the content
    // nor the cover would follow the section's size.
    m_workbenchSection->installEventFilter(this);
    m_entryOverlay->raise();
    m_workbenchSection->hide();
    m_entry->setDuration(entryDurationMs);
    m_entry->setEasingCurve(QEasingCurve::OutCubic);
    m_entry->setStartValue(0.0);
    m_entry->setEndValue(1.0);
    // Drives both effects from one value that runs from 0 to 1. Halfway through the 300 ms the
    // OutCubic curve has reached 0.875, so the cover is at 0.125 and the offset is 0.125 * 12 =
    // 1.5, cut to 1 px. At the end both are 0 and the cover hides itself.
    connect(m_entry, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double v = std::clamp(value.toDouble(), 0.0, 1.0);
        static_cast<EntryOverlay *>(m_entryOverlay)->setCover(1.0 - v);
        const int offset = static_cast<int>((1.0 - v) * entryOffset);
        m_workbenchContent->setGeometry(
            0, offset, m_workbenchSection->width(), m_workbenchSection->height());
    });
    // Hides the cover explicitly, so a workbench that is shown without an entry animation is not
    // hidden behind it.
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
    {
        QPalette palette = m_resultCount->palette();
        QColor faded = palette.color(QPalette::WindowText);
        faded.setAlphaF(0.7F);
        palette.setColor(QPalette::WindowText, faded);
        m_resultCount->setPalette(palette);
    }
    listColumn->addWidget(m_resultCount);
    listColumn->addSpacing(8);
    // The table starts with empty inputs. syncExplorerSection supplies the real ones, first
    // through the refresh() that ends this constructor.
    m_table = new query_widgets::TavroloDataTableWithColumnSelector({});
    m_table->setObjectName(QStringLiteral("explorer-session-table"));
    listColumn->addWidget(m_table, 1);
    explorer->addLayout(listColumn, 1);
    columnLayout->addWidget(m_explorerSection, 1);

    m_scroll->setWidget(column);

    // The controller's signal and the three flags lead to the same full refresh. Its steps compare
    // against what is already shown where a rebuild would be costly, so repeated notifications do
    // not rebuild the map, the graph or the column picker.
    connect(&controller, &SessionExplorerState::changed, this, [this] { refresh(); });
    connect(&controller.isMapCollapsed, &runtime::RxNotifier::changed, this, [this] { refresh(); });
    connect(
        &controller.isGraphCollapsed, &runtime::RxNotifier::changed, this, [this] { refresh(); });
    connect(&controller.showTags, &runtime::RxNotifier::changed, this, [this] { refresh(); });
    // Hover positions change with the pointer, so they go straight to the map and leave the table
    // and the graph provider alone.
    connect(&m_hoverLink->mapHoverPosition, &runtime::RxNotifier::changed, this, [this] {
        updateMap();
    });
    // The race watch comes first, so the first refresh can already read it. The sidebar comes
    // before refresh() as well, because syncExplorerSection updates the refresh button, the tag
    // checkbox and the column section that rebuildSidebar creates.
    watchRaceMarkers();
    rebuildSidebar();
    refresh();
}

void SessionExplorerWorkbenchWidget::watchRaceMarkers()
{
    // Both services are optional: if one is not registered, the table still works. Without the
    // race repository no stored results are passed on, and without the settings
    // athleteMaxHeartRate() falls back to its default.
    if (const auto races = m_registry.tryFind<race::RaceResultsRepository>()) {
        // The watch is kept in a member because syncExplorerSection reads its current results each
        // time it rebuilds the row markers, not just when the signal fires.
        m_raceWatch = races->watchAll();
        connect(m_raceWatch.get(),
                &race::RaceResultsWatch::resultsChanged,
                this,
                &SessionExplorerWorkbenchWidget::syncExplorerSection);
    }
    if (const auto athlete = m_registry.tryFind<settings::AthleteSettingsNotifier>())
        connect(athlete.get(),
                &settings::AthleteSettingsNotifier::changed,
                this,
                &SessionExplorerWorkbenchWidget::syncExplorerSection);
}

std::int64_t SessionExplorerWorkbenchWidget::athleteMaxHeartRate() const
{
    if (const auto athlete = m_registry.tryFind<settings::AthleteSettingsNotifier>())
        return athlete->settings().maxHeartRate;
    // Fallback in beats per minute when no athlete settings are registered, so that the race
    // detection still gets a usable number.
    return 180;
}

SessionExplorerWorkbenchWidget::~SessionExplorerWorkbenchWidget()
{
    // Drops a sync that is still waiting, so its callback is not left pending for a widget that no
    // longer exists.
    m_syncDebouncer.cancel();
}

// Serves both a tap on a row and its checkbox. With A and B ticked, toggling A leaves B, and
// toggling C then gives B and C in the order of ticking. The table shows the new ticks at once,
// while the workbench follows after the debouncer's delay.
void SessionExplorerWorkbenchWidget::toggleSessionSelection(const QString &sessionId)
{
    if (!m_selected.removeOne(sessionId))
        m_selected << sessionId;
    // Each change of the selection gets a new number, which goes to the table with the next
    // inputs.
    ++m_selectionGeneration;
    scheduleWorkbenchSync();
    syncExplorerSection();
}

void SessionExplorerWorkbenchWidget::scheduleWorkbenchSync()
{
    // The callback carries no copy of the selection. The coroutine reads m_selected when it
    // starts, so several quick ticks end in one sync to the latest state.
    m_syncDebouncer.run([guard = QPointer(this)] {
        if (guard)
            runtime::fireAndForget(guard->syncWorkbenchToSelection(),
                                   QStringLiteral("Workbench sync"));
    });
}

// Makes the workbench hold exactly the ticked sessions with as few changes as it can. With A and B
// on the workbench and B and C ticked, A is removed, B stays untouched and C is added. Sessions
// that stay keep their place and need no new load.
QCoro::Task<void> SessionExplorerWorkbenchWidget::syncWorkbenchToSelection()
{
    // The screen may go while a step waits: everything after an await goes through the guard.
    const QPointer<SessionExplorerWorkbenchWidget> guard(this);
    const QPointer<SessionExplorerState> controller = m_controller;
    if (!controller)
        co_return;
    // A copy, because the removals below may notify listeners and the comparison should rest on
    // one fixed state of the selection.
    const QStringList ticked = m_selected;
    // An empty selection clears the workbench in one call instead of removing its sessions one by
    // one. The check for content avoids a needless clear when nothing is there.
    if (ticked.isEmpty()) {
        if (!controller->workbenchSessions().empty())
            controller->clearWorkbench();
        co_return;
    }
    // The ids are collected before anything is removed. Removing inside the loop would change the
    // vector that the loop is walking over.
    QStringList stale;
    for (const auto &session : controller->workbenchSessions()) {
        if (!ticked.contains(session.id))
            stale << session.id;
    }
    for (const auto &id : stale) {
        // Checked before each removal, since the one before may have notified code that closed the
        // screen.
        if (!guard || !controller)
            co_return;
        controller->removeFromWorkbenchById(id);
    }
    if (!guard || !controller)
        co_return;
    // Read again after the removals, so it shows what is really left on the workbench and not what
    // was there at the start.
    QSet<QString> present;
    for (const auto &session : controller->workbenchSessions())
        present.insert(session.id);
    QStringList added;
    // Uses the live selection rather than the copy, and keeps the order of ticking for the
    // sessions that are added.
    for (const auto &id : guard->m_selected) {
        if (!present.contains(id))
            added << id;
    }
    // The new sessions go in as one batch. Nothing follows the await, so the coroutine does not
    // touch the widget again after it resumes.
    if (!added.isEmpty())
        co_await controller->addMultipleToWorkbench(added);
}

void SessionExplorerWorkbenchWidget::clearWorkbenchPressed()
{
    // A waiting sync would have nothing left to do after this, so it is dropped. The selection is
    // emptied before the controller's workbench, so a refresh set off by clearWorkbench() already
    // finds no ticks to draw.
    m_syncDebouncer.cancel();
    m_selected.clear();
    ++m_selectionGeneration;
    if (m_controller)
        m_controller->clearWorkbench();
    syncExplorerSection();
}

// Brings everything on screen in line with the controller. The helpers below rely on the null
// check made here. The provider goes first, so that a graph created by syncWorkbenchSection finds
// its data already in place.
void SessionExplorerWorkbenchWidget::refresh()
{
    if (!m_controller)
        return;
    syncGraphProvider();
    syncWorkbenchSection();
    syncExplorerSection();
}

void SessionExplorerWorkbenchWidget::syncGraphProvider()
{
    // The flat maps cost a copy of every sample: build them only for a changed workbench.
    const auto print =
        workbenchGraphFingerprint(m_controller->workbenchSessions(), m_controller->sessionColors());
    // The separate flag marks whether a print was ever stored. No hash value could serve as "none
    // yet", because any of them may be a real print.
    if (m_hasGraphFingerprint && print == m_graphFingerprint)
        return;
    m_hasGraphFingerprint = true;
    m_graphFingerprint = print;
    // Counts how often the graph input was really built, as opposed to how often this method was
    // called.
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

void SessionExplorerWorkbenchWidget::syncWorkbenchSection()
{
    const bool hasSessions = !m_controller->workbenchSessions().empty();
    // m_workbenchShown has no value until the first call, which tells "not decided yet" from
    // "hidden". Visibility and heights are set on the first call and afterwards when the workbench
    // turns empty or stops being empty.
    if (!m_workbenchShown || *m_workbenchShown != hasSessions) {
        // The entry plays when the first session arrives later on. A workbench that is already
        // filled when the widget is created appears in place without it.
        const bool entering = hasSessions && m_workbenchShown.has_value();
        m_workbenchShown = hasSessions;
        m_workbenchSection->setVisible(hasSessions);
        // With a workbench above it the session list gives way to between 300 and 600 px. Alone it
        // may take 720 to 1000 px.
        m_explorerSection->setMinimumHeight(hasSessions ? 300 : 720);
        m_explorerSection->setMaximumHeight(hasSessions ? 600 : 1000);
        if (entering)
            startWorkbenchEntry();
    }
    if (!hasSessions) {
        if (m_workbenchBody) {
            // An empty workbench drops its map and graph altogether. The key is cleared with them,
            // so the next session builds a fresh body.
            delete m_workbenchBody;
            m_workbenchBody = nullptr;
            m_bodyKey.clear();
        }
        return;
    }
    rebuildWorkbenchBody();
    // Needed even after rebuildWorkbenchBody: when the body is kept, nothing else hands the
    // changed sessions and colours to the existing map.
    updateMap();
}

void SessionExplorerWorkbenchWidget::startWorkbenchEntry()
{
    // Stopping and rewinding lets a new entry start from the beginning even if an earlier one is
    // still running. The cover is set directly, because valueChanged stays silent when rewinding
    // does not change the value.
    m_entry->stop();
    m_entry->setCurrentTime(0);
    static_cast<EntryOverlay *>(m_entryOverlay)->setCover(1.0);
    m_entry->start();
}

int SessionExplorerWorkbenchWidget::workbenchWidth() const
{
    return m_workbenchSection->width();
}

bool SessionExplorerWorkbenchWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The section lays out its content by hand: the entry offsets it below its place.
    if (watched == m_workbenchSection && event->type() == QEvent::Resize) {
        const auto size = m_workbenchSection->size();
        // A resize in the middle of the entry keeps the current offset, so the content does not
        // jump. When the animation is not running v is 1.0 and the offset is 0.
        const double v = m_entry->state() == QAbstractAnimation::Running
                             ? std::clamp(m_entry->currentValue().toDouble(), 0.0, 1.0)
                             : 1.0;
        m_workbenchContent->setGeometry(
            0, static_cast<int>((1.0 - v) * entryOffset), size.width(), size.height());
        m_entryOverlay->setGeometry(0, 0, size.width(), size.height());
        if (m_controller && !m_controller->workbenchSessions().empty())
            rebuildWorkbenchBody();
    }
    // The event is passed on and not consumed, so the section still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void SessionExplorerWorkbenchWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_controller && !m_controller->workbenchSessions().empty())
        rebuildWorkbenchBody();
}

void SessionExplorerWorkbenchWidget::rebuildWorkbenchBody()
{
    // The body depends on the flags and the side-by-side decision only; the map and the graph
    // follow their data without a rebuild.
    const bool mapCollapsed = m_controller->isMapCollapsed.value();
    const bool graphCollapsed = m_controller->isGraphCollapsed.value();
    // Strictly greater: at exactly workbenchSideBySideWidth the panels are still stacked.
    const bool wide = workbenchWidth() > workbenchSideBySideWidth;
    // Flags written as 0 or 1 in a fixed order. "0-0-1-0-1" means no full screen, map collapsed,
    // graph open and panels side by side. Anything new that the layout depends on must join this
    // key, or the old body stays when it changes.
    const QString key = QStringLiteral("%1-%2-%3-%4-%5")
                            .arg(m_mapFullscreen)
                            .arg(m_graphFullscreen)
                            .arg(mapCollapsed)
                            .arg(graphCollapsed)
                            .arg(wide);
    if (m_workbenchBody && key == m_bodyKey)
        return;
    m_bodyKey = key;
    // Takes the old map, graph and toggle buttons with it at once. This is why the toggle handlers
    // must not reach this method directly from their own click.
    delete m_workbenchBody;
    m_workbenchBody = new QWidget;
    m_workbenchBody->setObjectName(QStringLiteral("explorer-workbench-body"));
    if (m_mapFullscreen || m_graphFullscreen) {
        auto *single = new QVBoxLayout(m_workbenchBody);
        single->setContentsMargins(0, 0, 0, 0);
        // The first argument is both the test and the choice: with the map flag set the panel is
        // the map, otherwise the graph. A full-screen view ignores its collapsed flag, hence the
        // false.
        single->addWidget(buildPanel(m_mapFullscreen, false, false));
    } else {
        QBoxLayout *layout = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(m_workbenchBody))
                                  : static_cast<QBoxLayout *>(new QVBoxLayout(m_workbenchBody));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        const bool stacked = !wide;
        auto *map = buildPanel(true, mapCollapsed, stacked);
        auto *graph = buildPanel(false, graphCollapsed, stacked);
        // A stacked panel that is collapsed gets no stretch, so the other one takes the freed
        // height. Side by side both keep a stretch of 1, so a collapsed panel still holds its half
        // of the width.
        const auto stretchOf = [&](bool collapsed) { return stacked && collapsed ? 0 : 1; };
        layout->addWidget(map, stretchOf(mapCollapsed));
        layout->addWidget(graph, stretchOf(graphCollapsed));
    }
    m_workbenchBodyHolder->addWidget(m_workbenchBody);
}

// Builds the panel for one view with its floating toggle. A collapsed panel gets no view at all,
// so no map or graph is created or fed until it is opened and the body is rebuilt.
QWidget *SessionExplorerWorkbenchWidget::buildPanel(bool isMap, bool collapsed, bool stacked)
{
    auto *panel = new QWidget;
    panel->setObjectName(isMap ? QStringLiteral("explorer-map-panel")
                               : QStringLiteral("explorer-graph-panel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const bool fullscreen = isMap ? m_mapFullscreen : m_graphFullscreen;
    if (collapsed && !fullscreen) {
        // The strip height applies to stacked panels. Side by side the collapsed panel keeps the
        // row's full height.
        if (stacked)
            panel->setFixedHeight(collapsedStripHeight);
        layout->addStretch(1);
    } else {
        layout->addWidget(isMap ? mapView() : graphView());
    }
    auto *toggle = buildViewToggle(panel, isMap, collapsed && !fullscreen, fullscreen);
    // The toggle floats over the view, 8 px from the top and right edges.
    panel->installEventFilter(toggle);
    toggle->raise();
    return panel;
}

namespace {

// Keeps the floating toggle in the top-right corner of its panel.
class CornerPin final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget()
            && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // The size is settled before the move, as the x position depends on it. In a panel 500
            // px wide, a toggle of 68 px lands at 500 - 68 - 8 = 424.
            adjustSize();
            move(parentWidget()->width() - width() - 8, 8);
            raise();
        }
        // Returns false so that the panel goes on to handle its own resize and show.
        return false;
    }
};

} // namespace

QWidget *SessionExplorerWorkbenchWidget::buildViewToggle(QWidget *parent,
                                                         bool isMap,
                                                         bool isCollapsed,
                                                         bool isFullscreen)
{
    auto *toggle = new CornerPin(parent);
    toggle->setObjectName(isMap ? QStringLiteral("explorer-map-toggle")
                                : QStringLiteral("explorer-graph-toggle"));
    auto *row = new QHBoxLayout(toggle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Captures by reference, which holds because it is called within this method and not stored.
    // The action is a template parameter, so each handler keeps its own lambda type until it is
    // moved into the button.
    const auto button = [&](kit::Icon icon, const QString &tooltip, const char *name, auto action) {
        auto *backdrop = new ToggleBackdrop;
        auto *inner = new QHBoxLayout(backdrop);
        inner->setContentsMargins(2, 2, 2, 2);
        auto *made = new kit::TavroloIconButton(
            icon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = std::move(action), .tooltip = tooltip, .color = QColor(Qt::white)});
        made->setObjectName(QString::fromLatin1(name));
        inner->addWidget(made);
        row->addWidget(backdrop);
    };
    const QPointer guard(this);
    // The handlers carry the state the panel had when it was built. A change of that state
    // rebuilds the body, and new buttons with new values replace these.
    button(isCollapsed ? panelExpandIcon : panelCollapseIcon,
           isCollapsed ? text(u"Expand", u"Laajenna") : text(u"Collapse", u"Tiivistä"),
           "explorer-view-collapse",
           [guard, isMap, isCollapsed, isFullscreen] {
               if (guard)
                   guard->onToggleCollapse(isMap, isCollapsed, isFullscreen);
           });
    button(isFullscreen ? minimizeIcon : maximizeIcon,
           isFullscreen ? text(u"Minimize", u"Pienennä") : text(u"Maximize", u"Suurenna"),
           "explorer-view-fullscreen",
           [guard, isMap, isCollapsed, isFullscreen] {
               if (guard)
                   guard->onToggleFullscreen(isMap, isCollapsed, isFullscreen);
           });
    toggle->adjustSize();
    toggle->move(parent->width() - toggle->width() - 8, 8);
    return toggle;
}

void SessionExplorerWorkbenchWidget::onToggleCollapse(bool isMap, bool, bool isFullscreen)
{
    if (!m_controller)
        return;
    // Read from the controller and not from the button's value: a full-screen panel is built as
    // not collapsed even when its stored flag is set.
    const bool wasCollapsed =
        isMap ? m_controller->isMapCollapsed.value() : m_controller->isGraphCollapsed.value();
    if (isFullscreen && wasCollapsed)
        (isMap ? m_mapFullscreen : m_graphFullscreen) = false;
    // The toggle is rebuilt by the notification: leave its handler before the body goes.
    QMetaObject::invokeMethod(
        this,
        [this, isMap] {
            if (!m_controller)
                return;
            // Toggling may already cause a refresh through the flag's signal. The explicit one
            // covers a change of the full-screen flag, which is a plain member and notifies
            // nobody.
            isMap ? m_controller->toggleMapCollapsed() : m_controller->toggleGraphCollapsed();
            refresh();
        },
        Qt::QueuedConnection);
}

void SessionExplorerWorkbenchWidget::onToggleFullscreen(bool isMap,
                                                        bool isCollapsed,
                                                        bool isFullscreen)
{
    // The whole change waits for the next event loop turn, because refresh() deletes the body that
    // holds the pressed button. With this widget as context, Qt drops the call if the widget goes
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, isMap, isCollapsed, isFullscreen] {
            if (!m_controller)
                return;
            auto &flag = isMap ? m_mapFullscreen : m_graphFullscreen;
            flag = !isFullscreen;
            // Maximizing a collapsed view also opens it, so it is still open after minimizing. For
            // a collapsed map the press sets m_mapFullscreen and clears the collapsed flag. The
            // later press arrives with isCollapsed false and changes just the full-screen flag.
            // The flag is set first, so a refresh caused by the toggle already sees it.
            if (isCollapsed)
                isMap ? m_controller->toggleMapCollapsed() : m_controller->toggleGraphCollapsed();
            refresh();
        },
        Qt::QueuedConnection);
}

QWidget *SessionExplorerWorkbenchWidget::mapView()
{
    training_map::MultiSessionMap::Options options;
    options.darkTheme = isDarkTheme();
    options.onHover = [link = QPointer(m_hoverLink)](const training_map::MapHoverEvent &event) {
        if (link)
            link->handleMapHover(MapHoverEvent{event.sessionId, event.position});
    };
    options.onHoverEnd = [link = QPointer(m_hoverLink)] {
        if (link)
            link->handleMapHover(std::nullopt);
    };
    auto *map = new training_map::MultiSessionMap(
        std::move(options), training_details_view::sessionMapTileProvider(m_registry));
    map->setObjectName(QStringLiteral("explorer-workbench-map"));
    // Must be set before updateMap(), which returns at once without a map. That call gives the new
    // map its sessions, colours and hover position.
    m_map = map;
    updateMap();
    return map;
}

void SessionExplorerWorkbenchWidget::updateMap()
{
    if (!m_map || !m_controller)
        return;
    // The map takes sessions paired with their tags. The tags are not needed here, so each session
    // gets an empty list.
    auto sessions = std::make_shared<std::vector<session_routes::TrainingSessionWithTags>>();
    for (const auto &session : m_controller->workbenchSessions())
        sessions->emplace_back(session.toTrainingSession(),
                               std::vector<session_routes::TagModel>{});
    training_map::MultiSessionMap::Options options;
    options.sessions = std::move(sessions);
    options.darkTheme = isDarkTheme();
    for (auto it = m_controller->sessionColors().begin(); it != m_controller->sessionColors().end();
         ++it)
        options.sessionColors.insert(it.key(), colorOf(it.value()));
    if (const auto &hover = m_hoverLink->mapHoverPosition.value())
        options.hoverPosition = training_map::MapHoverEvent{hover->sessionId, hover->position};
    // The options are built whole on each update, callbacks included, so the map does not depend
    // on anything from the previous set. The event is translated between the map's own type and
    // the explorer's type of the same name.
    options.onHover = [link = QPointer(m_hoverLink)](const training_map::MapHoverEvent &event) {
        if (link)
            link->handleMapHover(MapHoverEvent{event.sessionId, event.position});
    };
    options.onHoverEnd = [link = QPointer(m_hoverLink)] {
        // An empty optional tells the hover link that the pointer has left the map.
        if (link)
            link->handleMapHover(std::nullopt);
    };
    m_map->setOptions(std::move(options));
}

QWidget *SessionExplorerWorkbenchWidget::graphView()
{
    training_charts::MultiSessionGraphHooks hooks;
    hooks.hover.onHover = [link = QPointer(m_hoverLink)](const QString &sessionId,
                                                         const common::DateTime &time) {
        if (link)
            link->handleGraphHover(sessionId, time);
    };
    hooks.hover.onHoverEnd = [link = QPointer(m_hoverLink)] {
        if (link)
            link->handleGraphHoverEnd();
    };
    // The graph gets a pointer to the link's notifier and not a value, so it can follow hover
    // changes without this widget passing them on.
    hooks.hoverPosition = &m_hoverLink->graphHoverPosition;
    // The graph reads from the provider that belongs to this widget and not to the body. A graph
    // rebuilt after a layout change therefore has its data at once, although syncGraphProvider
    // skips an unchanged workbench.
    auto *graph = new training_charts::TrainingMultiSessionGraph(*m_graphProvider, hooks);
    graph->setObjectName(QStringLiteral("explorer-workbench-graph"));
    m_graph = graph;
    return graph;
}

// Collects everything the table needs from the controller, the selection and the race results, and
// hands it over in one setInputs call. It then updates the sidebar parts that mirror the
// controller. Besides refresh(), selection changes, race results and athlete settings call it
// directly.
void SessionExplorerWorkbenchWidget::syncExplorerSection()
{
    if (!m_controller)
        return;
    const auto &rows = m_controller->sessions();
    m_resultCount->setText(QString::number(rows.size()) + text(u" results", u" tulosta"));

    std::vector<kit::TavroloDataTableTag> tags;
    for (const auto &row : rows) {
        const auto id = screenRowSessionId(row);
        // A row without a session id cannot be linked to its tags, so they are left out. The row
        // itself still goes to the table and into the count.
        if (!id)
            continue;
        const auto &objects = row.value(u"_tagObjects");
        if (!objects.isList())
            continue;
        for (const auto &object : objects.toList()) {
            if (!object.isMap())
                continue;
            const auto &tag = object.toMap();
            const auto textOf = [&](QStringView key) {
                const auto &value = tag.value(key);
                return value.isText() ? std::optional(value.toText()) : std::nullopt;
            };
            // A custom name wins over the type code, and without either the label is empty. A
            // value that is not text counts as missing.
            const QString label =
                textOf(u"customName").value_or(textOf(u"tagTypeCode").value_or(QString()));
            const QString colourText = textOf(u"color").value_or(QStringLiteral("0xFF000000"));
            // There are two fallbacks: a tag without a colour is opaque black, and one whose
            // colour text cannot be parsed is gray.
            const auto parsed = kit_core::parseColor(colourText);
            tags.push_back({label, parsed ? colorOf(*parsed) : QColor(Qt::gray), *id});
        }
    }

    QHash<QString, QColor> tints;
    for (auto it = m_controller->sessionColors().begin(); it != m_controller->sessionColors().end();
         ++it)
        tints.insert(it.key(), colorOf(it.value()));
    // A freshly ticked row is not on the workbench until the delayed sync has run, so it has no
    // colour in the controller yet. A colour derived from its id tints it at once; where the
    // controller has a colour, that one is kept.
    for (const auto &id : m_selected) {
        if (!tints.contains(id))
            tints.insert(id, colorOf(kit_core::generateSeededColor(id)));
    }

    query_widgets::DataTableWithColumnSelectorInputs inputs;
    // The table gets its own copy of the rows, so a later load in the controller cannot change
    // them underneath it.
    inputs.rows = std::make_shared<metric_query::Rows>(rows);
    const auto columns = m_controller->selectedColumns();
    inputs.selectedColumns = std::vector<QString>(columns.begin(), columns.end());
    inputs.selectionGeneration = m_selectionGeneration;
    inputs.availableMetrics = asRowKeys(m_controller->getAvailableTrainingMetrics());
    inputs.showTags = m_controller->showTags.value();
    inputs.onColumnsChanged = [guard = QPointer(this)](const std::vector<QString> &remaining) {
        if (guard && guard->m_controller)
            guard->m_controller->updateSelectedColumns(
                QStringList(remaining.begin(), remaining.end()));
    };
    auto &table = inputs.table;
    table.tags = std::move(tags);
    table.rowIndicators =
        raceMarkersOf(rows,
                      m_raceWatch && m_raceWatch->results() ? *m_raceWatch->results()
                                                            : std::vector<race::RaceResult>{},
                      athleteMaxHeartRate());
    table.selectionMode = true;
    table.selectedRowIds = QSet<QString>(m_selected.begin(), m_selected.end());
    table.rowTintColors = std::move(tints);
    table.parentScroll = m_scroll;
    table.onRowTap = [guard = QPointer(this)](const metric_query::Row &row) {
        if (!guard)
            return;
        if (const auto id = screenRowSessionId(row))
            guard->toggleSessionSelection(*id);
    };
    table.onToggleRowSelection = [guard = QPointer(this)](const QString &id) {
        if (guard)
            guard->toggleSessionSelection(id);
    };
    table.rowMenuBuilder = [guard = QPointer(this)](QWidget *context, metric_query::Row row) {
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

    // Both pointers are null while the sidebar is collapsed, because rebuildSidebar does not
    // create these controls then.
    if (m_refreshButton)
        m_refreshButton->setEnabled(!m_controller->isLoading());
    // Compared first, so a checkbox that already agrees is left alone. This also covers the case
    // where the user's own click caused the notification.
    if (m_showTags && m_showTags->value() != m_controller->showTags.value())
        m_showTags->setValue(m_controller->showTags.value());
    // Rebuilding deletes the column picker, so it happens when the columns differ and not on every
    // data update, which could close a picker in use.
    if (m_columnsShown != columns)
        rebuildColumnsSection();
}

void SessionExplorerWorkbenchWidget::showColumnGraph(const QString &columnKey)
{
    // Columns may be named with or without a domain: "distance" becomes "training.distance", while
    // a key that already has a dot is used as it is.
    const QString variable =
        columnKey.contains('.') ? columnKey : QStringLiteral("training.") + columnKey;
    static const QStringList unavailable{QStringLiteral("tags"),
                                         QStringLiteral("position_samples")};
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
    const QString label = lastDottedPart(columnKey);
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
    try {
        navigation::TavroloNavigator::to(view, QStringLiteral("Graph: ") + label);
    } catch (const std::exception &error) {
        // The navigator has disposed of the view.
        logging::LogManager::instance().logger().error(
            QStringLiteral("Failed to open column graph"), QString::fromUtf8(error.what()));
    }
}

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

// Replaces the whole sidebar, collapsed or expanded according to m_sidebarCollapsed. It deletes
// the old one at once, so a button inside the sidebar must not call it directly.
void SessionExplorerWorkbenchWidget::rebuildSidebar()
{
    delete m_sidebar;
    // These pointers lead into the sidebar just deleted. They are reset here because the collapsed
    // form does not set them again, and syncExplorerSection would otherwise use dead widgets.
    m_refreshButton = nullptr;
    m_showTags = nullptr;
    m_columnsSection = nullptr;
    m_columnsShown.clear();
    const QPointer guard(this);
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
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
        return [guard, collapsed] {
            if (!guard)
                return;
            guard->m_sidebarCollapsed = collapsed;
            QMetaObject::invokeMethod(
                guard,
                [guard] {
                    if (guard)
                        guard->rebuildSidebar();
                },
                Qt::QueuedConnection);
        };
    };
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
        m_refreshButton = iconButton(
            refreshIcon, text(u"Refresh data", u"Päivitä tiedot"), "explorer-refresh", [guard] {
                // The button is disabled during a load, but that state is updated by notification.
                // The check here stops a second load if a click comes before it.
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
        sectionLayout->addWidget(buildSidebarSection(range, text(u"Time range", u"Aikaväli")));
        sectionLayout->addWidget(faintDivider());
        // Left empty here and filled by rebuildColumnsSection. The vertical layout installed on it
        // is the one that method casts to.
        m_columnsSection = new QWidget;
        auto *columnsLayout = new QVBoxLayout(m_columnsSection);
        columnsLayout->setContentsMargins(0, 0, 0, 0);
        sectionLayout->addWidget(
            buildSidebarSection(m_columnsSection, text(u"Columns", u"Sarakkeet")));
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
        sectionLayout->addStretch(1);

        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(sections);
        layout->addWidget(scroll, 1);
    }
    m_sidebar = new kit::TavroloCard(inner, {});
    m_sidebar->setObjectName(QStringLiteral("explorer-sidebar"));
    m_sidebar->setFixedWidth(m_sidebarCollapsed ? 48 : 300);
    m_sidebarHolder->layout()->addWidget(m_sidebar);
    // A new button starts out enabled, so a load that is already running must be applied to it
    // here.
    if (m_refreshButton && m_controller)
        m_refreshButton->setEnabled(!m_controller->isLoading());
    // Called directly and not left to syncExplorerSection: with no columns selected the cleared
    // m_columnsShown would match, and the column picker would never be created.
    rebuildColumnsSection();
}

// Fills the sidebar's column section with a picker for columns that can be added and a chip for
// each one in use. It does nothing while the sidebar is collapsed, as there is no section then.
void SessionExplorerWorkbenchWidget::rebuildColumnsSection()
{
    if (!m_columnsSection || !m_controller)
        return;
    auto *layout = static_cast<QVBoxLayout *>(m_columnsSection->layout());
    // Deleting a layout item does not delete its widget, so both are deleted. A spacing item has
    // no widget, and deleting the null pointer does nothing.
    while (auto *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto columns = m_controller->selectedColumns();
    m_columnsShown = columns;
    std::vector<metric_query::TavroloQuerableMetric> offered;
    for (const auto &metric : m_controller->getAvailableTrainingMetrics()) {
        QString name = metric.variable;
        if (name.startsWith(QLatin1String("training.")))
            name = name.mid(9);
        // Columns already in use are not offered, which keeps the picker from adding one twice.
        if (!columns.contains(name))
            offered.push_back(metric);
    }
    const QPointer guard(this);
    metric_picker::MetricDropdownOptions options;
    options.label = text(u"Add column", u"Lisää sarake");
    options.showLabel = true;
    options.width = 0;
    options.items = std::move(offered);
    options.onMetricSelected = [guard](const metric_query::TavroloQuerableMetric &metric) {
        if (!guard || !guard->m_controller)
            return;
        QString name = metric.variable;
        if (name.startsWith(QLatin1String("training.")))
            name = name.mid(9);
        // Read at the moment of the pick and not from the list captured at build time, so changes
        // made since then are not lost. The copy is then carried into the queued call.
        auto next = guard->m_controller->selectedColumns();
        next << name;
        // The picker closes first; the section it sits in is rebuilt by the notification.
        QMetaObject::invokeMethod(
            guard,
            [guard, next] {
                if (guard && guard->m_controller)
                    guard->m_controller->updateSelectedColumns(next);
            },
            Qt::QueuedConnection);
    };
    auto *picker =
        new metric_picker::QuerableMetricsDropdown2(std::move(options), nullptr, nullptr);
    picker->setObjectName(QStringLiteral("explorer-add-column"));
    layout->addWidget(picker);
    if (!columns.isEmpty()) {
        layout->addSpacing(12);
        auto *chips = new kit::WrapRow(6, 6);
        chips->setObjectName(QStringLiteral("explorer-column-chips"));
        for (const auto &column : columns) {
            // The label is the last part of the name, while the full key goes along as the second
            // argument, so columns with a longer key can still be told apart.
            chips->addWidget(new query_widgets::ColumnChip(
                lastDottedPart(column),
                column,
                [guard, column] {
                    if (!guard || !guard->m_controller)
                        return;
                    auto next = guard->m_controller->selectedColumns();
                    next.removeAll(column);
                    // Queued for the same reason as in the picker: the update leads to a rebuild
                    // that deletes this chip while its handler would still be running.
                    QMetaObject::invokeMethod(
                        guard,
                        [guard, next] {
                            if (guard && guard->m_controller)
                                guard->m_controller->updateSelectedColumns(next);
                        },
                        Qt::QueuedConnection);
                },
                false));
        }
        layout->addWidget(chips);
    }
}

} // namespace tavrolo::explorer
