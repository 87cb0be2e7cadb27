/*
 * Builds the route drawing screen and keeps its widgets in step with one RouteEditorController.
 * Toolbar buttons, map taps and marker drags call the controller, its state signals a change, and
 * sync() reads that state back into the toolbar, labels, map, profile and panel. Import, export,
 * generation and saving are coroutines started from button handlers; after a wait they check that
 * the page still exists before touching it. Files, links and the saved-routes list are reached
 * through RouteEditorPageServices. Widgets must exist before the first sync() and must be deleted
 * before the controller.
 */
#include "screens/routes/ui/route_editor_page.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/routes/gpx_route_picker.h"
#include "platform/url_launcher.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/my_routes_controller.h"
#include "screens/routes/ui/route_editor_controller.h"
#include "screens/routes/ui/route_editor_geometry.h"
#include "screens/routes/ui/route_editor_view_model.h"
#include "screens/routes/ui/route_elevation_graph.h"
#include "screens/routes/ui/route_waypoint_panel.h"
#include "screens/routes/ui/tavrolo_text_styles.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"
#include "ui_kit/maps/network_tile_provider.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <array>

namespace tavrolo::routes {

namespace {

// These colours are written as alpha, red, green, blue with full alpha, the order
// QColor::fromRgba() reads.
constexpr QRgb highlightOrangeRgb = 0xFFF97316;
constexpr QRgb markerBlue = 0xFF1E3A8A;
constexpr QRgb lineBlue = 0xFF3B82F6;
// Where the camera starts when the route has no waypoints yet.
const maps::GeoPoint defaultCenter{60.1699, 24.9384};

// One entry of the sport dropdown: the label is what the user reads, the value is what the
// controller's state holds.
struct SportChoice
{
    const char *label;
    const char *value;
};

constexpr std::array<SportChoice, 5> sportChoices{{{"Cycling", "cycling"},
                                                   {"Running", "running"},
                                                   {"Walking", "walking"},
                                                   {"Hiking", "hiking"},
                                                   {"Other", "other"}}};

QString sportLabel(const QString &value)
{
    for (const SportChoice &choice : sportChoices) {
        if (value == QLatin1String(choice.value))
            return QString::fromLatin1(choice.label);
    }
    // A sport type stored from a session shows as it is until another is picked.
    return value;
}

// Offers the five known sports plus the current one if it is not among them, so the dropdown has
// an item for the value it must show. With "gravel" the list has six entries, "gravel" last; with
// "running" it has five. syncToolbar() rebuilds the list from the state, so an unknown sport
// leaves the list once another is picked.
std::vector<QString> sportValues(const QString &current)
{
    std::vector<QString> values;
    for (const SportChoice &choice : sportChoices)
        values.push_back(QString::fromLatin1(choice.value));
    if (std::find(values.begin(), values.end(), current) == values.end())
        values.push_back(current);
    return values;
}

/// A numbered waypoint on the map: orange when selected, dark blue otherwise. A route imported
/// as waypoints has thousands, so the map paints them instead of holding a widget each.
maps::PaintedMarkerLook waypointLook(int number, bool selected, const QFont &font)
{
    // The number is the printed label and counts from 1, so callers pass the waypoint's index plus
    // one.
    return {.diameter = 24,
            .fill = QColor::fromRgba(selected ? highlightOrangeRgb : markerBlue),
            .border = Qt::white,
            .borderWidth = 2.0,
            .label = QString::number(number),
            .labelColor = Qt::white,
            .labelFont = font};
}

/// Holds a control at a set width in the toolbar's flow, which places children by their size
/// hints.
class FixedWidthSlot final : public QWidget
{
public:
    explicit FixedWidthSlot(QWidget *child)
        : m_child(child)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }

