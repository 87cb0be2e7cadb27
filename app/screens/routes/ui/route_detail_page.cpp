/*
 * Draws the route page from the controller's state: a state change calls sync, which shows either
 * a centred placeholder for loading or failure, or the scrolled content. The map and the elevation
 * block are created once and then handed new options, while the other widgets in the column are
 * thrown away and rebuilt. User actions go back to the controller, whose state changes bring the
 * next redraw and whose notices become snackbars. Dialogs and saves are coroutines that can
 * outlast the page, so they hold a guarded pointer to it and test it after each wait. The last
 * functions open the page for a route in hand or for a route id looked up in the database.
 */
#include "screens/routes/ui/route_detail_page.h"

#include "common/ui_util.h"
#include "features/routes/route_data_access.h"
#include "features/routes/saved_route_page_opener.h"
#include "l10n/l10n.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/routes/ui/compare_cards.h"
#include "screens/routes/ui/matched_sessions_table.h"
#include "screens/routes/ui/route_editor_page.h"
#include "screens/routes/ui/route_elevation_graph.h"
#include "screens/routes/ui/route_map_widget.h"
#include "screens/routes/ui/route_plan_dialog.h"
#include "screens/routes/ui/route_ui_parts.h"
#include "screens/routes/ui/section_compare_panel.h"
#include "screens/routes/ui/section_detail_page.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace tavrolo::routes {

namespace {

using database::RouteSection;
using l10n::L10n;
using Notice = RouteDetailNotice;

constexpr int mapHeight = 320;
constexpr int profileHeight = 120;
// Width limit of the stacked header, exclusive: 719 is narrow, 720 is wide.
constexpr int headerNarrowBelow = 720;

QLabel *muted(const QString &text, QWidget *parent)
{
    auto *label = styledLabel(text, kit::ThemeService::current().app.text.bodySmall, 0.6, parent);
    label->setWordWrap(true);
    return label;
}

// Keeps order and count, so position i in the result is position i in the route. The selected
// start and end indices passed along with these points rely on that.
std::vector<maps::GeoPoint> geoPoints(const std::vector<samplestore::RoutePoint> &points)
{
    std::vector<maps::GeoPoint> result;
    result.reserve(points.size());
    for (const auto &point : points)
        result.push_back({point.latitude, point.longitude});
    return result;
}

// Kilometre mark of a picked point for the elevation graph, from a distance stored in metres: a
// point at 2500 gives 2.5. Nothing is returned without a pick, for an index outside the points, or
// for a point that has no distance.
std::optional<double> markKm(const std::vector<samplestore::RoutePoint> &points,
                             std::optional<int> index)
{
    // The range is tested before the cast below, because a negative index would turn into a huge
    // unsigned one.
    if (!index || *index < 0 || *index >= static_cast<int>(points.size()))
        return std::nullopt;
    const auto &distance = points[static_cast<std::size_t>(*index)].distanceFromStart;
    return distance ? std::optional(*distance / 1000.0) : std::nullopt;
}

QLineEdit *lineEdit(const QString &text, const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setPlaceholderText(placeholder);
    return edit;
}

// The values are what the dialog answers: false for Cancel, true for Save. Callers read the answer
// with value_or(false), so a dialog closed without an answer counts as Cancel.
std::vector<kit::TavroloDialogAction<bool>> saveActions()
{
    return {{QStringLiteral("Cancel"), false, kit::TavroloDialogActionStyle::Cancel},
            {QStringLiteral("Save"), true, kit::TavroloDialogActionStyle::Primary}};
}

} // namespace

