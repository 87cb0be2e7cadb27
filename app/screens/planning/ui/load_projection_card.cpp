/*
 * Shows a projection of training load as a row of metric tiles above a chart, in a card that folds
 * open and shut from its header. New templates or sessions enter through setInputs(), which drops
 * unchanged input and otherwise starts a coroutine. That coroutine hands its result, or an empty
 * one on failure, to finish(), which accepts only the newest run. showBody() then derives from the
 * state flags what is visible, so a change to those flags has to be followed by a call to it.
 */
#include "screens/planning/ui/load_projection_card.h"

#include "data/samplestore/duckdb_service.h"
#include "features/planning/state/planning_state.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/load_projection_card_data.h"
#include "screens/training/charts/training_load_chart_card.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::planning_ui {
namespace {

// Shared by the loading placeholder and the error box, so the card keeps its height when the first
// projection fails.
constexpr int projectionBoxHeight = 130;
constexpr int projectionTileHeight = 58;

const kit::AppTheme &cardTheme()
{
    return kit::ThemeService::current().app;
}

/// One value of the metric row: the label in small muted text above the value in bold, on a
/// box tinted with the tile's colour.
class ProjectionMetricTile final : public QWidget
{
public:
    ProjectionMetricTile(ProjectionTile tile, QWidget *parent)
        : QWidget(parent)
        , m_tile(std::move(tile))
    {
        setObjectName(QStringLiteral("load-projection-tile"));
        // The texts are painted and not held in labels, so a screen reader gets them from here. It
        // reads m_tile because the parameter has already been moved from.
        setAccessibleName(m_tile.label + u' ' + m_tile.value);
    }

    [[nodiscard]] const ProjectionTile &tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &app = cardTheme();
        const QColor color = QColor::fromRgba(m_tile.color.argb);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = color;
        // The same 0.12 is used below for the colour behind the value, against which its contrast
        // is worked out; change the two together.
        fill.setAlphaF(0.12F);
        QColor border = color;
        border.setAlphaF(0.22F);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QRectF inner = QRectF(rect()).adjusted(12, 8, -12, -8);
        painter.setFont(app.text.labelSmall.font());
        painter.setPen(app.scheme.onSurfaceVariant);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, m_tile.label);
        QFont value = app.text.titleMedium.font();
        value.setBold(true);
        painter.setFont(value);
        // The tile's own colour, made dark or light enough to read on its tint.
        const QColor behind = kit::blendColors(app.scheme.surface, color, 0.12);
        painter.setPen(kit::readableOn(
            kit::blendColors(color, app.scheme.surface, 0.22), behind, kit::textPenContrast));
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, m_tile.value);
    }

private:
    ProjectionTile m_tile;
};

QWidget *cardMessageBox(const QString &text,
                        std::function<QColor(const kit::ThemeTokens &)> color,
                        QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setFixedHeight(projectionBoxHeight);
    auto *layout = new QVBoxLayout(box);
    auto *label = kit::makeStyledLabel(text, cardTheme().text.bodyMedium, box, true);
    kit::followThemeTextColor(label, std::move(color));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return box;
}

} // namespace

// Starts with the state's current lists, then reads both again whenever the state reports a
// change. A change that leaves the projection's input key as it was ends early in setInputs().
// With the card as context object, the connection ends when the card is destroyed.
PlanningLoadProjectionCard::PlanningLoadProjectionCard(planning::PlanningState &state,
                                                       Options options,
                                                       QWidget *parent)
    : PlanningLoadProjectionCard(
        state.templates(), state.plannedSessions(), std::move(options), parent)
{
    connect(&state, &planning::PlanningState::changed, this, [this, &state] {
        setInputs(state.templates(), state.plannedSessions());
    });
}