    void setSlotWidth(int width)
    {
        // sync() sets the width on each run, so an unchanged width stops here and asks for no new
        // layout pass.
        if (width == m_width)
            return;
        m_width = width;
        // The parent reads sizeHint() again only when told that it changed; without this the
        // control would keep its old width in the flow.
        updateGeometry();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Replaces the hint that QWidget would take from the inner layout: the width is the slot's
        // own, while the height still follows the child.
        return {m_width, m_child->sizeHint().height()};
    }

private:
    QWidget *m_child;
    int m_width = 160;
};

kit::TavroloOutlinedButton *outlined(const char *name, const char *label, std::function<void()> act)
{
    auto *button = new kit::TavroloOutlinedButton(QString::fromLatin1(label), std::move(act));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

/// A spinner laid over a button while its action runs; the button's label is hidden.
kit::TavroloSpinner *spinnerOver(QWidget *button)
{
    // The button is the spinner's parent, so the spinner moves with it, is drawn inside it and is
    // deleted with it. showBusy() places and shows it.
    auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, button);
    spinner->hide();
    return spinner;
}

// Swaps a button between its label and its spinner. The label is passed in on each call because
// the text is emptied while busy and could not be read back from the button afterwards.
void showBusy(QAbstractButton *button,
              kit::TavroloSpinner *spinner,
              const QString &label,
              bool busy)
{
    button->setText(busy ? QString() : label);
    spinner->setVisible(busy);
    if (busy) {
        // The size must be settled before the move, since centring uses it: a spinner 20 wide on a
        // button 100 wide goes to x = 40.
        spinner->adjustSize();
        spinner->move((button->width() - spinner->width()) / 2,
                      (button->height() - spinner->height()) / 2);
    }
}

/// Keeps the list's controller alive while it reloads.
QCoro::Task<void> reloadRoutes(std::weak_ptr<MyRoutesController> weak)
{
    // The weak pointer is taken by value, so it lives in the coroutine's own frame. If the list's
    // controller is already gone, the task finishes without doing anything.
    if (const auto controller = weak.lock())
        co_await controller->loadRoutes();
}

} // namespace

// Collects the services from the registry. The clock, tiles, close and windowWidth members stay
// empty here: the page then uses the street-map tiles and its own window's width, and a save
// leaves the page open unless the caller sets close.
RouteEditorPageServices RouteEditorPageServices::fromRegistry(runtime::ServiceRegistry &registry)
{
    RouteEditorPageServices services;
    services.database = registry.tryFind<database::TavroloDatabase>();
    services.sampleStore = registry.tryFind<samplestore::AbstractDuckDbService>();
    services.pathBuilder = selectRoutePathBuilder(registry);
    services.importGpx = [] { return importGpxRouteFromPicker(); };
    services.exportGpx = [](QString name, std::vector<RoutePointInput> points) {
        return exportGpxRouteWithPicker(std::move(name), std::move(points));
    };
    // Without a registered list controller reloadMyRoutes stays empty, and save() skips the
    // reload.
    if (auto routes = registry.tryFind<MyRoutesController>()) {
        // Holding the controller weakly keeps these services from extending its life between
        // saves. The lambda is not itself a coroutine: it hands its pointer to reloadRoutes() and
        // returns the task, so the running task does not depend on the lambda's captures.
        services.reloadMyRoutes = [weak = std::weak_ptr(routes)] { return reloadRoutes(weak); };
    }
    // The registered launcher, else the desktop's; only what the platform can open.
    services.openLink = [launcher = registry.tryFind<platform::UrlLauncher>()](const QUrl &url) {
        const auto opener = launcher ? launcher : platform::urlLauncher();
        if (opener->canLaunch(url))
            opener->launch(url);
    };
    return services;
}

// Pointers to the toolbar's controls, filled once by buildToolbar() and read by syncToolbar() on
// each update. They do not own the widgets. The type is complete only in this source file, which
// is why the page's destructor, which frees the unique_ptr to it, is defined here too.
struct RouteEditorPage::Toolbar
{
    kit::WrapRow *row = nullptr;
    kit::TavroloTextField *name = nullptr;
    FixedWidthSlot *nameSlot = nullptr;
    kit::TavroloDropdownButton<QString> *sport = nullptr;
    FixedWidthSlot *sportSlot = nullptr;
    kit::TavroloOutlinedButton *importGpx = nullptr;
    kit::TavroloSegmentedControl<RouteEditorPathMode> *mode = nullptr;
    kit::TavroloOutlinedButton *generate = nullptr;
    kit::TavroloSpinner *generateSpinner = nullptr;
    kit::TavroloOutlinedButton *reverse = nullptr;
    kit::TavroloOutlinedButton *undo = nullptr;
    kit::TavroloOutlinedButton *clear = nullptr;
    kit::TavroloOutlinedButton *deletePoint = nullptr;
    kit::TavroloOutlinedButton *exportGpx = nullptr;
    kit::TavroloButton *save = nullptr;
    kit::TavroloSpinner *saveSpinner = nullptr;
    kit::TavroloOutlinedButton *saveCopy = nullptr;
};

