/*
 * Shows the saved routes with a map preview, and separate pages for loading, failure and an empty
 * list. The four pages are built once and sit in one stacked layout. A change in one of the
 * watched controller values runs sync(), which picks the page and, for the list, brings rows and
 * preview up to date. Clicks go to the controller or to the injected services, and what the
 * controller changes comes back through sync(). Opening the editor or a route is left to those
 * services.
 */
#include "screens/routes/ui/my_routes_list_page.h"

#include "data/database/tavrolo_database.h"
#include "features/routes/gpx_route_picker.h"
#include "l10n/l10n.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/rx_changes.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/my_routes_controller.h"
#include "screens/routes/ui/my_routes_rules.h"
#include "screens/routes/ui/route_detail_page.h"
#include "screens/routes/ui/route_list_tile.h"
#include "screens/routes/ui/route_map_widget.h"
#include "screens/routes/ui/route_ui_parts.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"
#include "ui_kit/kit/wrap_row.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrolo::routes {

namespace {

// Used for the preview box as well as for the map's own height option, so the two agree.
constexpr int previewHeight = 260;
constexpr int emptyMaxWidth = 400;
constexpr kit::Icon sessionsIcon{0xE1D2};

// Copies point by point in the given order, latitude first.
std::vector<maps::GeoPoint> geoPoints(const std::vector<training::Coordinate> &coordinates)
{
    std::vector<maps::GeoPoint> points;
    points.reserve(coordinates.size());
    for (const training::Coordinate &coordinate : coordinates)
        points.push_back({coordinate.latitude, coordinate.longitude});
    return points;
}

/// The dark layer over the preview while a route's points are read.
class PreviewLoadingLayer final : public QWidget
{
public:
    explicit PreviewLoadingLayer(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("previewLoading"));
        auto *layout = new QHBoxLayout(this);
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, 2.0, {}, this);
        spinner->setFixedSize(18, 18);
        layout->addWidget(spinner, 0, Qt::AlignCenter);
        // The layer watches its parent's resize events because no layout sets its size.
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Covers the whole preview, which is no layout of its own.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent * /*event*/) override
    {
        // An alpha of 64 out of 255 darkens by about a quarter, so what lies below stays visible.
        // The temporary painter ends with this statement.
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 64));
    }
};

// A saved route closes the editor, back to the list that now shows it.
void openEditorPage(RouteEditorPageArguments arguments)
{
    auto services = RouteEditorPageServices::fromRegistry(runtime::ServiceRegistry::instance());
    // The close callback has to exist before the editor, since the services are moved into the
    // editor's constructor. Both therefore share this pointer, which is empty at first and is
    // filled once the editor is created. As a QPointer it turns null again when the editor is
    // deleted.
    const auto page = std::make_shared<QPointer<QWidget>>();
    services.close = [page](bool) { navigation::TavroloNavigator::close(page->data()); };
    auto *editor = new RouteEditorPage(std::move(arguments), std::move(services));
    *page = editor;
    navigation::TavroloNavigator::to(editor, QStringLiteral("Route Editor"));
}

// The empty state's faded icon and hint, faded only as far as they stay readable on the page.
QColor emptyStateColor(const kit::ThemeTokens &tokens, double opacity)
{
    // Page and text colour both come from the tokens passed in, so the result fits the theme these
    // belong to and not whichever is current.
    const QColor page = tokens.app.scheme.surface;
    return kit::readableOn(kit::blendColors(page, tokens.app.text.bodySmall.color, opacity),
                           page,
                           kit::textPenContrast);
}

} // namespace

MyRoutesPageServices MyRoutesPageServices::fromRegistry(runtime::ServiceRegistry &registry)
{
    // Registers a controller just once; pages built later find the same one, with the routes,
    // selection and cached points it already holds.
    if (!registry.isRegistered<MyRoutesController>()) {
        registry.put(
            std::make_shared<MyRoutesController>(registry.find<database::TavroloDatabase>()));
    }
    MyRoutesPageServices services;
    services.controller = registry.find<MyRoutesController>();
    services.importGpx = [] { return importGpxRouteFromPicker(); };
    services.openEditor = openEditorPage;
    services.openRoute = openRouteDetailPage;
    return services;
}

