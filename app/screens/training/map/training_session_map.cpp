/*
 * Shows one session's track on a tile map, with markers, a lap tooltip and floating controls laid
 * over it. Taps pass through the tap selection, and changes of the shared notifier arrive by
 * signal; both paths end by placing the markers again and refreshing the lines. The lines are set
 * again only when their key differs from the last one, and results prepared elsewhere replace the
 * work done here while they match. A session without position samples gets no map at all, and
 * m_map then stays null.
 */
#include "screens/training/map/training_session_map.h"

#include "features/training/notifiers/session_selection_notifier.h"
#include "screens/training/map/map_attribution.h"
#include "screens/training/map/map_controls.h"
#include "screens/training/map/session_map_marker_widgets.h"
#include "ui_kit/maps/tile_map_widget.h"
#include "ui_kit/maps/tile_provider.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace tavrolo::training_map {
namespace {

constexpr int controlsInset = 16;

constexpr QRgb startColor = 0xFF4CAF50;
constexpr QRgb endColor = 0xFFF44336;
constexpr QRgb selectionStartColor = 0xFFFFB5B5;
constexpr QRgb selectionEndColor = 0xFFB5D6FF;

/// A filled circle with a white border, for the start and the end of the track.
class MapDotMarker final : public QWidget
{
public:
    MapDotMarker(QColor fill, int side)
        : m_fill(fill)
    {
        setFixedSize(side, side);
        // Clicks on the dot fall through to the map below, so a tap on the start or end still
        // reaches it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2.0));
        painter.setBrush(m_fill);
        // The 2 px pen is centred on the outline, so half of it lies outside the ellipse. Taking 1
        // px off each side keeps the border inside the widget: a side of 15 gives a 13 px ellipse,
        // and the pen brings it back to 15.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QColor m_fill;
};

} // namespace

TrainingSessionMap::TrainingSessionMap(Options options,
                                       maps::TileProvider *tiles,
                                       training_notifiers::SessionSelectionNotifier *notifier,
                                       QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_notifier(notifier)
    , m_selection(notifier)
{
    setObjectName(QStringLiteral("trainingSessionMap"));
    m_tileStyle = m_options.darkTheme ? TileStyle::dark : TileStyle::light;
    if (!m_options.session.hasPositionSamples()) {
        // Nothing at all rather than an empty map.
        setFixedSize(0, 0);
        // The constructor takes over tiles, and here there is no map to hand them to, so they are
        // freed on the spot. Returning now also leaves the notifier unconnected, so no selection
        // change reaches the code that needs m_map.
        delete tiles;
        return;
    }
    m_map = new maps::TileMapWidget(this);
    m_map->setBackgroundColor(QColor::fromRgba(0xFFE0E0E0));
    m_map->setTileProvider(tiles);
    m_map->setAttribution(QStringLiteral("OpenStreetMap contributors"));
    openAttributionOnClick(*m_map);
    applyTileStyle();
    auto camera = m_map->camera();
    camera.minZoom = 3.0;
    camera.maxZoom = 18.0;
    const auto start =
        m_options.prepared ? m_options.prepared->camera : sessionCameraTarget(m_options.session);
    // The centre falls back step by step: the camera target's own centre, then the session's start
    // position, then a default point. This is only the first view, since fitToSession() runs once
    // the map reports that it is ready.
    camera.center =
        start.center.value_or(sessionStartPosition(m_options.session).value_or(maps::GeoPoint{}));
    camera.zoom = sessionMapInitialZoom;
    m_map->setCamera(camera);
    connect(m_map, &maps::TileMapWidget::mapReady, this, &TrainingSessionMap::fitToSession);
    connect(
        m_map,
        &maps::TileMapWidget::tapped,
        this,
        [this](const maps::GeoPoint &point, QPointF, const QVariantList &) { onTapped(point); });
    if (m_notifier) {
        connect(m_notifier,
                &training_notifiers::SessionSelectionNotifier::changed,
                this,
                &TrainingSessionMap::onSharedSelectionChanged);
    }
    // The lap markers are kept in a member because placeMarkers() runs again on each tap and
    // selection change, and would otherwise have to derive them from the session every time.
    m_lapMarkers =
        m_options.prepared ? m_options.prepared->lapMarkers : lapChangeMarkers(m_options.session);
    m_lapTooltip = new LapTooltip(this);
    // The map, the lap markers and the tooltip have to exist by now: placeMarkers() fills the map
    // from m_lapMarkers, and its hover callbacks use the tooltip.
    placeMarkers();
    rebuildControls();
    refreshLines();
    if (m_options.height) {
        setFixedHeight(*m_options.height);
    }
}

TrainingSessionMap::~TrainingSessionMap() = default;

bool sameSectionOverlays(const std::vector<SessionSectionOverlay> &a,
                         const std::vector<SessionSectionOverlay> &b)
{
    return a == b;
}

void TrainingSessionMap::setSession(training::TrainingSession session,
                                    std::vector<SessionSectionOverlay> sectionOverlays)
{
    const training::TrainingSession &shown = m_options.session;
    // shown refers to the member that is overwritten below, so the comparison has to be finished
    // before the session is moved in.
    const bool sameSpan = session.id() == shown.id() && session.startTime() == shown.startTime()
                          && session.endTime() == shown.endTime();
    if (sameSpan && sameSectionOverlays(sectionOverlays, m_options.sectionOverlays)) {
        return;
    }
    if (!sameSpan) {
        // Prepared results belong to the earlier session. When only the overlays differ they are
        // kept: the camera and lap markers are used again, and refreshLines() takes the prepared
        // lines only if their key still matches.
        m_options.prepared.reset();
    }
    m_options.session = std::move(session);
    m_options.sectionOverlays = std::move(sectionOverlays);
    if (!m_map) {
        return;
    }
    m_lapMarkers =
        m_options.prepared ? m_options.prepared->lapMarkers : lapChangeMarkers(m_options.session);
    // This has to come before placeMarkers(), which ends by placing the current-time marker and
    // would otherwise look up its position in the index of the earlier session.
    m_timeIndex.reset();
    invalidateLines();
    placeMarkers();
    rebuildControls();
    refreshLines();
    // The fit is queued, so it runs after this call has returned to the event loop. The widget may
    // be destroyed by then, which is why the pointer is tested.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this)] {
            if (self) {
                self->fitToSession();
            }
        },
        Qt::QueuedConnection);
}