RouteEditorPage::RouteEditorPage(RouteEditorPageArguments arguments,
                                 RouteEditorPageServices services,
                                 QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_toolbar(std::make_unique<Toolbar>())
{
    setObjectName(QStringLiteral("routeEditorPage"));
    // The controller is made first because the toolbar, the camera and the waypoint panel below
    // read from it while they are built.
    m_editor = std::make_unique<RouteEditorController>(RouteEditorController::Dependencies{
        .database = m_services.database,
        .sampleStore = m_services.sampleStore,
        .existingRoute = arguments.existingRoute,
        .pathBuilder = m_services.pathBuilder.builder,
        .trailRoutingAvailable = m_services.pathBuilder.trailRoutingAvailable,
        .clock = m_services.clock});
    const auto &existing = arguments.existingRoute;
    // An explicit initial name wins over the existing route's name, and an empty name is the last
    // resort. A stored route "Loop" opened with the initial name "Loop 2" therefore shows "Loop
    // 2". The sport type below follows the same order but ends in "cycling".
    m_editor->setRouteName(arguments.initialName ? *arguments.initialName
                           : existing            ? existing->name
                                                 : QString());
    m_editor->setSportType(arguments.initialSportType ? *arguments.initialSportType
                           : existing                 ? existing->sportType
                                                      : QStringLiteral("cycling"));
    // Runs before the state's change signal is connected, so filling the controller cannot call
    // sync() on a half-built page.
    m_editor->setInitialPoints(arguments.initialPoints.value_or(std::vector<RoutePointInput>{}));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    buildToolbar();
    layout->addWidget(m_toolbar->row);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("routeSummary"));
    // Plain text keeps Qt from guessing the format and reading markup into the text. The status
    // label below is set the same way, since its message comes from the controller.
    m_summary->setTextFormat(Qt::PlainText);
    layout->addWidget(m_summary);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("routeStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    // This area gets the spare height of the page. It has no layout of its own: layOutWork() sets
    // the geometry of the map column and the panel by hand.
    m_work = new QWidget;
    layout->addWidget(m_work, 1);
    m_mapColumn = new QWidget(m_work);
    auto *column = new QVBoxLayout(m_mapColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_map = new maps::TileMapWidget;
    m_map->setObjectName(QStringLiteral("routeEditorMap"));
    m_map->setTileProvider(m_services.tiles ? m_services.tiles()
                                            : maps::openStreetMapTileProvider());
    m_map->setAttribution(QStringLiteral("OpenStreetMap contributors"));
    maps::MapCamera camera;
    // A route with waypoints opens close up on its first one; an empty route opens further out on
    // the default centre. The camera is set here only, so later edits do not move the map under
    // the user.
    camera.center = m_editor->waypoints().empty()
                        ? defaultCenter
                        : maps::GeoPoint{m_editor->waypoints().front().latitude,
                                         m_editor->waypoints().front().longitude};
    camera.zoom = m_editor->waypoints().empty() ? 5.0 : 13.0;
    m_map->setCamera(camera);
    // Installed before the column's layout sizes the map, so that its first resize also reaches
    // eventFilter() and gets its rounded mask.
    m_map->installEventFilter(this);
    column->addWidget(m_map, 1);
    // Starts without data; syncProfile() supplies the points and hides the graph while it is
    // empty.
    m_profile = new RouteElevationGraph({});
    column->addWidget(m_profile);
    m_panel = new RouteWaypointPanel(*m_editor, m_work);

    connect(m_map,
            &maps::TileMapWidget::tapped,
            this,
            [this](const maps::GeoPoint &point, QPointF screen) {
                onMapTapped(point.latitude, point.longitude, screen);
            });
    connect(m_map, &maps::TileMapWidget::attributionActivated, this, [this] {
        if (m_services.openLink)
            m_services.openLink(QUrl(QString::fromLatin1(maps::openStreetMapCopyrightUrl)));
    });
    // Turns a marker id from the map into a waypoint index, which is what the controller works
    // with. The ids change whenever syncMap() rebuilds the markers, so they are looked up at the
    // time of the event. An id that is not in the list gives -1, and the handlers below ignore it.
    const auto indexOf = [this](int id) {
        const auto found = std::find(m_markerIds.begin(), m_markerIds.end(), id);
        return found == m_markerIds.end() ? -1 : static_cast<int>(found - m_markerIds.begin());
    };
    connect(m_map, &maps::TileMapWidget::markerTapped, this, [this, indexOf](int id) {
        if (const int index = indexOf(id); index >= 0)
            m_editor->selectPoint(index);
    });
    connect(m_map, &maps::TileMapWidget::markerDragStarted, this, [this, indexOf](int id) {
        if (const int index = indexOf(id); index >= 0)
            m_editor->startPointDrag(index);
    });
    // The marker id is not needed here: startPointDrag() has already told the controller which
    // waypoint moves. A drag therefore has to arrive as start, updates, end.
    connect(
        m_map, &maps::TileMapWidget::markerDragged, this, [this](int, const maps::GeoPoint &point) {
            m_editor->updatePointDrag(point.latitude, point.longitude);
        });
    connect(
        m_map, &maps::TileMapWidget::markerDragEnded, this, [this] { m_editor->endPointDrag(); });
    // Connected only now that the toolbar, labels, map, profile and panel exist, because sync()
    // uses them without checking for null.
    connect(&m_editor->state(), &runtime::RxNotifier::changed, this, &RouteEditorPage::sync);
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, &RouteEditorPage::sync);
    // Nothing has signalled a change since the connection, so the first filling of the widgets is
    // asked for here.
    sync();
}

RouteEditorPage::~RouteEditorPage()
{
    // Disposed first, while the widgets that may still refer to the controller are alive.
    m_editor->dispose();
    // The child widgets hold the controller; they go while it is still there.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void RouteEditorPage::buildToolbar()
{
    Toolbar &bar = *m_toolbar;
    // The handlers below capture this raw pointer. It stays valid for them because the page
    // deletes its child widgets before it releases the controller.
    RouteEditorController *editor = m_editor.get();
    bar.row = new kit::WrapRow(10, 10);
    kit::TavroloTextFieldOptions nameOptions;
    nameOptions.field.label = QStringLiteral("Route name");
    nameOptions.field.text = editor->current().routeName;
    nameOptions.field.onChanged = [editor](const QString &text) { editor->setRouteName(text); };
    bar.name = new kit::TavroloTextField(std::move(nameOptions));
    bar.name->setObjectName(QStringLiteral("routeName"));
    bar.nameSlot = new FixedWidthSlot(bar.name);
    bar.row->addWidget(bar.nameSlot);

    kit::TavroloDropdownOptions<QString> sport;
    sport.value = editor->current().sportType;
    // The current sport is passed in so that one outside the fixed choices can still be shown as
    // selected.
    sport.items = sportValues(editor->current().sportType);
    sport.itemLabel = sportLabel;
    sport.onChanged = [editor](const QString &value) { editor->setSportType(value); };
    sport.look.placeholder = QStringLiteral("Sport type");
    bar.sport = new kit::TavroloDropdownButton<QString>(std::move(sport));
    bar.sport->setObjectName(QStringLiteral("sportType"));
    bar.sportSlot = new FixedWidthSlot(bar.sport);
    bar.row->addWidget(bar.sportSlot);

    // A click handler cannot wait for a coroutine, so the task is started and left to run; the
    // text names the action it belongs to. Generate, export and both save buttons work the same
    // way.
    bar.importGpx = outlined("importGpx", "Import GPX", [this] {
        runtime::fireAndForget(importGpx(), QStringLiteral("[RouteEditor] import"));
    });
    kit::TavroloSegmentedControlOptions<RouteEditorPathMode> mode;
    mode.segments = {{RouteEditorPathMode::manual, QStringLiteral("Manual")},
                     {RouteEditorPathMode::followTrails, QStringLiteral("Follow trails")}};
    mode.onChanged = [editor](const RouteEditorPathMode &value) { editor->setPathMode(value); };
    bar.mode = new kit::TavroloSegmentedControl<RouteEditorPathMode>(std::move(mode));
    bar.mode->setObjectName(QStringLiteral("pathMode"));
    bar.generate = outlined("generateTrailRoute", "Generate Trail Route", [this] {
        runtime::fireAndForget(generateTrailRoute(), QStringLiteral("[RouteEditor] generate"));
    });
    bar.generateSpinner = spinnerOver(bar.generate);
    bar.reverse = outlined("reverseRoute", "Reverse", [editor] { editor->reverseRoute(); });
    bar.undo = outlined("undo", "Undo", [editor] { editor->undo(); });
    bar.clear = outlined("clearPoints", "Clear", [editor] { editor->clearPoints(); });
    bar.deletePoint =
        outlined("deletePoint", "Delete Point", [editor] { editor->deleteSelectedPoint(); });
    bar.exportGpx = outlined("exportGpx", "Export GPX", [this] {
        runtime::fireAndForget(exportGpx(), QStringLiteral("[RouteEditor] export"));
    });
    // The first label already depends on whether a stored route is being edited. syncToolbar()
    // sets it again later, also to bring it back after the spinner has hidden it.
    bar.save = new kit::TavroloButton(
        routeEditorToolbarState(*editor).saveLabel, {.onPressed = [this] {
            runtime::fireAndForget(save(false), QStringLiteral("[RouteEditor] save"));
        }});
    bar.save->setObjectName(QStringLiteral("saveRoute"));
    bar.saveSpinner = spinnerOver(bar.save);
    bar.saveCopy = outlined("saveCopy", "Save Copy", [this] {
        runtime::fireAndForget(save(true), QStringLiteral("[RouteEditor] save copy"));
    });
    // The order of this list is the order of the controls in the flow, after the name and sport
    // fields. When the row wraps, later controls go to the next line.
    for (QWidget *control : std::initializer_list<QWidget *>{bar.importGpx,
                                                             bar.mode,
                                                             bar.generate,
                                                             bar.reverse,
                                                             bar.undo,
                                                             bar.clear,
                                                             bar.deletePoint,
                                                             bar.exportGpx,
                                                             bar.save,
                                                             bar.saveCopy})
        bar.row->addWidget(control);
}

// The windowWidth service, when set, decides instead of the real window. The rule looks at the
// window rather than the page, so a page that fills only part of a wide window still counts as
// wide.
bool RouteEditorPage::isNarrow() const
{
    const int width = m_services.windowWidth ? m_services.windowWidth() : window()->width();
    return isNarrowRouteEditor(width);
}

void RouteEditorPage::sync()
{
    // Stored first because syncToolbar(), syncProfile() and layOutWork() read m_narrow during this
    // same pass.
    m_narrow = isNarrow();
    const auto &tokens = kit::ThemeService::current();
    syncToolbar();
    m_summary->setText(routeEditorSummary(*m_editor));
    m_summary->setFont(TavroloTextStyles::data(tokens));
    QColor summaryColor = tokens.app.scheme.onSurface;
    summaryColor.setAlphaF(0.75F);
    QPalette summaryPalette = m_summary->palette();
    summaryPalette.setColor(QPalette::WindowText, summaryColor);
    m_summary->setPalette(summaryPalette);
    const auto &status = m_editor->current().statusMessage;
    // A missing message hides the label, so its row takes no space in the layout; the text is
    // emptied as well, so no old message remains in it.
    m_status->setVisible(status.has_value());
    m_status->setText(status.value_or(QString()));
    QFont statusFont = tokens.app.text.bodySmall.font();
    statusFont.setWeight(QFont::Medium);
    m_status->setFont(statusFont);
    QPalette statusPalette = m_status->palette();
    statusPalette.setColor(QPalette::WindowText, QColor::fromRgba(highlightOrangeRgb));
    m_status->setPalette(statusPalette);
    // The map and profile steps compare the state with what they last showed and return early if
    // nothing relevant changed, which keeps frequent calls to sync() cheap.
    syncMap();
    syncProfile();
    m_panel->sync();
    layOutWork();
}

void RouteEditorPage::syncToolbar()
{
    Toolbar &bar = *m_toolbar;
    const RouteEditorToolbarState toolbar = routeEditorToolbarState(*m_editor);
    const RouteEditorState &state = m_editor->current();
    // An import replaces the name; typing already matches it.
    if (bar.name->text() != state.routeName)
        bar.name->setText(state.routeName);
    // The 32 is the page layout's left and right margin of 16 each. A page 600 wide gives fields
    // of 568; one 120 wide would give 88, so the lower bound of 100 applies.
    const int fullWidth = std::max(width() - 32, 100);
    bar.nameSlot->setSlotWidth(m_narrow ? fullWidth : 260);
    // The items go in before the value, so the value being selected is already in the list.
    bar.sport->setItems(sportValues(state.sportType));
    bar.sport->setValue(state.sportType);
    bar.sportSlot->setSlotWidth(m_narrow ? fullWidth : 160);
    bar.mode->setValue(state.pathMode);
    bar.importGpx->setEnabled(toolbar.importGpx);
    bar.mode->setEnabled(toolbar.pathMode);
    bar.generate->setEnabled(toolbar.generate);
    // Enabled and busy are separate: the button is disabled while a route is generated, and it
    // also shows the spinner in place of its label.
    showBusy(bar.generate,
             bar.generateSpinner,
             QStringLiteral("Generate Trail Route"),
             toolbar.generating);
    bar.reverse->setEnabled(toolbar.reverse);
    bar.undo->setEnabled(toolbar.undo);
    bar.clear->setEnabled(toolbar.clear);
    bar.deletePoint->setEnabled(toolbar.deletePoint);
    bar.exportGpx->setEnabled(toolbar.exportGpx);
    bar.save->setEnabled(toolbar.save);
    showBusy(bar.save, bar.saveSpinner, toolbar.saveLabel, toolbar.saving);
    bar.saveCopy->setVisible(toolbar.showSaveCopy);
    bar.saveCopy->setEnabled(toolbar.saveCopy);
    // Label changes and the Save Copy button's visibility can alter how the controls wrap, so the
    // row is asked to be measured again.
    bar.row->updateGeometry();
}

// Brings the route line and the markers up to date with the state. The line is replaced when the
// geometry revision changes; markers are rebuilt when their count changes and otherwise updated
// one by one. At the end m_markerIds and m_syncedWaypoints have one entry per waypoint, in
// waypoint order.
void RouteEditorPage::syncMap()
{
    const RouteEditorState &state = m_editor->current();
    // Typing a name or changing the sport signals a change too, but leaves both values alone and
    // ends here. On the first run m_syncedGeometry is empty, which differs from any revision, so
    // the map is filled.
    if (m_syncedGeometry == state.geometryRevision && m_syncedSelection == state.selectedIndex)
        return;
    const bool geometryChanged = m_syncedGeometry != state.geometryRevision;
    m_syncedGeometry = state.geometryRevision;
    if (geometryChanged) {
        // The line follows the display points, which may be a routed path with more points than
        // there are waypoints; the markers below use the waypoints.
        const std::vector<RoutePointInput> &line = m_editor->displayPoints();
        std::vector<maps::MapPolyline> polylines;
        if (!line.empty()) {
            maps::MapPolyline route;
            route.width = 4.0;
            route.color = QColor::fromRgba(lineBlue);
            route.points.reserve(line.size());
            for (const RoutePointInput &point : line)
                route.points.push_back({point.latitude, point.longitude});
            polylines.push_back(std::move(route));
        }
        // Set even when the list is empty, so that clearing the route also removes the old line.
        m_map->setPolylines(std::move(polylines));
    }

    const auto &waypoints = state.waypoints;
    // Markers stay while the count stays, so a drag in progress keeps its marker; only the
    // markers whose place or selection changed are touched.
    QFont labelFont = font();
    labelFont.setPointSizeF(9);
    labelFont.setBold(true);
    if (m_markerIds.size() != waypoints.size()) {
        m_map->clearMarkers();
        m_markerIds.clear();
        // Emptied together with the ids: the loop below then treats each waypoint as moved and
        // compares nothing with a position from the old markers.
        m_syncedWaypoints.clear();
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            const int index = static_cast<int>(i);
            m_markerIds.push_back(m_map->addPaintedMarker(
                waypointLook(index + 1, state.selectedIndex == index, labelFont),
                {waypoints[i].latitude, waypoints[i].longitude},
                {.draggable = true}));
        }
    }
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const int index = static_cast<int>(i);
        // The size test comes first and guards the index, since the remembered list is shorter
        // than the new one after a rebuild.
        const bool moved = i >= m_syncedWaypoints.size() || m_syncedWaypoints[i] != waypoints[i];
        if (moved)
            m_map->setMarkerPosition(m_markerIds[i],
                                     {waypoints[i].latitude, waypoints[i].longitude});
        // The old and the new selection are both repainted, one to lose the orange and one to gain
        // it. If the selection goes from waypoint 2 to waypoint 5 and nothing moved, only those
        // two markers are touched out of thousands.
        if (moved || m_syncedSelection == index || state.selectedIndex == index)
            m_map->setPaintedMarkerLook(
                m_markerIds[i], waypointLook(index + 1, state.selectedIndex == index, labelFont));
    }
    // Remembered only after the loop, which needs the previous waypoints and the previous
    // selection for its comparisons.
    m_syncedWaypoints = waypoints;
    m_syncedSelection = state.selectedIndex;
}