// The controller decides which services are used: when it is null, the whole passed set is
// replaced by the registry's, including callbacks the caller may have filled in. To replace single
// callbacks, a caller must pass a controller too.
MyRoutesListPage::MyRoutesListPage(std::function<void()> onGoToSessions,
                                   MyRoutesPageServices services,
                                   QWidget *parent)
    : QWidget(parent)
    , m_onGoToSessions(std::move(onGoToSessions))
    , m_services(services.controller
                     ? std::move(services)
                     : MyRoutesPageServices::fromRegistry(runtime::ServiceRegistry::instance()))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("myRoutesListPage"));
    // All four pages must exist before the first sync(), which sets the visibility of both button
    // groups whichever page it shows. buildEmpty() and buildList() create those groups.
    m_stack->addWidget(m_loading = buildLoading());
    m_stack->addWidget(m_error = buildError());
    m_stack->addWidget(m_empty = buildEmpty());
    m_stack->addWidget(m_list = buildList());
    MyRoutesController &controller = *m_services.controller;
    runtime::connectChanges({&controller.routes(),
                             &controller.matchCounts(),
                             &controller.isLoading(),
                             &controller.errorMessage(),
                             &controller.selectedRouteId(),
                             &controller.selectedRoutePoints(),
                             &controller.isLoadingPoints()},
                            this,
                            &MyRoutesListPage::sync);
    // Takes over the present state, so a controller that finished loading before this page was
    // built shows its routes right away.
    sync();
}

MyRoutesListPage::~MyRoutesListPage() = default;

// Repeats just the button rule of sync(), so resizing the window neither rebuilds the rows nor
// touches the map.
void MyRoutesListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool buttons = showsRouteCreationButtons(windowWidth());
    m_listButtons->setVisible(buttons);
    m_emptyButtons->setVisible(buttons);
}

// The width of the top-level window counts, not that of this page, unless the services bring their
// own measure.
int MyRoutesListPage::windowWidth() const
{
    return m_services.windowWidth ? m_services.windowWidth() : window()->width();
}

void MyRoutesListPage::sync()
{
    MyRoutesController &controller = *m_services.controller;
    const MyRoutesView view = myRoutesView(
        controller.isLoading()(), controller.errorMessage()(), !controller.routes()().empty());
    const bool buttons = showsRouteCreationButtons(windowWidth());
    m_listButtons->setVisible(buttons);
    m_emptyButtons->setVisible(buttons);
    // Rows and preview are brought up to date just for the list view. Changes that arrive under
    // another view are not lost, because syncList() compares revisions when the list is next
    // shown.
    switch (view) {
    case MyRoutesView::Loading:
        m_stack->setCurrentWidget(m_loading);
        return;
    case MyRoutesView::Error:
        m_stack->setCurrentWidget(m_error);
        return;
    case MyRoutesView::Empty:
        m_stack->setCurrentWidget(m_empty);
        return;
    case MyRoutesView::List:
        // Both are filled before the page is switched, so the list does not come up with its
        // former content.
        syncList();
        syncPreview();
        m_stack->setCurrentWidget(m_list);
        return;
    }
}