// The order matters: services are completed first because the controller is built from them, and
// the state is connected before the two tasks start so that their changes reach sync.
RouteDetailPage::RouteDetailPage(database::SavedRoute route,
                                 RouteDetailPageServices services,
                                 QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_root(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("routeDetailPage"));
    // The database decides for the whole set: when it is missing, every dependency is replaced by
    // the registry's, including others the caller may have filled in.
    if (!m_services.dependencies.database)
        m_services.dependencies = RouteDetailController::Dependencies::fromRegistry();
    // A caller can supply its own way to open pages; otherwise the editor and the section page go
    // through the application's navigator.
    if (!m_services.openPage) {
        m_services.openPage = [](QWidget *page, const QString &title) {
            navigation::TavroloNavigator::to(page, title);
        };
    }
    // The dependencies are copied rather than moved, since openSectionDetail still takes the
    // database from m_services later.
    m_controller =
        std::make_unique<RouteDetailController>(std::move(route), m_services.dependencies);
    m_root->setContentsMargins(0, 0, 0, 0);
    connect(&m_controller->state(), &runtime::RxNotifier::changed, this, &RouteDetailPage::sync);
    // Nothing has changed yet, so no signal would draw the first picture. The state starts with
    // isLoading set, which makes this call put up the animated placeholder.
    sync();
    runtime::fireAndForget(m_controller->load(), QStringLiteral("Route page"));
    // Runs independently of the load, so the two may finish in either order. If this answer lands
    // first, sync just keeps the placeholder, and the content built later reads garminConnected
    // from the state.
    runtime::fireAndForget(m_controller->checkGarminConnection(), QStringLiteral("Route page"));
}

RouteDetailPage::~RouteDetailPage() = default;

// The supplied width function takes precedence over the widget's own width, so the layout can
// follow a measure other than this page's size.
bool RouteDetailPage::isNarrow() const
{
    return (m_services.width ? m_services.width() : width()) < headerNarrowBelow;
}

// Rebuilds only when the limit is crossed: going from 900 to 800 changes nothing here, going from
// 800 to 700 does. Before the scroll area exists there is no column to rebuild, hence the first
// test.
void RouteDetailPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_scroll && isNarrow() != m_narrowShown)
        rebuildContent();
}

// Entry point for every redraw. It must tolerate being called at any time and any number of times,
// so each widget it keeps is created only if its pointer is still null.
void RouteDetailPage::sync()
{
    const RouteDetailState &state = m_controller->current();
    if (state.isLoading || state.loadError) {
        if (!m_status) {
            m_status = new QWidget(this);
            new QHBoxLayout(m_status);
            m_root->addWidget(m_status, 1);
        }
        auto *center = static_cast<QHBoxLayout *>(m_status->layout());
        // Emptied on each pass, as the layout is reused: without this an error text would appear
        // beside the animation it should replace.
        kit::deleteLayoutItems(center);
        if (state.loadError) {
            auto *text = styledLabel(QStringLiteral("Error: ") + *state.loadError,
                                     kit::ThemeService::current().app.text.bodyMedium,
                                     1.0,
                                     m_status);
            text->setObjectName(QStringLiteral("routeLoadError"));
            center->addWidget(text, 0, Qt::AlignCenter);
        } else {
            auto *bike = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike, m_status);
            bike->setFixedSize(120, 120);
            center->addWidget(bike, 0, Qt::AlignCenter);
        }
        return;
    }
    // Reached first by a state that is neither loading nor failed. The scroll area then takes the
    // placeholder's place in the root layout and is kept for later passes.
    if (!m_scroll) {
        delete m_status;
        // The branch above tests this pointer, so it must not be left pointing at the deleted
        // widget.
        m_status = nullptr;
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        // The content follows the viewport's width, which is why the horizontal bar can be
        // switched off and the rows have to wrap instead.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("routeDetailContent"));
        m_column = new QVBoxLayout(content);
        m_column->setContentsMargins(16, 12, 16, 0);
        m_column->setSpacing(12);
        scroll->setWidget(content);
        m_root->addWidget(scroll, 1);
        m_scroll = scroll;
    }
    // Must come before rebuildContent, which places the map and the profile only if they exist and
    // offers the elevation button only when there is a profile block.
    syncMapAndProfile();
    rebuildContent();
}

