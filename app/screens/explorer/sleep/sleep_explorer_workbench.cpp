/*
 * Shows the nights on the workbench as removable tabs above a comparison chart, a single-night
 * card or a hint, and joins this view with the side list on one page. The page makes the
 * controller first and hands it to both views by reference. Each changed() signal runs rebuild,
 * which feeds the nights and colours to the graph provider, remakes the buttons, tabs and card,
 * and picks what is visible. Button and tab callbacks change the controller, whose signal leads
 * back to rebuild. On closing, the controller is silenced before the views are deleted.
 */
#include "screens/explorer/sleep/sleep_explorer_workbench.h"

#include "common/date_format.h"
#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "l10n/l10n.h"
#include "screens/common_components/display_blocks/explorer_tab.h"
#include "screens/explorer/sleep/internal/sleep_explorer_parts.h"
#include "screens/explorer/sleep/sleep_explorer_side_list.h"
#include "screens/sleep/ui/sleep_multi_session_graph_view.h"
#include "ui_kit/content_widgets/recent_card_widgets.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"
#include "ui_kit/kit/wrap_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace tavrolo::explorer {

namespace {

constexpr kit::Icon benchSleepIcon{0xE11E}; // moon, as the "Sleep" navigation entry
constexpr kit::Icon maximizeIcon{0xE113};   // maximize-2
constexpr kit::Icon minimizeIcon{0xE11B};   // minimize-2
constexpr kit::Icon clearIcon{0xE28F};      // eraser
constexpr double windowShare = 0.6;

const kit::AppTheme &benchTheme()
{
    return kit::ThemeService::current().app;
}

QString chipDate(const common::DateTime &date)
{
    // When the formatter gives nothing, the part of the ISO text before the "T" is used:
    // "2024-03-05T22:10:00" gives "2024-03-05".
    const QString text = common::DateFormat(u"yyyy-MM-dd").format(date);
    return text.isEmpty() ? date.toIso8601String().section(u'T', 0, 0) : text;
}

content_widgets::SleepCardData cardData(const SleepWorkbenchData &night)
{
    // Averages below 1 are passed on as absent, so 0 becomes no value and 52 stays 52. The score
    // does not go through this: a stored score of 0 reaches the card as 0.
    auto positive = [](std::int64_t value) {
        return value >= 1 ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
    };
    return {.id = night.id,
            .date = night.date,
            .duration = std::chrono::seconds(night.duration),
            .sleepScore = night.sleepScore ? std::optional<int>(static_cast<int>(*night.sleepScore))
                                           : std::nullopt,
            .hrAverage = positive(night.hrAverage),
            .hrvAverage = positive(night.hrvAverage),
            .breathingAverage = night.breathingAverage,
            .integration = night.integration};
}

QWidget *emptyState(QWidget *parent)
{
    const kit::AppTheme &t = benchTheme();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("sleepWorkbenchEmpty"));
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(sleep_parts::iconLabel(benchSleepIcon, 64, t.scheme.onSurfaceVariant, box),
                      0,
                      Qt::AlignHCenter);
    column->addWidget(kit::makeStyledLabel(
                          l10n::L10n::pick(u"No sleep data selected", u"Unitietoja ei ole valittu"),
                          t.text.titleMedium.withColor(t.scheme.onSurface),
                          box,
                          true),
                      0,
                      Qt::AlignHCenter);
    auto *hint = kit::makeStyledLabel(
        l10n::L10n::pick(u"Click on sleep records in the sidebar to add them to the workbench",
                         u"Lisää öitä työpöydälle napsauttamalla niitä sivupaneelissa"),
        t.text.bodyMedium.withColor(t.scheme.onSurfaceVariant),
        box);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addStretch(1);
    return box;
}

} // namespace