void RouteEditorPage::syncProfile()
{
    // The profile keeps its own copy of the revision because syncMap() runs earlier in the same
    // sync() and has already updated m_syncedGeometry. Narrowness counts too, as it sets the
    // height; a change of selection alone does not redraw the graph.
    if (m_profileGeometry == m_editor->current().geometryRevision && m_profileNarrow == m_narrow)
        return;
    m_profileGeometry = m_editor->current().geometryRevision;
    m_profileNarrow = m_narrow;
    RouteElevationGraphOptions options;
    options.points = m_editor->elevationProfilePoints();
    options.height = m_narrow ? 80 : 120;
    m_profile->setOptions(std::move(options));
    // Asked after the options are set, because whether the graph is empty depends on the points
    // just given to it.
    m_profile->setVisible(!m_profile->isEmpty());
}

void RouteEditorPage::layOutWork()
{
    const RouteEditorWorkLayout layout = routeEditorWorkLayout(m_work->size(), m_narrow);
    m_mapColumn->setGeometry(layout.mapColumn);
    m_panel->setGeometry(layout.panel);
}

bool RouteEditorPage::eventFilter(QObject *watched, QEvent *event)
{
    // The map's rounded corners follow its size, which its column's layout sets.
    if (watched == m_map && event->type() == QEvent::Resize) {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_map->size())), 12, 12);
        m_map->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }
    // The event is passed on, not consumed, so the map still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void RouteEditorPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrow page's name and sport fields follow its width.
    if (isNarrow() != m_narrow || m_narrow)
        sync();
    else
        layOutWork();
}