// Creates the map and the profile on the first state that has the data for them and passes fresh
// options to the same widgets afterwards. It does not place them in the column; rebuildContent
// does that.
void RouteDetailPage::syncMapAndProfile()
{
    const RouteDetailState &state = m_controller->current();
    QWidget *content = m_column->parentWidget();
    // Taps are enabled only while a section is being created, and only on the widget the creation
    // was started for. A creation started with Map leaves the elevation graph untappable, and the
    // other way round.
    const bool picking = state.creationStep != SectionCreationStep::Idle;
    if (state.hasPoints()) {
        const auto &points = *state.routePoints;
        RouteMapOptions options{
            .points = geoPoints(points),
            .height = mapHeight,
            .sectionOverlays = sectionOverlays(state.sections),
            .selectedStartIndex = state.selectionStart,
            .selectedEndIndex = state.selectionEnd,
            .enableTap = picking && state.creationInput == SectionCreationInput::Map,
            .onPointTap = [this](int index) {
                // The first tap only marks the start and answers false. The tap that completes the
                // pair answers true, and that one opens the name dialog.
                if (m_controller->pickPoint(index))
                    runtime::fireAndForget(nameNewSection(), QStringLiteral("Section name"));
            }};
        // The tile source is asked for only here, when the map is created; without a supplier the
        // map gets a null one.
        if (!m_map) {
            m_map = new RouteMapWidget(
                std::move(options), m_services.tiles ? m_services.tiles() : nullptr, content);
            m_map->setObjectName(QStringLiteral("routeMap"));
        } else {
            m_map->setOptions(std::move(options));
        }
        // A route can have points but no usable elevation, in which case no block is made and the
        // page shows the map alone.
        if (hasElevationProfile(points)) {
            RouteElevationGraphOptions graph{
                .points = points,
                .sectionBands = sectionElevationBands(state.sections, points),
                .height = profileHeight,
                .enableTap = picking && state.creationInput == SectionCreationInput::Elevation,
                .onTap =
                    [this](double km) {
                        // The graph reports a distance along the route rather than a point index,
                        // so this goes through pickDistanceKm. The answer means the same as for a
                        // tap on the map.
                        if (m_controller->pickDistanceKm(km))
                            runtime::fireAndForget(nameNewSection(),
                                                   QStringLiteral("Section name"));
                    },
                .selectedStartKm = markKm(points, state.selectionStart),
                .selectedEndKm = markKm(points, state.selectionEnd)};
            if (!m_profileBlock) {
                // Heading and graph share one parent so that rebuildContent can keep and place
                // them as a single widget. The block and m_profile are created together, so
                // testing the block is enough for both.
                m_profileBlock = new QWidget(content);
                auto *column = new QVBoxLayout(m_profileBlock);
                column->setContentsMargins(0, 0, 0, 0);
                column->addWidget(headingLabel(QStringLiteral("ELEVATION"), m_profileBlock));
                m_profile = new RouteElevationGraph(std::move(graph), m_profileBlock);
                column->addWidget(m_profile);
            } else {
                m_profile->setOptions(std::move(graph));
            }
        }
    }
}