QSize TrainingSessionMap::sizeHint() const
{
    return m_map ? QSize(480, m_options.height.value_or(320)) : QSize(0, 0);
}

void TrainingSessionMap::setIntensitySource(IntensitySource source)
{
    m_source = source;
    // The index is built for one session and one intensity source, so it is dropped before the
    // marker is placed. If a current time is set, the next call builds a new index with the new
    // source; otherwise that waits until a time arrives.
    m_timeIndex.reset();
    placeCurrentTimeMarker();
    invalidateLines();
    rebuildControls();
    refreshLines();
}

void TrainingSessionMap::setTileStyle(TileStyle style, bool chosenByUser)
{
    m_tileStyle = style;
    // Once set, the flag stays set: a later call with chosenByUser false still changes the style
    // but does not hand it back to the theme.
    m_userSelectedTileStyle = m_userSelectedTileStyle || chosenByUser;
    applyTileStyle();
    rebuildControls();
}

void TrainingSessionMap::applyTileStyle()
{
    // The same street tiles in both styles; dark ones pass through the dark colour matrix.
    if (m_map)
        m_map->setColorMatrix(m_tileStyle == TileStyle::dark ? std::optional(maps::darkTileMatrix())
                                                             : std::nullopt);
}

void TrainingSessionMap::setDarkTheme(bool dark)
{
    m_options.darkTheme = dark;
    if (!m_userSelectedTileStyle) {
        m_tileStyle = dark ? TileStyle::dark : TileStyle::light;
        applyTileStyle();
        rebuildControls();
    }
    // The default route colour depends on the theme, so the lines are checked even when the user's
    // tile style is kept.
    refreshLines();
}

void TrainingSessionMap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_map) {
        m_map->setGeometry(rect());
    }
    if (m_controls) {
        m_controls->move(controlsInset, controlsInset);
        m_controls->adjustSize();
    }
}