// Has two paths. When neither the routes nor the counts have changed, as after a click that only
// moves the selection, the tiles stay and just their marks are set. A new revision of either value
// rebuilds all the rows.
void MyRoutesListPage::syncList()
{
    MyRoutesController &controller = *m_services.controller;
    const auto &selected = controller.selectedRouteId()();
    if (controller.routes().revision() == m_shownRoutes
        && controller.matchCounts().revision() == m_shownCounts) {
        for (RouteListTile *tile : m_tiles)
            tile->setSelected(selected == tile->route().id);
        return;
    }
    // Noted before the rebuild, so the next call with the same data takes the short path above.
    m_shownRoutes = controller.routes().revision();
    m_shownCounts = controller.matchCounts().revision();
    // Later: a reload may come from inside a row's own click.
    kit::discardLayoutItems(m_rows);
    // These are plain pointers to the rows just discarded; left in place, the next selection
    // change would call into them.
    m_tiles.clear();
    const auto &counts = controller.matchCounts()();
    QWidget *rowsParent = m_rows->parentWidget();
    const QPointer<MyRoutesListPage> self(this);
    for (const database::SavedRoute &route : controller.routes()()) {
        const auto count = counts.find(route.id);
        std::function<void()> onOpen;
        // The callback holds its own copies of the function and the route, so it does not depend
        // on the controller's list, which a reload replaces. Without the service, the tile gets an
        // empty function.
        if (m_services.openRoute)
            onOpen = [open = m_services.openRoute, route] { open(route); };
        auto *tile = new RouteListTile(
            route,
            count == counts.end() ? 0 : count->second,
            selected == route.id,
            [weak = std::weak_ptr(m_services.controller), id = route.id] {
                // The tile holds the controller weakly: it does not prolong its life, and a click
                // after its end does nothing.
                if (const auto routes = weak.lock())
                    runtime::fireAndForget(routes->selectRoute(id),
                                           QStringLiteral("Route preview"));
            },
            std::move(onOpen),
            rowsParent);
        // Asked before the tile is added to m_tiles, so the first row has no divider: three routes
        // get two.
        tile->setDividerAbove(!m_tiles.empty());
        m_rows->addWidget(tile);
        m_tiles.push_back(tile);
    }
    // Takes the spare height, so a short list stays at the top instead of spreading over the area.
    m_rows->addStretch(1);
}

void MyRoutesListPage::syncPreview()
{
    MyRoutesController &controller = *m_services.controller;
    const auto &points = controller.selectedRoutePoints()();
    m_previewLoading->setVisible(controller.isLoadingPoints()());
    m_previewLoading->raise();
    // Without points the map is deleted, not hidden, and the pointer is cleared with it, so the
    // next route with points takes the branch that creates a map. Deleting the widget also removes
    // it from the stacked layout.
    if (points.empty()) {
        delete m_map;
        m_map = nullptr;
        m_previewRouteId.reset();
        m_previewStack->setCurrentWidget(m_placeholder);
        return;
    }
    RouteMapOptions options{.points = geoPoints(points), .height = previewHeight};
    const auto &routeId = controller.selectedRouteId()();
    // One map serves route after route and just receives new options. The tile source is therefore
    // asked for when a map is created, not at each change.
    if (!m_map) {
        m_map = new RouteMapWidget(
            std::move(options), m_services.tiles ? m_services.tiles() : nullptr, m_previewBox);
        m_map->setObjectName(QStringLiteral("previewMap"));
        m_previewStack->addWidget(m_map);
    } else {
        m_map->setOptions(std::move(options));
        // The map fits itself once; another route is brought into view here.
        if (routeId != m_previewRouteId)
            m_map->refit();
    }
    m_previewRouteId = routeId;
    m_previewStack->setCurrentWidget(m_map);
}

// Called once for the list and once for the empty page, so each object name below occurs twice
// under this widget. A search by name has to start from one of the two pages to find a particular
// button.
QWidget *MyRoutesListPage::creationButtons(QWidget *parent)
{
    auto *row = new kit::WrapRow(8, 8, parent);
    auto *newRoute = new kit::TavroloOutlinedButton(
        l10n::L10n::pick(u"+ New Route", u"+ Uusi reitti"), [this] { openNewRoute(); }, row);
    newRoute->setObjectName(QStringLiteral("newRouteButton"));
    auto *import = new kit::TavroloOutlinedButton(
        l10n::L10n::pick(u"Import GPX", u"Tuo GPX"),
        [this] { runtime::fireAndForget(importGpx(), QStringLiteral("GPX import")); },
        row);
    import->setObjectName(QStringLiteral("importGpxButton"));
    row->addWidget(newRoute);
    row->addWidget(import);
    return row;
}