// Empties the column and fills it again from the current state, top to bottom in page order. No
// widget but the map and the profile block survives, so nothing else in the column may hold state
// that has to outlast a redraw.
void RouteDetailPage::rebuildContent()
{
    // Remembers which header layout is drawn, for resizeEvent to compare against.
    m_narrowShown = isNarrow();
    while (QLayoutItem *item = m_column->takeAt(0)) {
        QWidget *widget = item->widget();
        // The map and the profile stay: they keep their camera and animate their changes.
        if (widget && widget != m_map && widget != m_profileBlock) {
            // Hidden at once because a widget taken out of the layout would otherwise stay visible
            // where it was. Its deletion waits for the event loop, since the rebuild may have been
            // started by a click on this very widget: Compare on a tile changes the state, which
            // leads straight back here.
            widget->hide();
            widget->deleteLater();
        }
        // Frees only the layout's entry, not the widget it refers to, so the map and the profile
        // block can be added again below.
        delete item;
    }
    const RouteDetailState &state = m_controller->current();
    QWidget *content = m_column->parentWidget();
    m_column->addWidget(buildHeader(content));
    if (m_map)
        m_column->addWidget(m_map);
    if (showsCreationBanner(state.creationStep)) {
        m_column->addWidget(new CreationBanner(
            state.creationStep,
            state.creationInput,
            [this] { m_controller->cancelCreation(); },
            content));
    }
    if (m_profileBlock)
        m_column->addWidget(m_profileBlock);
    m_column->addWidget(buildSectionsRow(content));
    if (state.sections.empty()) {
        m_column->addWidget(
            muted(QStringLiteral("No sections yet. Tap + to mark a section on the map."), content));
    }
    for (std::size_t i = 0; i < state.sections.size(); ++i) {
        // A copy, because the tile's callbacks keep it beyond this call, while a later load can
        // replace the vector in the state.
        const RouteSection section = state.sections[i];
        // The colour goes with the position in the list, not with the section. If the first
        // section is deleted and the rest keep their order, the second one takes over the first
        // colour.
        const QColor color = sectionPaletteColor(i);
        // A section may have no entry here; its summary is then made from default statistics.
        const auto stats = state.sectionStats.find(section.id);
        SectionTileActions actions{
            .onDelete =
                [this, section] {
                    runtime::fireAndForget(deleteSection(section),
                                           QStringLiteral("Delete section"));
                },
            .onEdit =
                [this, section] {
                    runtime::fireAndForget(editSection(section), QStringLiteral("Edit section"));
                },
            .onCompare = [this, id = section.id] { m_controller->startCompare(id); },
            .onOpen = [this, section, color] { openSectionDetail(section, color); }};
        m_column->addWidget(new SectionTile(
            section,
            color,
            sectionSummary(section,
                           stats == state.sectionStats.end() ? SectionStats{} : stats->second),
            std::move(actions),
            content));
    }
    // The panel exists only while a section is being compared, so closing it is a state change:
    // closeCompare clears the comparison and the redraw leaves the panel out. It receives all
    // efforts of the section to choose from as well as the chosen ones.
    if (const RouteSection *compared = m_controller->comparedSection()) {
        const auto found = state.effortsBySection.find(compared->id);
        m_column->addWidget(new SectionComparePanel(
            *compared,
            found == state.effortsBySection.end() ? std::vector<database::SectionEffort>{}
                                                  : found->second,
            state.compareEffortIds,
            m_controller->comparedEfforts(),
            [this](const QString &id, bool selected) {
                m_controller->toggleCompareEffort(id, selected);
            },
            [this] { m_controller->closeCompare(); },
            content));
    }
    if (!state.matches.empty()) {
        m_column->addWidget(headingLabel(
            QStringLiteral("MATCHED SESSIONS (%1)").arg(state.matches.size()), content));
        // The palette is sized by the number of sections, so the table can colour them by the same
        // positions as the tiles above.
        m_column->addWidget(new MatchedSessionsTable(state.matches,
                                                     state.sections,
                                                     state.effortsBySection,
                                                     sectionPalette(state.sections.size()),
                                                     content));
    }
    m_column->addWidget(buildPlans(content));
    // The spacing leaves room below the last block, and the stretch keeps short content at the top
    // instead of spreading it over the viewport.
    m_column->addSpacing(64);
    m_column->addStretch(1);
}

// Puts the route's figures and its buttons side by side, or one above the other when narrow. Both
// groups are built first and only then placed, so the two layouts share the same widgets.
QWidget *RouteDetailPage::buildHeader(QWidget *parent)
{
    const database::SavedRoute &route = m_controller->route();
    const RouteDetailState &state = m_controller->current();
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("routeHeader"));
    auto *figures = new kit::WrapRow(16, 8, header);
    figures->addWidget(new display_blocks::CompactLabeledData(QStringLiteral("Sport"),
                                                              routeSportLabel(route.sportType)));
    figures->addWidget(new display_blocks::CompactLabeledData(
        QStringLiteral("Distance"), training_charts::formatSectionDistance(route.totalDistance)));
    figures->addWidget(new display_blocks::CompactLabeledData(
        QStringLiteral("Elev. gain"), routeElevationGainText(route.elevationGain)));
    figures->addWidget(new display_blocks::CompactLabeledData(
        QStringLiteral("Sessions"), QString::number(state.matches.size())));
    auto *buttons = new kit::WrapRow(8, 8, header);
    const bool narrow = isNarrow();
    // Captures by reference, which holds because it is called only within this function; the
    // action itself is moved into the button. Buttons made here stay disabled until the route has
    // points.
    const auto addButton =
        [&](const char *name, const QString &label, std::function<void()> action) {
            auto *button = new kit::TavroloOutlinedButton(label, std::move(action), buttons);
            button->setObjectName(QString::fromLatin1(name));
            button->setEnabled(state.hasPoints());
            buttons->addWidget(button);
        };
    // Below the width limit editing and duplicating are not offered; the GPX export is the only
    // button left.
    if (!narrow) {
        addButton(
            "editRouteButton", QStringLiteral("Edit Route"), [this] { openRouteEditor(false); });
        addButton(
            "duplicateRouteButton", QStringLiteral("Duplicate"), [this] { openRouteEditor(true); });
    }
    addButton("exportGpxButton", QStringLiteral("Export GPX"), [this] {
        run(m_controller->exportGpx());
    });
    if (narrow) {
        auto *column = new QVBoxLayout(header);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(figures);
        column->addWidget(buttons);
    } else {
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(figures, 1);
        row->addWidget(buttons, 0, Qt::AlignTop);
    }
    return header;
}