void TrainingSessionMap::rebuildControls()
{
    if (!m_map) {
        return;
    }
    // The old controls are deleted at once, not later, so this must not run from inside a callback
    // of one of their selectors.
    delete m_controls;
    m_controls = new QWidget(this);
    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QPointer<TrainingSessionMap> self(this);
    // The selectors are replaced inside their own callbacks: the work runs after them.
    row->addWidget(makeIntensitySourceSelector(
        m_source, availableIntensitySources(m_options.session), [self](IntensitySource source) {
            QMetaObject::invokeMethod(
                self,
                [self, source] {
                    if (self) {
                        self->setIntensitySource(source);
                    }
                },
                Qt::QueuedConnection);
        }));
    row->addWidget(makeTileStyleSelector(m_tileStyle, [self](TileStyle style) {
        QMetaObject::invokeMethod(
            self,
            [self, style] {
                if (self) {
                    self->setTileStyle(style, true);
                }
            },
            Qt::QueuedConnection);
    }));
    // Zooming replaces no controls, so unlike the selectors it calls the map directly. Zooming out
    // passes the negated step: a step of 1 becomes zoomBy(-1). The map exists here because
    // rebuildControls() returns early without one.
    row->addWidget(new ZoomControls({.onZoomIn =
                                         [self](double step) {
                                             if (self) {
                                                 self->m_map->zoomBy(step);
                                             }
                                         },
                                     .onZoomOut =
                                         [self](double step) {
                                             if (self) {
                                                 self->m_map->zoomBy(-step);
                                             }
                                         },
                                     .onFullScreen = m_options.onFullScreen,
                                     .showFullScreen = m_options.showFullScreenOption}));
    m_controls->adjustSize();
    m_controls->move(controlsInset, controlsInset);
    // A child created after its parent became visible stays hidden until it is shown explicitly,
    // which is the case on every rebuild of a visible map.
    m_controls->show();
    m_controls->raise();
}

SessionMapLineInput
sessionMapLineInput(const TrainingSessionMap::Options &options,
                    const training_notifiers::SessionSelectionNotifier *notifier)
{
    // The input keeps a pointer to options.session, so options must outlive it. The intensity
    // source is left at its default here; lineInput() adds the one chosen on the widget.
    SessionMapLineInput input{
        .session = &options.session,
        .hasLapColors = options.hasLapColors,
        .routeColor = options.themeRouteColor.value_or(defaultSessionRouteColor(options.darkTheme)),
        .overlays = options.sectionOverlays,
        .primaryColor = options.primaryColor};
    if (notifier) {
        input.selectionStart = notifier->selectionStart();
        input.selectionEnd = notifier->selectionEnd();
    }
    return input;
}

SessionMapLineInput TrainingSessionMap::lineInput() const
{
    SessionMapLineInput input = sessionMapLineInput(m_options, m_notifier.data());
    input.source = m_source;
    return input;
}

void TrainingSessionMap::refreshLines()
{
    if (!m_map) {
        return;
    }
    const auto input = lineInput();
    const auto key = sessionMapLinesKey(input);
    // An empty m_linesKey equals no key, so after invalidateLines() the lines are set again even
    // if the input gives the same key as before.
    if (m_linesKey == key) {
        return;
    }
    m_linesKey = key;
    // Prepared lines are taken only for the exact key wanted now. After a change of key they are
    // passed over, but they serve again if the key returns to theirs, without counting as a build.
    if (m_options.prepared && m_options.prepared->linesKey == key) {
        m_map->setPolylines(m_options.prepared->lines);
        return;
    }
    ++m_lineBuilds;
    m_map->setPolylines(buildSessionMapLines(input));
}

void TrainingSessionMap::invalidateLines()
{
    m_linesKey.reset();
}

void TrainingSessionMap::applyCameraTarget(const SessionCameraTarget &target, double padding)
{
    // Bounds win over a centre, and the target's own zoom is used only with a centre. A target
    // with neither leaves the camera where it is.
    if (target.bounds) {
        maps::FitOptions fit;
        fit.padding = padding;
        fit.minZoom = 0.0;
        fit.maxZoom = 18.0;
        m_map->fitBounds(*target.bounds, fit);
    } else if (target.center) {
        m_map->moveTo(*target.center, target.zoom);
    }
}

void TrainingSessionMap::fitToSession()
{
    applyCameraTarget(m_options.prepared ? m_options.prepared->camera
                                         : sessionCameraTarget(m_options.session),
                      50.0);
}

void TrainingSessionMap::onTapped(const maps::GeoPoint &point)
{
    const auto outcome = m_selection.tap(m_options.session, point);
    // The camera moves only on the tap that ends a selection. hasSelection() is tested first
    // because both ends are dereferenced below. The markers and lines are refreshed after any tap,
    // whatever its outcome.
    if (outcome == SessionMapTapSelection::TapOutcome::ended && m_notifier
        && m_notifier->hasSelection()) {
        if (const auto target = selectionCameraTarget(
                m_options.session, *m_notifier->selectionStart(), *m_notifier->selectionEnd())) {
            applyCameraTarget(*target, 50.0);
        }
    }
    placeMarkers();
    refreshLines();
}