void RouteEditorPage::onMapTapped(double latitude, double longitude, QPointF screen)
{
    const WaypointTapInput input{
        m_editor->waypoints(), m_editor->displayPoints(), m_editor->showsRoutedPath()};
    // Route points are projected to the map's screen coordinates, so nearness to the line is
    // judged on screen, where the tap was made, and not in degrees.
    const auto project = [this](const RoutePointInput &point) {
        return m_map->geoToScreen({point.latitude, point.longitude});
    };
    // A tap close to a segment puts the new waypoint between that segment's ends; a tap elsewhere
    // goes to addPoint().
    if (const auto segment = waypointSegmentNear(input, project, screen))
        m_editor->insertPointInSegment(*segment, latitude, longitude);
    else
        m_editor->addPoint(latitude, longitude);
}

QCoro::Task<void> RouteEditorPage::importGpx()
{
    if (!m_services.importGpx)
        co_return;
    // The picker can stay open for long, and the page may be closed meanwhile. The guarded pointer
    // turns null then, and the coroutine ends before it uses any member.
    const QPointer<RouteEditorPage> self(this);
    auto result = co_await m_services.importGpx();
    if (!self)
        co_return;
    if (!result) {
        kit::showTavroloErrorSnackbar(
            this, QStringLiteral("Import failed: ") + result.error().displayText());
        co_return;
    }
    // Success without a route is not an error: nothing was loaded, so the current route stays and
    // no message appears.
    if (!result.value())
        co_return;
    const ImportedGpxRoute &route = *result.value();
    // Handing over the points and the name changes the controller's state, and the page follows
    // through sync() like after any other edit.
    m_editor->setInitialPoints(route.points, route.name);
    kit::showTavroloSuccessSnackbar(
        this,
        kit::formatTavroloSnackbarMessage(
            QStringLiteral("GPX imported"),
            QStringLiteral("Loaded %1 points").arg(route.points.size())));
}