// Heading with the tools for adding sections. The tools are left out while a creation is under
// way, so a second one cannot be started from here, and also when there are no points to pick
// from.
QWidget *RouteDetailPage::buildSectionsRow(QWidget *parent)
{
    const RouteDetailState &state = m_controller->current();
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(headingLabel(QStringLiteral("SECTIONS"), row), 1);
    if (state.creationStep != SectionCreationStep::Idle || !state.hasPoints())
        return row;
    // The spinner stands in for the section buttons until the save is done; the Garmin button
    // beside it is not affected.
    if (state.isSavingSection) {
        layout->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, row));
    } else {
        layout->addWidget(buildSectionButtons(row));
    }
    if (QWidget *garmin = buildGarminExport(row))
        layout->addWidget(garmin);
    return row;
}

// Returns null when Garmin is not connected, so the caller has to test the result before adding
// it. During an export a spinner takes the button's place and there is nothing to press a second
// time.
QWidget *RouteDetailPage::buildGarminExport(QWidget *parent)
{
    const RouteDetailState &state = m_controller->current();
    if (!state.garminConnected)
        return nullptr;
    if (state.isExportingToGarmin)
        return new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, parent);
    // An empty course id counts as none: both a missing and an empty id give "Export to Garmin",
    // any other id gives "Update on Garmin".
    const bool onGarmin = m_controller->route().garminCourseId.has_value()
                          && !m_controller->route().garminCourseId->isEmpty();
    auto *button =
        new kit::TavroloIconButton(kit::Icon{0xE19E}, // Lucide "upload"
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [this] { run(m_controller->exportToGarmin()); },
                                    .tooltip = onGarmin ? QStringLiteral("Update on Garmin")
                                                        : QStringLiteral("Export to Garmin")},
                                   parent);
    button->setObjectName(QStringLiteral("garminExportButton"));
    return button;
}

QWidget *RouteDetailPage::buildSectionButtons(QWidget *row)
{
    const RouteDetailState &state = m_controller->current();
    auto *buttons = new kit::WrapRow(8, 8, row);
    auto *byMap = new kit::TavroloOutlinedButton(
        QStringLiteral("Add Section: Map"),
        [this] { m_controller->startCreation(SectionCreationInput::Map); },
        buttons);
    byMap->setObjectName(QStringLiteral("addSectionMapButton"));
    buttons->addWidget(byMap);
    // Relies on syncMapAndProfile having run before: the block exists only for a route with an
    // elevation profile, and without it there would be nothing to tap.
    if (m_profileBlock) {
        auto *byProfile = new kit::TavroloOutlinedButton(
            QStringLiteral("Add Section: Elevation"),
            [this] { m_controller->startCreation(SectionCreationInput::Elevation); },
            buttons);
        byProfile->setObjectName(QStringLiteral("addSectionElevationButton"));
        buttons->addWidget(byProfile);
    }
    // Only the detection button gives way to the spinner; adding a section by hand stays possible
    // meanwhile.
    if (state.isAutoDetecting) {
        buttons->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, buttons));
    } else {
        auto *detect = new kit::TavroloOutlinedButton(
            L10n::pick(u"Auto-detect sections", u"Tunnista osuudet automaattisesti"),
            [this] { run(m_controller->autoDetectSections()); },
            buttons);
        detect->setObjectName(QStringLiteral("autoDetectButton"));
        buttons->addWidget(detect);
    }
    return buttons;
}