void TrainingSessionMap::onSharedSelectionChanged()
{
    invalidateLines();
    // While a selection is being made by taps the camera stays put, so the map does not move
    // between the first tap and the second. The state is read before m_selection is told of the
    // change, and the markers are placed after that, so they show its updated points.
    if (!m_selection.isSelecting() && m_notifier && m_notifier->hasSelection()) {
        if (const auto target = selectionCameraTarget(
                m_options.session, *m_notifier->selectionStart(), *m_notifier->selectionEnd())) {
            applyCameraTarget(*target, 50.0);
        }
    }
    m_selection.sharedSelectionChanged();
    placeMarkers();
    refreshLines();
}

void TrainingSessionMap::setCurrentTime(std::optional<common::DateTime> time)
{
    m_currentTime = std::move(time);
    placeCurrentTimeMarker();
}

void TrainingSessionMap::placeCurrentTimeMarker()
{
    // There is no marker before the first placeMarkers() call or on a widget without a map. A time
    // set then is remembered in m_currentTime and used when the marker is created.
    if (!m_currentMarker) {
        return;
    }
    std::optional<maps::GeoPoint> position;
    if (m_currentTime) {
        if (!m_timeIndex) {
            m_timeIndex = std::make_unique<CurrentTimeMarkerIndex>(m_options.session, m_source);
        }
        position = m_timeIndex->position(*m_currentTime);
    }
    if (!position) {
        m_currentMarker->hide();
        return;
    }
    // A position can only come from m_timeIndex, so both the index and m_currentTime are set once
    // this line is reached.
    m_currentMarker->setLabel(m_timeIndex->label(*m_currentTime));
    m_map->setMarkerPosition(m_currentMarkerId, *position);
    m_currentMarker->show();
    m_currentMarker->raise();
}

void TrainingSessionMap::showLapTooltip(LapChangeMarkerWidget *marker)
{
    // The tooltip is a child of this widget while the marker sits inside the map, so the marker's
    // corner is translated into this widget's coordinates.
    m_lapTooltip->showAbove(marker->tooltipText(),
                            QRect(marker->mapTo(this, QPoint(0, 0)), marker->size()));
}

void TrainingSessionMap::placeMarkers()
{
    // Callers must make sure that m_map exists, as it is not tested here. Clearing removes the
    // current-time marker too, so m_currentMarker and its id are stale until both are assigned
    // again at the end.
    m_map->clearMarkers();
    if (const auto start = sessionStartPosition(m_options.session)) {
        m_map->addMarker(new MapDotMarker(QColor::fromRgba(startColor), 15), *start);
    }
    if (const auto end = sessionEndPosition(m_options.session)) {
        m_map->addMarker(new MapDotMarker(QColor::fromRgba(endColor), 15), *end);
    }
    const QPointer<TrainingSessionMap> self(this);
    for (const LapChangeMarker &lap : m_lapMarkers) {
        const auto onHover = [self](LapChangeMarkerWidget *marker) {
            if (self) {
                self->showLapTooltip(marker);
            }
        };
        m_map->addMarker(new LapChangeMarkerWidget(lap.tooltip, onHover), lap.position);
    }
    // A and B are placed independently, so a selection with only its first point shows A alone.
    if (const auto &a = m_selection.startPoint()) {
        m_map->addMarker(
            new SelectionMarkerWidget(QColor::fromRgba(selectionStartColor), QStringLiteral("A")),
            *a);
    }
    if (const auto &b = m_selection.endPoint()) {
        m_map->addMarker(
            new SelectionMarkerWidget(QColor::fromRgba(selectionEndColor), QStringLiteral("B")),
            *b);
    }
    m_currentMarker = new CurrentTimeMarkerWidget;
    m_currentMarker->hide();
    // The default point is a placeholder: the marker stays hidden until placeCurrentTimeMarker()
    // finds a real position for the current time.
    m_currentMarkerId = m_map->addMarker(m_currentMarker, maps::GeoPoint{});
    placeCurrentTimeMarker();
}

} // namespace tavrolo::training_map