// m_expanded is read from m_options, as the parameter has been moved from; this needs m_options to
// be declared ahead of m_expanded in the class. build() has to run before setInputs(), which
// already updates the spinner and the body.
PlanningLoadProjectionCard::PlanningLoadProjectionCard(
    std::vector<planning::TrainingSessionTemplate> templates,
    std::vector<planning::PlannedTrainingSession> plannedSessions,
    Options options,
    QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_expanded(m_options.initiallyExpanded)
{
    setObjectName(QStringLiteral("planning-load-projection-card"));
    build();
    setInputs(std::move(templates), std::move(plannedSessions));
}

PlanningLoadProjectionCard::~PlanningLoadProjectionCard() = default;

// Creates the header and all three possible bodies at once: placeholder, error box and result
// view. Later updates only switch their visibility and refill the tiles and the chart, so the
// widget pointers set here stay the same.
void PlanningLoadProjectionCard::build()
{
    const auto &app = cardTheme();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    m_header = new QWidget(content);
    m_header->setObjectName(QStringLiteral("load-projection-header"));
    m_header->setCursor(Qt::PointingHandCursor);
    // The header is a plain QWidget without a click signal, so its mouse events are caught in
    // eventFilter().
    m_header->installEventFilter(this);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    auto *icon = new QLabel(kit::icons::refresh.text(), m_header);
    icon->setFont(kit::iconFont(18));
    kit::followThemeTextColor(
        icon, [](const kit::ThemeTokens &tokens) { return tokens.app.scheme.primary; });
    header->addWidget(icon);
    QFont bold = app.text.titleSmall.font();
    bold.setBold(true);
    auto *title = new QLabel(QStringLiteral("Planning Load Projection"), m_header);
    title->setFont(bold);
    header->addWidget(title, 1);
    m_spinner = new kit::TavroloSpinner(
        kit::TavroloSpinnerSize::Small, std::nullopt, std::nullopt, m_header);
    header->addWidget(m_spinner);
    m_indicator = new QLabel(m_header);
    m_indicator->setObjectName(QStringLiteral("load-projection-indicator"));
    m_indicator->setFont(kit::iconFont(18));
    header->addWidget(m_indicator);
    column->addWidget(m_header);

    m_body = new QWidget(content);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_placeholder = new QWidget(m_body);
    m_placeholder->setFixedHeight(projectionBoxHeight);
    auto *center = new QHBoxLayout(m_placeholder);
    auto *bike = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike, m_placeholder);
    bike->setFixedSize(120, 120);
    center->addWidget(bike, 0, Qt::AlignCenter);
    body->addWidget(m_placeholder);
    m_error = cardMessageBox(
        QStringLiteral("Failed to load training projection"),
        [](const kit::ThemeTokens &tokens) { return tokens.app.scheme.error; },
        m_body);
    m_error->setObjectName(QStringLiteral("load-projection-error"));
    body->addWidget(m_error);
    m_view = new QWidget(m_body);
    auto *view = new QVBoxLayout(m_view);
    view->setContentsMargins(0, 0, 0, 0);
    view->setSpacing(10);
    m_tileRow = new QWidget(m_view);
    view->addWidget(m_tileRow);
    m_chart = new training_charts::TrainingLoadChartCard(
        {.title = QStringLiteral("Daily load + projected ATL/CTL"),
         .loadLabel = QStringLiteral("Load"),
         .shortTermLabel = QStringLiteral("ATL 7d"),
         .longTermLabel = QStringLiteral("CTL 42d"),
         .height = m_options.compact ? 88.0 : 120.0,
         .compact = m_options.compact},
        m_view);
    m_chart->setObjectName(QStringLiteral("load-projection-chart"));
    view->addWidget(m_chart);
    body->addWidget(m_view);
    column->addWidget(m_body);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new kit::TavroloCard(content, {}, this));
    // Sets the first visibility, and so comes after every widget it touches has been created.
    showBody();
    // Before the first result there is no projection, and showTiles() then has nothing to build.
    // Without a registered theme service there is no signal to follow.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { showTiles(); });
}

// Toggles on the release of the left button over the header and consumes that event; everything
// else goes on to the base class.
bool PlanningLoadProjectionCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        toggleExpanded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PlanningLoadProjectionCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the tiles, so they have to be placed again for the new width.
    layoutTiles();
}

void PlanningLoadProjectionCard::toggleExpanded()
{
    m_expanded = !m_expanded;
    showBody();
}

// Starts a new projection unless the input is the same as last time. Runs may overlap: an earlier
// one is not cancelled, but its generation number is out of date by the time it ends.
void PlanningLoadProjectionCard::setInputs(
    std::vector<planning::TrainingSessionTemplate> templates,
    std::vector<planning::PlannedTrainingSession> plannedSessions)
{
    // Built before the lists are moved into the coroutine below.
    QString key = projectionInputKey(templates, plannedSessions);
    // The first call always goes on, even if its key equals the initial value of m_inputKey;
    // otherwise the card would stay on its placeholder.
    if (m_started > 0 && key == m_inputKey)
        return;
    m_inputKey = std::move(key);
    ++m_started;
    // Counted before the coroutine starts, as it may run to its end within the call below, and
    // finish() counts down again.
    ++m_pending;
    showBody();
    runtime::fireAndForget(runProjection(
        this, createService(), std::move(plannedSessions), std::move(templates), ++m_generation));
}