QWidget *RouteDetailPage::buildPlans(QWidget *parent)
{
    const RouteDetailState &state = m_controller->current();
    const auto &text = kit::ThemeService::current().app.text;
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 8, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(headingLabel(L10n::pick(u"ROUTE PLANNING", u"REITTISUUNNITTELU"), block), 1);
    // No plan passed means a new one; the pencil on a row below opens the same dialog with that
    // row's plan.
    auto *create = new kit::TavroloOutlinedButton(
        L10n::pick(u"Create plan", u"Luo suunnitelma"),
        [this] { runtime::fireAndForget(openPlanDialog(std::nullopt), QStringLiteral("Plan")); },
        block);
    create->setObjectName(QStringLiteral("createPlanButton"));
    row->addWidget(create);
    column->addLayout(row);
    if (state.plans.empty()) {
        column->addWidget(muted(
            L10n::pick(u"No route plans yet. Create your first multi-day route block.",
                       u"Ei reittisuunnitelmia vielä. Luo ensimmäinen monipäiväinen reittijakso."),
            block));
    }
    // The callbacks in each row take their own copy of the plan or its id, as a reload can replace
    // state.plans while the row is still alive.
    for (const RoutePlan &plan : state.plans) {
        auto *line = new QWidget(block);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 4, 0, 4);
        auto *names = new QVBoxLayout;
        names->addWidget(styledLabel(plan.title, text.bodyMedium, 1.0, line));
        names->addWidget(styledLabel(routePlanSubtitle(plan), text.bodySmall, 0.6, line));
        layout->addLayout(names, 1);
        layout->addWidget(new kit::TavroloIconButton(
            kit::icons::pencil,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [this, plan] {
                     runtime::fireAndForget(openPlanDialog(plan), QStringLiteral("Plan"));
                 },
             .tooltip = QStringLiteral("Edit route plan")},
            line));
        layout->addWidget(new kit::TavroloIconButton(
            kit::icons::trash,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [this, id = plan.id] { run(m_controller->deletePlan(id)); },
             .tooltip = L10n::pick(u"Delete route plan", u"Poista reittisuunnitelma")},
            line));
        column->addWidget(line);
    }
    return block;
}

void RouteDetailPage::show(const RouteDetailNotice &notice)
{
    // Each kind maps to its own snackbar. None is the silent case, used when an operation has
    // nothing to tell.
    switch (notice.kind) {
    case Notice::Kind::None:
        return;
    case Notice::Kind::Success:
        kit::showTavroloSuccessSnackbar(this, notice.text);
        return;
    case Notice::Kind::Info:
        kit::showTavroloInfoSnackbar(this, notice.text);
        return;
    case Notice::Kind::Error:
        kit::showTavroloErrorSnackbar(this, notice.text);
        return;
    }
}

// Runs a controller operation in the background and shows its notice. Callers do not wait for it,
// so it returns as soon as the task has been started.
void RouteDetailPage::run(QCoro::Task<RouteDetailNotice> task)
{
    // The guard and the task are parameters, not captures, on purpose: parameters are moved into
    // the coroutine's frame, while captures would live in a temporary lambda that is gone after
    // this statement, before the coroutine resumes.
    runtime::fireAndForget(
        [](QPointer<RouteDetailPage> self,
           QCoro::Task<RouteDetailNotice> work) -> QCoro::Task<void> {
            const RouteDetailNotice notice = co_await std::move(work);
            // The page may have been closed during the wait; the guarded pointer is null then and
            // the notice is dropped.
            if (self)
                self->show(notice);
        }(QPointer<RouteDetailPage>(this), std::move(task)),
        QStringLiteral("Route page"));
}

