/*
 * Lets the user find a stored session by typing: a text field with a clear button, and under it a
 * panel showing a running search, a message for no hits, or the hits. Typing, leaving the field,
 * tapping a hit and clearing go to the controller, and its signals bring back the outcome. sync()
 * then reads the controller and the field and rebuilds the panel from scratch. Stored sessions are
 * reached through two functions bound to the registered database, which a caller can replace by
 * using the second constructor.
 */
#include "screens/training/details_view/training_session_simple_search_widget.h"

#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/search/generic_search.h"
#include "l10n/l10n.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/svg_picture.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {
namespace {

// The panel grows with its content up to this height; a longer hit list scrolls inside it.
constexpr int panelMaxHeight = 200;

// Takes the database as a shared pointer by value, so the coroutine's frame keeps it alive until
// the search ends, even if it is unregistered meanwhile.
QCoro::Task<std::vector<nlohmann::ordered_json>>
searchStored(std::shared_ptr<database::TavroloDatabase> database, QString text)
{
    co_return co_await search::performGenericSearch(*database, std::move(text));
}

QCoro::Task<std::optional<training::TrainingSession>>
readStored(std::shared_ptr<database::TavroloDatabase> database, QString id)
{
    // Built before the await: GCC 12 destroys a temporary made inside a co_await expression
    // twice.
    database::Query byId{.where = database::equals(&database::TrainingSessionEntity::id, id)};
    const auto rows = co_await database->select(database::TrainingSessionsTable{}, std::move(byId));
    // An id without a row gives no session; calling front() on an empty result would be undefined.
    if (rows.empty())
        co_return std::nullopt;
    co_return summarySessionFromRow(rows.front(), common::DateTime::now());
}

/// One hit: its label and, with a start time, its duration line; tinted under the pointer.
class HitRow final : public kit::TapArea
{
public:
    HitRow(const TrainingSessionSearchResult &result, std::function<void()> onTap, QWidget *parent)
        : kit::TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("sessionSearchHit_") + result.id);
        // Makes Qt repaint the row when the pointer enters or leaves. paintEvent() reads
        // underMouse(), so without this the tint could appear late or stay behind.
        setAttribute(Qt::WA_Hover);
        const auto &tokens = kit::ThemeService::current();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 6, 12, 6);
        column->setSpacing(2);
        auto *title = kit::makeStyledLabel(
            searchResultDisplayText(result), tokens.app.text.bodyMedium.withSize(12), this, true);
        title->setObjectName(QStringLiteral("sessionSearchHitTitle"));
        column->addWidget(title);
        const QString detail = searchResultDetailLine(result);
        // A hit without detail gets no second label, so no empty line or spacing is left under its
        // title.
        if (!detail.isEmpty()) {
            auto *line = kit::makeStyledLabel(detail,
                                              tokens.app.text.bodySmall.withSize(10).withColor(
                                                  tokens.app.scheme.onSurfaceVariant),
                                              this,
                                              true);
            line->setObjectName(QStringLiteral("sessionSearchHitDetail"));
            column->addWidget(line);
        }
    }

protected:
    // Qt paints a widget before its children, so the tint lies behind the labels. At alpha 0.1 the
    // panel's surface still shows through.
    void paintEvent(QPaintEvent * /*event*/) override
    {
        if (!underMouse())
            return;
        QColor tint = kit::ThemeService::current().app.scheme.primary;
        tint.setAlphaF(0.1);
        QPainter(this).fillRect(rect(), tint);
    }
};

/// The panel's frame: the surface, an outline-variant border, corners of 8.
class PanelFrame final : public QFrame
{
public:
    explicit PanelFrame(QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("sessionSearchPanel"));
        setMaximumHeight(panelMaxHeight);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const auto &scheme = kit::ThemeService::current().app.scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.setBrush(scheme.surface);
        // A pen of width 1 is centred on its path, so the half-pixel inset keeps the whole border
        // inside the widget: at a width of 100 the path runs from 0.5 to 99.5, and the stroke
        // covers 0 to 1 and 99 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

// Without a registered database both functions come back empty. Otherwise each holds a shared
// pointer to it, so the database lives at least as long as these sources.
SessionSearchSources registeredSessionSearchSources(runtime::ServiceRegistry &registry)
{
    auto database = registry.tryFind<database::TavroloDatabase>();
    if (!database)
        return {};
    return {.search = std::bind_front(&searchStored, database),
            .readSession = std::bind_front(&readStored, database)};
}

// Fills in the shared registry's sources and the shared clock; the other constructor does the
// building.
TrainingSessionSimpleSearchWidget::TrainingSessionSimpleSearchWidget(
    TrainingSessionSimpleSearchOptions options, QWidget *parent)
    : TrainingSessionSimpleSearchWidget(
        std::move(options),
        registeredSessionSearchSources(runtime::ServiceRegistry::instance()),
        runtime::Clock::shared(),
        parent)
{}

// m_panelColumn is created on m_panel, and members are initialized in declaration order, so the
// class has to declare m_panel first. The controller is a child of this widget and is deleted with
// it.
TrainingSessionSimpleSearchWidget::TrainingSessionSimpleSearchWidget(
    TrainingSessionSimpleSearchOptions options,
    SessionSearchSources sources,
    std::shared_ptr<runtime::Clock> clock,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(new SessionSearchController(std::move(sources), std::move(clock), this))
    , m_panel(new PanelFrame(this))
    , m_panelColumn(new QVBoxLayout(m_panel))
{
    setObjectName(QStringLiteral("trainingSessionSimpleSearch"));
    // Only the callback is moved out; options.initialSession is still read for the field's text
    // below.
    m_controller->onSessionSelected = std::move(options.onSessionSelected);
    auto *column = new QVBoxLayout(this);
    // Room above the field for its floating label.
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_field = new kit::TavroloDenseTextField(
        {.field = {
             .text =
                 options.initialSession ? sessionDisplayText(*options.initialSession) : QString(),
             .label = l10n::L10n::pick(u"Training Session", u"Harjoitus"),
             .hint = l10n::L10n::pick(u"Search for training sessions...", u"Hae harjoituksia..."),
             .onChanged =
                 [this](const QString &text) {
                     m_controller->performSearch(text);
                     // The clear button follows the field's text, so typing syncs here as well
                     // instead of relying on the controller's change signal.
                     sync();
                 },
             .onSubmitted = [this](const QString &text) { m_controller->performSearch(text); }}},
        this);
    m_field->setObjectName(QStringLiteral("sessionSearchField"));
    m_field->editor()->installEventFilter(this);
    row->addWidget(m_field, 1);
    m_clear = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { m_controller->clearSelection(); },
         .tooltip = l10n::L10n::pick(u"Clear selection", u"Tyhjennä valinta")},
        this);
    m_clear->setObjectName(QStringLiteral("sessionSearchClear"));
    row->addWidget(m_clear);
    column->addLayout(row);
    m_panelColumn->setContentsMargins(1, 4, 1, 4);
    column->addWidget(m_panel);
    column->addStretch(1);