QWidget *MyRoutesListPage::buildLoading()
{
    auto *box = new QWidget(this);
    auto *layout = new QHBoxLayout(box);
    auto *bike = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike, box);
    bike->setFixedSize(120, 120);
    layout->addWidget(bike, 0, Qt::AlignCenter);
    return box;
}

// Shows a fixed text; the controller's own message is used in sync() to choose the view, but is
// not displayed here. The stretches at both ends keep text and button in the middle of the height.
QWidget *MyRoutesListPage::buildError()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("myRoutesError"));
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    auto *text = styledLabel(QStringLiteral("Failed to load routes"),
                             kit::ThemeService::current().app.text.bodyMedium,
                             1.0,
                             box);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto *retry = new kit::TavroloTextButton(
        QStringLiteral("Retry"),
        {.onPressed =
             [weak = std::weak_ptr(m_services.controller)] {
                 // loadRoutes() raises the loading flag and clears the error before it reads, and
                 // both changes lead to sync(), which chooses the view anew.
                 if (const auto routes = weak.lock())
                     runtime::fireAndForget(routes->loadRoutes(), QStringLiteral("Routes"));
             }},
        box);
    retry->setObjectName(QStringLiteral("retryButton"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QWidget *MyRoutesListPage::buildEmpty()
{
    const auto &text = kit::ThemeService::current().app.text;
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("myRoutesEmpty"));
    auto *outer = new QHBoxLayout(page);
    auto *box = new QWidget(page);
    box->setMaximumWidth(emptyMaxWidth);
    // As wide as it may be, so the hint wraps at 400 and not at the words' width.
    outer->addStretch(1);
    // The box has 100 of 102 stretch parts: of 306 free pixels it gets about 300 and each side 3.
    // Once it reaches its maximum of 400, the two sides share the rest equally, which centres it.
    outer->addWidget(box, 100);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(0);
    column->addStretch(1);
    auto *icon = new QLabel(genericRouteIcon().text(), box);
    icon->setFont(kit::iconFont(48));
    // The glyph goes through the same helper as the hint below, but with 0.4 instead of 0.6, so it
    // is blended further into the page.
    kit::followThemeTextColor(
        icon, [](const kit::ThemeTokens &tokens) { return emptyStateColor(tokens, 0.4); });
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(
        styledLabel(l10n::L10n::pick(u"No saved routes yet", u"Ei vielä tallennettuja reittejä"),
                    text.titleMedium,
                    1.0,
                    box),
        0,
        Qt::AlignHCenter);
    column->addSpacing(8);
    auto *hint =
        styledLabel(l10n::L10n::pick(u"Save a route from a training session with GPS data.",
                                     u"Tallenna reitti harjoituksesta, jossa on GPS-tiedot."),
                    text.bodySmall,
                    0.6,
                    box);
    kit::followThemeTextColor(
        hint, [](const kit::ThemeTokens &tokens) { return emptyStateColor(tokens, 0.6); });
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    // Added without an alignment, so the label gets the full width of the box and wraps there. Its
    // text is centred by the label itself.
    column->addWidget(hint);
    column->addSpacing(16);
    // Without the sessions page there is nowhere to go.
    if (m_onGoToSessions) {
        auto *goToSessions =
            new kit::TavroloTextButton(l10n::L10n::pick(u"Go to Sessions", u"Siirry sessioihin"),
                                       {.onPressed =
                                            [this] {
                                                if (m_onGoToSessions)
                                                    m_onGoToSessions();
                                            },
                                        .leading = sessionsIcon},
                                       box);
        goToSessions->setObjectName(QStringLiteral("goToSessionsButton"));
        column->addWidget(goToSessions, 0, Qt::AlignHCenter);
    }
    // The wrapper carries the 16-pixel top margin, so sync() and resizeEvent() hide that gap
    // together with the buttons.
    m_emptyButtons = new QWidget(box);
    auto *buttonsRow = new QVBoxLayout(m_emptyButtons);
    buttonsRow->setContentsMargins(0, 16, 0, 0);
    buttonsRow->addWidget(creationButtons(m_emptyButtons), 0, Qt::AlignHCenter);
    column->addWidget(m_emptyButtons);
    column->addStretch(1);
    return page;
}

// Stacks the buttons, the framed preview and the rows from top to bottom; just the rows lie in the
// scroll area, so the preview stays in view while they move. It also sets the members that
// syncList() and syncPreview() work on, so it has to run before either of them.
QWidget *MyRoutesListPage::buildList()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("myRoutesList"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // As on the empty page, a wrapper holds the margins, so they vanish with the buttons.
    m_listButtons = new QWidget(page);
    auto *buttonsRow = new QHBoxLayout(m_listButtons);
    buttonsRow->setContentsMargins(12, 12, 12, 0);
    buttonsRow->addWidget(creationButtons(m_listButtons));
    buttonsRow->addStretch(1);
    column->addWidget(m_listButtons);

    auto *inset = new QWidget(page);
    auto *insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(12, 12, 12, 12);
    auto *frame = new RoundedBox(12, inset);
    frame->setColors(
        Qt::transparent,
        kit::withOpacityScaled(kit::ThemeService::current().app.scheme.outlineVariant, 0.6));
    auto *frameLayout = new QVBoxLayout(frame);
    // Keeps the preview one pixel inside the frame, clear of its border line.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_previewBox = new QWidget(frame);
    m_previewBox->setObjectName(QStringLiteral("previewBox"));
    m_previewBox->setFixedHeight(previewHeight);
    m_previewStack = new QStackedLayout(m_previewBox);
    // The first widget in the preview stack and so the current one from the start; the map joins
    // it when syncPreview() first has points.
    m_placeholder = new QWidget(m_previewBox);
    auto *placeholderLayout = new QHBoxLayout(m_placeholder);
    auto *placeholderText = styledLabel(QStringLiteral("Select a route to preview"),
                                        kit::ThemeService::current().app.text.bodySmall,
                                        0.65,
                                        m_placeholder);
    placeholderText->setObjectName(QStringLiteral("previewPlaceholder"));
    placeholderLayout->addWidget(placeholderText, 0, Qt::AlignCenter);
    m_previewStack->addWidget(m_placeholder);
    frameLayout->addWidget(m_previewBox);
    // A child of the preview box but not a page of its stack, so it can lie over the placeholder
    // or the map instead of taking their place. Its size comes from its own event filter.
    m_previewLoading = new PreviewLoadingLayer(m_previewBox);
    m_previewLoading->hide();
    insetLayout->addWidget(frame);
    column->addWidget(inset);

    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent yet: setWidget() gives it to the scroll area. The layout is set before that
    // call, as QScrollArea requires for the content to be sized properly.
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("routeRows"));
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scroll->setWidget(rows);
    // The one stretched item of the page, so the rows get all the height that buttons and preview
    // leave.
    column->addWidget(scroll, 1);
    return page;
}

// Passes default arguments, where importGpx() fills in a name and points. Does nothing without an
// editor service.
void MyRoutesListPage::openNewRoute()
{
    if (m_services.openEditor)
        m_services.openEditor({});
}

// Has three outcomes once the picker is done: an error shows a snackbar, a success without a route
// ends silently, and a route opens the editor.
QCoro::Task<void> MyRoutesListPage::importGpx()
{
    if (!m_services.importGpx)
        co_return;
    // Taken before the await because the page may be destroyed while the picker is open; after it,
    // the code goes through this pointer and not through the members directly.
    const QPointer<MyRoutesListPage> self(this);
    auto read = m_services.importGpx();
    auto result = co_await std::move(read);
    // Gone from the screen meanwhile: nothing to show the route or the failure on.
    if (!self || !self->isVisible())
        co_return;
    if (!result) {
        kit::showTavroloErrorSnackbar(self, gpxImportFailedText(result.error()));
        co_return;
    }
    if (!result.value())
        co_return;
    ImportedGpxRoute route = std::move(*result.value());
    // Nothing is stored here: name and points are just the editor's starting content.
    if (self->m_services.openEditor)
        self->m_services.openEditor({.initialName = route.name, .initialPoints = route.points});
}

} // namespace tavrolo::routes