SleepExplorerWorkbenchWidget::SleepExplorerWorkbenchWidget(SleepExplorerState &state,
                                                           QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_provider(new sleep::SleepMultiSessionGraphProvider(this))
{
    setObjectName(QStringLiteral("sleepExplorerWorkbench"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The spinner and the scroll area share the outer layout; rebuild shows one and hides the
    // other.
    m_spinner =
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, std::nullopt, std::nullopt, this);
    outer->addWidget(m_spinner, 1, Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll, 1);

    // Made without a parent, because setWidget below hands it to the scroll area. That call comes
    // last, as Qt wants the content's layout in place before the widget is set.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    m_toolbar = new QWidget(content);
    auto *tools = new QHBoxLayout(m_toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_toolbar);
    m_chips = new kit::WrapRow(6, 6, content);
    column->addWidget(m_chips);
    m_cardHolder = new QWidget(content);
    auto *card = new QVBoxLayout(m_cardHolder);
    card->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_cardHolder);
    m_chartArea = new QWidget(content);
    m_chartArea->setObjectName(QStringLiteral("sleepWorkbenchChartArea"));
    auto *chart = new QVBoxLayout(m_chartArea);
    chart->setContentsMargins(0, 0, 0, 0);
    // The graph draws from the same provider that rebuild fills, so new nights reach it without
    // making the graph again.
    m_graph = new sleep_ui::SleepMultiSessionGraph(*m_provider, m_chartArea);
    m_emptyState = emptyState(m_chartArea);
    chart->addWidget(m_graph);
    chart->addWidget(m_emptyState);
    column->addWidget(m_chartArea);
    column->addStretch(1);
    m_scroll->setWidget(content);

    connect(&m_state, &SleepExplorerState::changed, this, &SleepExplorerWorkbenchWidget::rebuild);
    // Its texts are coloured when made: a theme switch makes them anew in the new colours.
    if (const auto themes = kit::ThemeService::registered())
        connect(themes.get(), &kit::ThemeService::themeChanged, this, [this, chart] {
            QWidget *fresh = emptyState(m_chartArea);
            // isVisibleTo asks whether the hint would show if the chart area did. A plain
            // isVisible would be false while the page is off screen, and the fresh hint would then
            // stay hidden on return.
            fresh->setVisible(m_emptyState->isVisibleTo(m_chartArea));
            kit::replaceLayoutWidget(chart, m_emptyState, fresh);
            m_emptyState = fresh;
        });
    // The controller may already be loading or hold nights by now, and its earlier signals were
    // missed, so the first state is read here.
    rebuild();
}

SleepExplorerWorkbenchWidget::~SleepExplorerWorkbenchWidget() = default;

bool SleepExplorerWorkbenchWidget::isSingleNightMode() const
{
    // One night alone is not enough: if the provider has variables to plot for it, the chart is
    // shown. The answer depends on the rows last given to the provider, so initialize has to run
    // first.
    return m_state.workbenchSleeps().size() == 1 && m_provider->availableVariables().isEmpty();
}

void SleepExplorerWorkbenchWidget::toggleMaximized()
{
    m_maximized = !m_maximized;
    rebuild();
}

void SleepExplorerWorkbenchWidget::rebuild()
{
    const auto &nights = m_state.workbenchSleeps();
    // The spinner replaces the content only while the workbench is empty. A reload with nights on
    // it keeps them in view. While waiting, the old widgets stay as they are behind the spinner
    // and are remade by the rebuild that follows the load.
    const bool waiting = m_state.isLoading() && nights.empty();
    m_spinner->setVisible(waiting);
    m_scroll->setVisible(!waiting);
    if (waiting)
        return;

    std::vector<metric_query::Row> rows;
    rows.reserve(nights.size());
    for (const auto &night : nights)
        rows.push_back(night.toMapDomainPrefixed());
    // Must come before isSingleNightMode, which would otherwise judge by the variables of the
    // previous set of nights.
    m_provider->initialize(std::move(rows), m_state.sleepColors());
    const bool single = isSingleNightMode();

    auto *tools = static_cast<QHBoxLayout *>(m_toolbar->layout());
    kit::discardLayoutItems(tools);
    tools->addStretch(1);
    QPointer<SleepExplorerWorkbenchWidget> self(this);
    // The size button is offered only when the chart itself shows, not for the single-night card
    // or the empty hint. The chosen size is kept in m_maximized and applies again when the chart
    // returns.
    if (!single && !nights.empty())
        tools->addWidget(new kit::TavroloIconButton(
            m_maximized ? minimizeIcon : maximizeIcon,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [self] {
                     if (self)
                         self->toggleMaximized();
                 },
             .tooltip = m_maximized ? QStringLiteral("Minimize") : QStringLiteral("Maximize")},
            m_toolbar));
    auto *clear = new kit::TavroloOutlinedIconButton(
        clearIcon,
        {.onPressed =
             [self] {
                 if (!self)
                     return;
                 // Clearing notifies at once, so rebuild has already run with an empty workbench
                 // when the provider's hover state is cleared.
                 self->m_state.clearWorkbench();
                 self->m_provider->clearHoverState();
             },
         .label = l10n::L10n::pick(u"Clear Workbench", u"Tyhjennä työpöytä")},
        m_toolbar);
    clear->setObjectName(QStringLiteral("clearSleepWorkbench"));
    tools->addWidget(clear);

    // Direct children only: these are the tabs, and the widgets inside a tab go with it.
    for (QWidget *old : m_chips->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        kit::discardWidget(old);
    for (const auto &night : nights) {
        const auto colour = m_state.getColorForSleep(night.id);
        // The callbacks keep their own copy of the id, because the night it comes from is erased
        // from the controller's list when the tab is closed.
        QString id = night.id;
        display_blocks::ExplorerTabOptions options{
            .onClose =
                [self, id] {
                    if (!self)
                        return;
                    self->m_state.removeFromWorkbench(id);
                    self->m_provider->clearHoverState();
                },
            .color = colour ? std::optional(QColor(colour->red(), colour->green(), colour->blue()))
                            : std::nullopt,
            .onHover =
                [self, id](bool inside) {
                    // Leaving the tab sends no id, which ends the highlight that entering it
                    // began.
                    if (self)
                        self->m_provider->setHoveredSessionId(inside ? std::optional(id)
                                                                     : std::nullopt);
                },
        };
        QLabel *moon =
            sleep_parts::iconLabel(benchSleepIcon, 12, benchTheme().scheme.onSurface, nullptr);
        // The tabs stay while the theme changes: the moon takes the new text colour, as the date.
        kit::followThemeTextColor(
            moon, [](const kit::ThemeTokens &now) { return now.app.scheme.onSurface; });
        auto *tab =
            new display_blocks::TavroloExplorerTab(moon, chipDate(night.date), options, m_chips);
        tab->setObjectName(QStringLiteral("sleepExplorerTab"));
        tab->setProperty("sleepId", night.id);
        m_chips->addWidget(tab);
        // A child added to a parent that is already visible stays hidden until it is shown, which
        // is the case on each rebuild after the page has opened.
        tab->show();
    }
    m_chips->setVisible(!nights.empty());
    m_chips->relayout();

    kit::discardLayoutItems(m_cardHolder->layout());
    // Single mode implies exactly one night, so front() has something to return. The old card was
    // discarded above, so a switch to another night does not leave two.
    if (single)
        m_cardHolder->layout()->addWidget(
            new content_widgets::SleepCardWidget(cardData(nights.front()), m_cardHolder));
    m_cardHolder->setVisible(single);
    // Three outcomes: the card alone in single mode, the chart area with the hint when there are
    // no nights, and the chart area with the graph otherwise.
    m_chartArea->setVisible(!single);
    m_graph->setVisible(!nights.empty());
    m_emptyState->setVisible(nights.empty());
    updateChartHeight();
}

void SleepExplorerWorkbenchWidget::updateChartHeight()
{
    const int windowHeight = window() ? window()->height() : height();
    // In a window 900 high the chart gets 540, or the full 900 when maximised. minimumChartHeight
    // wins in a window too low for that. The content scrolls, so a chart taller than the view can
    // still be reached.
    const int limit = m_maximized ? windowHeight : static_cast<int>(windowHeight * windowShare);
    m_chartArea->setFixedHeight(std::max(minimumChartHeight, limit));
}

void SleepExplorerWorkbenchWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateChartHeight();
}