    connect(m_controller, &SessionSearchController::changed, this, [this] { sync(); });
    connect(m_controller,
            &SessionSearchController::sessionChosen,
            this,
            [this](const training::TrainingSession &session) {
                m_field->setText(sessionDisplayText(session));
                // If the editor has the focus, dropping it sends a FocusOut, so a choice also
                // reaches the controller's focusLost() through eventFilter().
                m_field->editor()->clearFocus();
            });
    connect(m_controller, &SessionSearchController::selectionCleared, this, [this] {
        // The text goes first, because sync() decides from it whether the clear button shows.
        m_field->setText(QString());
        sync();
    });
    connect(m_controller,
            &SessionSearchController::searchFailed,
            this,
            [this](const QString &message) { kit::showTavroloErrorSnackbar(this, message); });
    sync();
}

TrainingSessionSimpleSearchWidget::~TrainingSessionSimpleSearchWidget() = default;

QString TrainingSessionSimpleSearchWidget::text() const
{
    return m_field->text();
}

// Watches without consuming: the event goes on to the base class, so the editor still handles its
// own loss of focus.
bool TrainingSessionSimpleSearchWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field->editor() && event->type() == QEvent::FocusOut)
        m_controller->focusLost();
    return QWidget::eventFilter(watched, event);
}

void TrainingSessionSimpleSearchWidget::sync()
{
    m_clear->setVisible(!m_field->text().isEmpty());
    m_panel->setVisible(m_controller->showResults());
    rebuildPanel();
}

// Empties the panel first, so a hidden panel keeps no old rows. A running search is checked before
// the results; otherwise an empty list would read as nothing found while the search still runs.
void TrainingSessionSimpleSearchWidget::rebuildPanel()
{
    kit::discardLayoutItems(m_panelColumn);
    if (!m_controller->showResults())
        return;
    const auto &tokens = kit::ThemeService::current();
    if (m_controller->isSearching()) {
        auto *searching = new QWidget(m_panel);
        searching->setObjectName(QStringLiteral("sessionSearchSearching"));
        auto *row = new QHBoxLayout(searching);
        row->setContentsMargins(12, 12, 12, 12);
        row->addStretch(1);
        auto *bike = new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike, searching);
        bike->setFixedSize(16, 16);
        row->addWidget(bike);
        row->addWidget(kit::makeStyledLabel(l10n::L10n::pick(u"Searching...", u"Haetaan..."),
                                            tokens.app.text.bodySmall,
                                            searching,
                                            true));
        row->addStretch(1);
        m_panelColumn->addWidget(searching);
        return;
    }
    if (m_controller->results().empty()) {
        auto *empty = kit::makeStyledLabel(
            l10n::L10n::pick(u"No training sessions found", u"Harjoituksia ei löytynyt"),
            tokens.app.text.bodySmall.withColor(tokens.app.scheme.onSurfaceVariant),
            m_panel,
            true);
        empty->setObjectName(QStringLiteral("sessionSearchEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(12, 12, 12, 12);
        m_panelColumn->addWidget(empty);
        return;
    }
    auto *area = new QScrollArea(m_panel);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; setWidget() below hands it to the scroll area. Neither it nor the
    // viewport fills its background, so the surface painted by PanelFrame shows through.
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const TrainingSessionSearchResult &result : m_controller->results()) {
        // The tap handler gets its own copy of the hit, so it does not depend on the controller's
        // result list staying unchanged.
        rows->addWidget(new HitRow(
            result,
            [this, result] {
                runtime::fireAndForget(m_controller->selectSession(result),
                                       QStringLiteral("session search"));
            },
            list));
    }
    // Takes up the spare height, so that a few hits stay together at the top instead of spreading
    // over the viewport.
    rows->addStretch(1);
    area->setWidget(list);
    m_panelColumn->addWidget(area);
}

} // namespace tavrolo::training_details_view