// A factory given in the options takes precedence, and the sample store is not looked up then.
planning::PlanningLoadProjectionService PlanningLoadProjectionCard::createService() const
{
    if (m_options.createService)
        return m_options.createService();
    return planning::PlanningLoadProjectionService::fromSampleStore(
        runtime::ServiceRegistry::instance().tryFind<samplestore::AbstractDuckDbService>());
}

// Takes its arguments by value, so they live in the coroutine's frame while it waits; references
// to the caller's lists could dangle by then. The card is reached only through `self`, and only
// after the wait.
QCoro::Task<void>
PlanningLoadProjectionCard::runProjection(QPointer<PlanningLoadProjectionCard> self,
                                          planning::PlanningLoadProjectionService service,
                                          std::vector<planning::PlannedTrainingSession> sessions,
                                          std::vector<planning::TrainingSessionTemplate> templates,
                                          int generation)
{
    std::optional<planning::PlanningLoadProjection> result;
    try {
        result = co_await service.project(std::move(sessions), std::move(templates));
    } catch (...) {
        // The card shows its error view; nothing is logged here.
        result.reset();
    }
    // The card may have been destroyed during the wait. The QPointer is null then, and the result
    // is dropped.
    if (self)
        self->finish(generation, std::move(result));
}

// Takes the end of one run; an empty result means that it failed. Example: runs 1 and 2 are under
// way and m_generation is 2. If run 1 ends first, m_pending goes from 2 to 1 and its result is
// ignored; when run 2 ends, m_pending reaches 0 and its result is shown. In the reverse order, run
// 2 stays on screen when run 1 ends.
void PlanningLoadProjectionCard::finish(int generation,
                                        std::optional<planning::PlanningLoadProjection> result)
{
    // Also done for an outdated run, because setInputs() counted that one too; the count would
    // otherwise never get back to 0.
    --m_pending;
    // An older projection that ends after a newer one started is not shown over it.
    if (generation == m_generation) {
        m_finishedOnce = true;
        m_failed = !result;
        m_projection = std::move(result);
        if (m_projection) {
            showTiles();
            m_chart->setPoints(projectionChartPoints(*m_projection));
        }
    }
    showBody();
}

// Replaces all tiles with new ones for the current projection. The old ones are deleted and their
// pointers cleared before the early return, so layoutTiles() never meets a deleted tile.
void PlanningLoadProjectionCard::showTiles()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    if (!m_projection)
        return;
    // The planned tile takes the theme's primary colour: made again when the theme changes.
    for (auto &tile : projectionTiles(
             *m_projection, {static_cast<std::uint32_t>(cardTheme().scheme.primary.rgba())}))
        m_tiles.push_back(new ProjectionMetricTile(std::move(tile), m_tileRow));
    // Qt leaves a child hidden when it is added to a parent that is already visible, so the tiles
    // are shown explicitly.
    for (QWidget *tile : m_tiles)
        tile->show();
    layoutTiles();
}

// Exactly one of placeholder, error box and view is switched on. Since m_finishedOnce is not
// reset, a later reload keeps the previous result or error in place, with the spinner in the
// header instead of the arrow.
void PlanningLoadProjectionCard::showBody()
{
    m_spinner->setVisible(isLoading());
    m_indicator->setVisible(!isLoading());
    m_indicator->setText((m_expanded ? kit::icons::chevronUp : kit::icons::chevronDown).text());
    m_body->setVisible(m_expanded);
    m_placeholder->setVisible(!m_finishedOnce);
    m_error->setVisible(m_finishedOnce && m_failed);
    m_view->setVisible(m_finishedOnce && !m_failed);
}

void PlanningLoadProjectionCard::layoutTiles()
{
    if (!m_tileRow)
        return;
    // A row that has not been laid out yet may have no width; the width of the view around it is
    // used then.
    const double width = m_tileRow->width() > 0 ? m_tileRow->width() : m_view->width();
    const auto rects =
        projectionTileRects(width, projectionTileHeight, m_options.compact, m_tiles.size());
    double bottom = 0;
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setGeometry(rects[i].toRect());
        bottom = std::max(bottom, rects[i].bottom());
    }
    m_tileRow->setFixedHeight(static_cast<int>(std::ceil(bottom)));
}

} // namespace tavrolo::planning_ui