void SleepExplorerWorkbenchWidget::showEvent(QShowEvent *event)
{
    // Before the widget sits in its final window, window() gives another top-level widget, or this
    // one, and so another height. It is measured again once shown.
    QWidget::showEvent(event);
    updateChartHeight();
}

// The registry is kept by reference inside the sources, so it must outlive the page.
SleepExplorerPageWithDrawer::SleepExplorerPageWithDrawer(
    std::shared_ptr<database::TavroloDatabase> database,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : SleepExplorerPageWithDrawer(defaultSleepExplorerSources(std::move(database), registry),
                                  parent)
{}

SleepExplorerPageWithDrawer::SleepExplorerPageWithDrawer(SleepExplorerSources sources,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_state(new SleepExplorerState(std::move(sources), this))
{
    setObjectName(QStringLiteral("sleepExplorerPage"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sideList = new SleepExplorerSideList(*m_state, runtime::Clock::shared(), this);
    m_workbench = new SleepExplorerWorkbenchWidget(*m_state, this);
    row->addWidget(m_sideList);
    row->addWidget(m_workbench, 1);
}

SleepExplorerPageWithDrawer::~SleepExplorerPageWithDrawer()
{
    // Silences the controller first, so a load that ends during the teardown cannot make a view
    // rebuild. The controller itself goes later, with the page's remaining children.
    m_state->dispose();
    // The views go first: they listen to the controller.
    delete m_workbench;
    delete m_sideList;
}

} // namespace tavrolo::explorer