QCoro::Task<void> RouteEditorPage::exportGpx()
{
    if (!m_services.exportGpx)
        co_return;
    const QPointer<RouteEditorPage> self(this);
    // A copy taken before the wait, so the number in the message matches what was handed to the
    // export even if the route is edited in the meantime.
    const std::vector<RoutePointInput> points = m_editor->displayPoints();
    auto result = co_await m_services.exportGpx(m_editor->current().routeName, points);
    if (!self)
        co_return;
    if (!result) {
        kit::showTavroloErrorSnackbar(
            this, QStringLiteral("Export failed: ") + result.error().displayText());
        co_return;
    }
    // A false result means that nothing was saved although no error occurred; it passes without a
    // message.
    if (result.value()) {
        kit::showTavroloSuccessSnackbar(this,
                                        kit::formatTavroloSnackbarMessage(
                                            QStringLiteral("GPX exported"),
                                            QStringLiteral("Saved %1 points").arg(points.size())));
    }
}

QCoro::Task<void> RouteEditorPage::generateTrailRoute()
{
    const QPointer<RouteEditorPage> self(this);
    const RoutePathBuildResult result = co_await m_editor->generateRoutedPath();
    if (!self)
        co_return;
    // A warning comes first, even if the result also holds a path. Without one, success is
    // reported only for a path from the routing service; other sources end silently.
    if (result.warning) {
        kit::showTavroloInfoSnackbar(
            this,
            kit::formatTavroloSnackbarMessage(QStringLiteral("Route generation"), *result.warning));
    } else if (result.source == RoutePathBuildSource::OpenRouteService) {
        kit::showTavroloSuccessSnackbar(
            this,
            kit::formatTavroloSnackbarMessage(
                QStringLiteral("Trail route generated"),
                QStringLiteral("Generated %1 routed points").arg(result.coordinates.size())));
    }
}

// Stores the route through the controller, then reports, reloads the list and closes the page. A
// failed save returns before the last two steps, so the page stays open with the user's edits.
QCoro::Task<void> RouteEditorPage::save(bool asCopy)
{
    const QPointer<RouteEditorPage> self(this);
    auto result = co_await m_editor->save(asCopy);
    if (!self)
        co_return;
    if (!result) {
        kit::showTavroloErrorSnackbar(this,
                                      QStringLiteral("Save failed: ") + result.error().message);
        co_return;
    }
    kit::showTavroloSuccessSnackbar(
        this,
        asCopy ? kit::formatTavroloSnackbarMessage(QStringLiteral("Route copy saved"),
                                                   QStringLiteral("Saved as a new route"))
               : kit::formatTavroloSnackbarMessage(QStringLiteral("Route saved"),
                                                   QStringLiteral("Saved to My Routes")));
    if (m_services.reloadMyRoutes) {
        // The list is reloaded before the page closes, so it is up to date when it comes back into
        // view. This is a second wait, so the page has to be checked again after it.
        co_await m_services.reloadMyRoutes();
        if (!self)
            co_return;
    }
    if (m_services.close)
        m_services.close(true);
}

} // namespace tavrolo::routes