// Last step of a creation, started by the pick that completes the pair. Save hands the typed name
// to the controller, and anything else calls the creation off, so the page does not stay in
// picking mode.
QCoro::Task<void> RouteDetailPage::nameNewSection()
{
    const QPointer<RouteDetailPage> self(this);
    auto *input =
        lineEdit(m_controller->defaultSectionName(), QStringLiteral("Section name"), nullptr);
    input->setObjectName(QStringLiteral("sectionNameInput"));
    // Kept as typed: the input goes away with the dialog.
    auto name = std::make_shared<QString>(input->text());
    // This reports changes only. An untouched field never fires it, and the default name copied
    // above is then what gets saved.
    QObject::connect(
        input, &QLineEdit::textChanged, input, [name](const QString &text) { *name = text; });
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto shown = kit::TavroloDialog::show<bool>(
        this,
        input,
        {.title = QStringLiteral("Name this section"),
         .message =
             QStringLiteral("Give your section a name to identify it when reviewing performance."),
         .actions = saveActions(),
         // A sheet on phone-size windows.
         .useBottomSheet = true});
    auto answer = co_await std::move(shown);
    // From here on the page is reached through self, because the member pointers belong to an
    // object that may have been destroyed while the dialog was open.
    if (!self)
        co_return;
    if (answer.value_or(false)) {
        auto save = self->m_controller->saveSection(*name);
        const RouteDetailNotice notice = co_await std::move(save);
        // Tested again, since the save was a second wait during which the page could have closed.
        if (self)
            self->show(notice);
    } else {
        self->m_controller->cancelCreation();
    }
}

// Takes the section by value because the coroutine goes on after the tile that started it may have
// been rebuilt away. The name and both indices travel as text exactly as typed; the controller
// turns them into a result or a notice.
QCoro::Task<void> RouteDetailPage::editSection(database::RouteSection section)
{
    const QPointer<RouteDetailPage> self(this);
    // Leaves before any widget is created, so no form without an owner is left behind.
    if (!m_controller->current().hasPoints())
        co_return;
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    auto *name = lineEdit(section.name, QStringLiteral("Section name"), form);
    auto *row = new QHBoxLayout;
    auto *start =
        lineEdit(QString::number(section.startIndex), QStringLiteral("Start index"), form);
    auto *end = lineEdit(QString::number(section.endIndex), QStringLiteral("End index"), form);
    row->addWidget(start);
    row->addWidget(end);
    column->addWidget(name);
    column->addLayout(row);
    // Kept as typed: the form goes away with the dialog.
    auto texts = std::make_shared<std::array<QString, 3>>();
    // A change in any field copies all three, in the order name, start, end. The raw pointers hold
    // because the connections are bound to the form, which is also the fields' parent.
    const auto read = [texts, name, start, end] {
        *texts = {name->text(), start->text(), end->text()};
    };
    for (QLineEdit *edit : {name, start, end})
        QObject::connect(edit, &QLineEdit::textChanged, form, read);
    // Fills the texts once before any typing; otherwise saving an untouched form would send three
    // empty strings.
    read();
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto shown = kit::TavroloDialog::show<bool>(
        this,
        form,
        {.title = QStringLiteral("Edit section"),
         .message = QStringLiteral("Update the section name and point range (start/end indices)."),
         .actions = saveActions(),
         // A sheet on phone-size windows.
         .useBottomSheet = true});
    auto answer = co_await std::move(shown);
    if (!self || !answer.value_or(false))
        co_return;
    // Positions follow the order set by read: 0 is the name, 1 the start index, 2 the end index.
    // For a section from 12 to 40 left unedited, the last two are "12" and "40".
    auto edit = self->m_controller->editSection(section, (*texts)[0], (*texts)[1], (*texts)[2]);
    const RouteDetailNotice notice = co_await std::move(edit);
    if (self)
        self->show(notice);
}

// Asks first, naming the section, and treats a closed dialog as no. Only a clear yes reaches the
// controller, which removes the section's efforts along with it.
QCoro::Task<void> RouteDetailPage::deleteSection(database::RouteSection section)
{
    const QPointer<RouteDetailPage> self(this);
    const auto confirmed = co_await kit::TavroloDialog::confirmDestructive(
        this,
        QStringLiteral("Delete section"),
        QStringLiteral("Are you sure you want to delete \"%1\"? This action cannot be undone.")
            .arg(section.name));
    if (!self || !confirmed.value_or(false))
        co_return;
    auto remove = self->m_controller->deleteSection(section.id);
    const RouteDetailNotice notice = co_await std::move(remove);
    if (self)
        self->show(notice);
}

// Creates a plan when none is given and edits the given one otherwise. The dialog does not touch
// this page's state, so a saved plan appears only through the reload.
QCoro::Task<void> RouteDetailPage::openPlanDialog(std::optional<RoutePlan> plan)
{
    const QPointer<RouteDetailPage> self(this);
    auto dialog = showRoutePlanDialog(this, std::move(plan), m_controller->route());
    const bool saved = co_await std::move(dialog);
    if (self && saved)
        co_await self->m_controller->load();
}

// Opens the editor with the route's points, either to change this route or to start a new one from
// it. Only position and elevation are handed over; the stored distances are not.
void RouteDetailPage::openRouteEditor(bool duplicate)
{
    const RouteDetailState &state = m_controller->current();
    if (!state.hasPoints())
        return;
    const database::SavedRoute &route = m_controller->route();
    std::vector<RoutePointInput> points;
    for (const auto &point : *state.routePoints)
        points.push_back({point.latitude, point.longitude, point.elevation});
    // For a duplicate no existing route is passed and the name gets a suffix, so "Lake loop"
    // becomes "Lake loop copy". An edit passes the route itself and keeps its name.
    RouteEditorPageArguments arguments{
        .existingRoute = duplicate ? std::nullopt : std::optional(route),
        .initialName = duplicate ? route.name + QStringLiteral(" copy") : route.name,
        .initialSportType = route.sportType,
        .initialPoints = std::move(points)};
    auto services = RouteEditorPageServices::fromRegistry(runtime::ServiceRegistry::instance());
    // A saved edit shows on this page at once.
    services.reloadMyRoutes = [previous = services.reloadMyRoutes,
                               self = QPointer<RouteDetailPage>(this)]() -> QCoro::Task<void> {
        // Holds the callback as it was before this assignment, because the capture is initialised
        // first; the new one wraps it rather than calling itself. It may be empty, hence the test.
        if (previous)
            co_await previous();
        // The editor can outlive this page, in which case only the earlier callback has run.
        if (self)
            co_await self->m_controller->load();
    };
    m_services.openPage(new RouteEditorPage(std::move(arguments), std::move(services)),
                        QStringLiteral("Route Editor"));
}

void RouteDetailPage::openSectionDetail(const database::RouteSection &section, const QColor &color)
{
    m_services.openPage(
        new SectionDetailPage(
            section, m_controller->route().name, color, m_services.dependencies.database),
        section.name);
}

// Hands over the route alone, so the page's constructor takes its dependencies from the registry
// and opens further pages through the navigator.
void openRouteDetailPage(const database::SavedRoute &route)
{
    navigation::TavroloNavigator::to(new RouteDetailPage(route), route.name);
}

namespace {

// Both parameters are taken by value so that the coroutine's frame owns them: the shared pointer
// keeps the database alive while the query is awaited.
QCoro::Task<void> openSavedRoute(std::shared_ptr<database::TavroloDatabase> database,
                                 QString routeId)
{
    const std::optional<database::SavedRoute> route =
        co_await getSavedRouteById(*database, std::move(routeId));
    // An id with no stored route opens nothing and reports nothing.
    if (route)
        openRouteDetailPage(*route);
}

} // namespace

// Lets other code open a route page by id through the registry. The stored callback refers to the
// registry itself, so the registry has to outlive it.
void registerSavedRoutePageOpener(runtime::ServiceRegistry &registry)
{
    registry.put(std::make_shared<SavedRoutePageOpener>(
        SavedRoutePageOpener{[&registry](const QString &routeId, const QString &) {
            // The database is looked up at each call rather than at registration, so it may be
            // registered after this opener. The callback's second argument is not used, as the
            // page title comes from the loaded route.
            runtime::fireAndForget(
                openSavedRoute(registry.find<database::TavroloDatabase>(), routeId),
                QStringLiteral("open saved route"));
        }}));
}

} // namespace tavrolo::routes
