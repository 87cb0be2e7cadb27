/*
 * Shows the metrics page: a row of actions, the graphs as a list or a grid, and a chat panel that
 * slides in at the left. The state lives in MetricsPageController; user actions call it, and its
 * change notifiers queue sync(), which brings the widgets in line. syncGraphs() spreads costly
 * card work over several turns, and m_nextCard calls sync() again until none is left. Dialogs and
 * saves are coroutines that check after each wait whether the page and the dialog still exist.
 */
#include "screens/metrics_page/metrics_page.h"

#include "common/ui_util.h"
#include "features/agent/agent.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "l10n/l10n.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"
#include "screens/common_components/graph/multidata/graph_card_actions.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/cross_fade_switcher.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"
#include "ui_kit/kit/wrap_row.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace tavrolo::metrics_page {

using widget_spec::TavroloTimeRange;

namespace {

// The panel's open width, and the end value of its animation. The chat inside is kept one pixel
// narrower to leave room for the divider.
constexpr int chatPanelWidth = 720;
constexpr int graphSpacing = 16;
constexpr int listGraphHeight = 440;
constexpr int gridGraphHeight = 220;
constexpr int pickerMaxWidth = 380;
constexpr std::chrono::milliseconds pageMotion{300};

// Glyphs of the bundled icon font for the layout toggle.
constexpr kit::Icon listIcon{0xE106};
constexpr kit::Icon gridIcon{0xE0FF};

QString text(QStringView english, QStringView finnish)
{
    return l10n::L10n::pick(english, finnish);
}

QLabel *bodyLabel(const QString &message, QWidget *parent)
{
    QLabel *label =
        kit::makeStyledLabel(message, kit::ThemeService::current().app.text.bodyMedium, parent);
    label->setWordWrap(true);
    return label;
}

/// One place of the grid, as wide as the grid gives it: the wrapping row lays out by size hints.
class GridCell final : public QWidget
{
public:
    // The object name matters beyond styling: syncGraphs() finds the cells already placed in the
    // row by it, so the two strings must stay the same.
    explicit GridCell(QWidget *content)
    {
        setObjectName(QStringLiteral("metrics-grid-card"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

    // An unchanged width returns early, so repeated resize events do not set off a new layout.
    // Otherwise updateGeometry() tells the parent that the size hint has changed.
    void setCellWidth(int width)
    {
        if (m_width == width)
            return;
        m_width = width;
        setFixedWidth(width);
        updateGeometry();
    }

    // The height is worked out for m_width, not for the widget's present width, so the hint is
    // right even before the cell has been resized. Content whose height does not depend on its
    // width gives its plain hint.
    [[nodiscard]] QSize sizeHint() const override
    {
        const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(m_width)
                                                         : layout()->sizeHint().height();
        return {m_width, height};
    }

private:
    // A starting width for hints asked before sizeGridCards() has set the real one.
    int m_width = 320;
};

// The arguments are taken by value because the coroutine outlives the click that started it: the
// shared pointer keeps the controller alive, and the QPointers turn null if the page or the dialog
// goes. The new view is selected even when the dialog has closed meanwhile. The dialog finishes
// whether or not the view was stored, but the success notice needs a stored view.
QCoro::Task<void> saveView(QPointer<QWidget> page,
                           QPointer<QWidget> dialog,
                           std::shared_ptr<MetricsPageController> controller,
                           QString name)
{
    auto task = controller->saveCurrentView(name);
    const bool stored = co_await std::move(task);
    // The page shows the view it has just saved: the box names it, its update and delete act
    // on it.
    if (stored) {
        // The stored view is looked up again by its trimmed name, so the selection holds the
        // controller's own version of it. If it is not in the list, the selection stays as it was.
        const auto &views = controller->savedViews();
        const auto saved = std::ranges::find(views, name.trimmed(), &SavedView::name);
        if (saved != views.end())
            controller->selectedSavedView.set(*saved);
    }
    if (!dialog)
        co_return;
    kit::OverlayHost::finish(dialog, true);
    if (stored && page)
        kit::showTavroloSuccessSnackbar(
            page, text(u"View saved as ", u"Näkymä tallennettu nimellä ") + name);
}

// An exception becomes a message, and an empty message stands for success. On success the dialog
// closes first and the notice then appears over the page; if the dialog was already dismissed, the
// add still counts but no notice is shown.
QCoro::Task<void> addGraphToDashboard(QPointer<QWidget> page,
                                      QPointer<QWidget> dialog,
                                      std::shared_ptr<MetricsPageController> controller,
                                      QString dashboardName,
                                      QString graphId)
{
    QString failure;
    try {
        auto task =
            controller->addToDashboard(dashboardName, graphId, text(u"New graph", u"Uusi kaavio"));
        co_await std::move(task);
    } catch (...) {
        // Called inside the handler, while the exception is still the current one.
        failure = runtime::errorMessage();
    }
    // A failed add keeps the dialog open, so another dashboard can be picked.
    if (!failure.isEmpty()) {
        if (page)
            kit::showTavroloErrorSnackbar(page, failure);
        co_return;
    }
    if (!dialog)
        co_return;
    kit::OverlayHost::finish(dialog, true);
    if (page)
        kit::showTavroloSuccessSnackbar(page, text(u"Added to dashboard", u"Lisätty kojelautaan"));
}

} // namespace

// Builds the fixed frame of the page first and fills it at the end through sync(), which needs the
// holders, the picker and the switcher to exist. m_nextCard is given the same sync() as its work,
// so a later turn runs the full pass and not a special one.
MetricsPage::MetricsPage(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_nextCard(registry.tryFind<runtime::TurnQueue>(), [this] { sync(); })
{
    setObjectName(QStringLiteral("metrics-page"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_chatPanel = new QWidget(this);
    m_chatPanel->setObjectName(QStringLiteral("metrics-chat-panel"));
    // Closed means zero width, not hidden, so opening is a matter of width alone.
    m_chatPanel->setFixedWidth(0);
    auto *chatRow = new QHBoxLayout(m_chatPanel);
    chatRow->setContentsMargins(0, 0, 0, 0);
    chatRow->setSpacing(0);
    // Without the assistant the panel and its button are left out; with it the chat is made
    // when the panel first opens, not with the page.
    if (const auto factory = registry.tryFind<agent_chat::EmbeddedAgentChatFactory>();
        agent::isAgentAvailable(registry) && factory && factory->create)
        m_chatFactory = factory;
    else
        m_chatPanel->hide();
    // Each step of the animation sets the panel's width and then fits the grid cards to the column
    // that is left, so they shrink along with it.
    m_chatAnimation = new QVariantAnimation(this);
    connect(m_chatAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_chatPanel->setFixedWidth(value.toInt());
        sizeGridCards();
    });
    row->addWidget(m_chatPanel);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("metrics-scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *columnWidget = new QWidget;
    columnWidget->setObjectName(QStringLiteral("metrics-column"));
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(graphSpacing);

    m_topRow = new kit::WrapRow(8, 8, columnWidget);
    m_topRow->setObjectName(QStringLiteral("metrics-actions"));
    if (m_chatFactory) {
        auto *assistant = new kit::TavroloOutlinedIconButton(
            kit::icons::sparkles,
            {.onPressed =
                 [this] {
                     if (const auto page = controller())
                         page->toggleChatPanel();
                 },
             .label = l10n::L10n::pick(u"Assistant", u"Avustaja")});
        assistant->setObjectName(QStringLiteral("metrics-assistant"));
        m_assistantButton = assistant;
        m_topRow->addWidget(assistant);
    }
    auto *addGraph = new kit::TavroloButton(text(u"Add graph", u"Lisää kaavio"),
                                            {.onPressed =
                                                 [this] {
                                                     if (const auto page = controller())
                                                         page->addGraph();
                                                 },
                                             .icon = kit::icons::plus});
    addGraph->setObjectName(QStringLiteral("metrics-add-graph"));
    m_topRow->addWidget(addGraph);

    // The holder keeps the dropdown's place in the row while syncSelector() replaces the dropdown
    // itself. m_toggleHolder does the same for the layout button.
    m_selectorHolder = new QWidget;
    m_selectorHolder->setObjectName(QStringLiteral("metrics-view-selector"));
    auto *selectorLayout = new QHBoxLayout(m_selectorHolder);
    selectorLayout->setContentsMargins(0, 0, 0, 0);
    m_topRow->addWidget(m_selectorHolder);

    m_deleteButton = new kit::TavroloIconButton(
        kit::icons::trash,
        kit::IconButtonFrame::Bordered,
        {.onPressed =
             [this] {
                 // The selected view is copied into the coroutine's parameter, so the question and
                 // the deletion concern the view that was selected at the click.
                 const auto page = controller();
                 if (page && page->selectedSavedView())
                     runtime::fireAndForget(openDeleteDialog(*page->selectedSavedView()));
             },
         .tooltip = text(u"Delete selected view", u"Poista valittu näkymä")});
    m_deleteButton->setObjectName(QStringLiteral("metrics-delete-view"));
    m_topRow->addWidget(m_deleteButton);

    auto *save = new kit::TavroloOutlinedButton(text(u"Save view", u"Tallenna näkymä"), [this] {
        runtime::fireAndForget(openSaveDialog());
    });
    save->setObjectName(QStringLiteral("metrics-save-view"));
    m_topRow->addWidget(save);

    m_updateButton = new kit::TavroloOutlinedIconButton(
        kit::icons::save,
        {.onPressed = [this] { runtime::fireAndForget(updateSelectedView()); },
         .label = text(u"Update view", u"Päivitä näkymä")});
    m_updateButton->setObjectName(QStringLiteral("metrics-update-view"));
    m_topRow->addWidget(m_updateButton);

    m_toggleHolder = new QWidget;
    m_toggleHolder->setObjectName(QStringLiteral("metrics-layout-toggle-holder"));
    auto *toggleLayout = new QHBoxLayout(m_toggleHolder);
    toggleLayout->setContentsMargins(0, 0, 0, 0);
    m_topRow->addWidget(m_toggleHolder);

    // Without a controller, or with no page range set, the picker starts from the default range.
    // The controller is asked again in the callback and not captured, so the page does not prolong
    // its life.
    const auto page = controller();
    m_picker = new kit::TavroloWidgetTimeRangePickerWithSettings(
        page ? page->pageTimeRange().value_or(TavroloTimeRange::defaultTimeRange())
             : TavroloTimeRange::defaultTimeRange(),
        [this](const TavroloTimeRange &range) {
            if (const auto current = controller())
                current->setDashboardWidgetTimeRange(range);
        });
    m_picker->setObjectName(QStringLiteral("metrics-time-range"));
    m_topRow->addWidget(m_picker);
    column->addWidget(m_topRow);

    m_switcher = new kit::CrossFadeSwitcher(columnWidget);
    m_switcher->setObjectName(QStringLiteral("metrics-graph-area"));
    m_switcher->setFade(pageMotion, kit::Motion::of(kit::MotionKind::CrossFade).easing);
    column->addWidget(m_switcher);
    column->addStretch(1);
    m_scroll->setWidget(columnWidget);
    m_scroll->viewport()->installEventFilter(this);
    row->addWidget(m_scroll, 1);

    // The seven notifiers that affect the cards or the top row share one queued pass. The chat
    // panel answers at once, since moving it rebuilds no card. If there is no controller at this
    // point, nothing is connected.
    if (page) {
        const auto queue = [this] { scheduleSync(); };
        connect(&page->graphConfigurations, &runtime::RxNotifier::changed, this, queue);
        connect(&page->graphData, &runtime::RxNotifier::changed, this, queue);
        connect(&page->pageFilters, &runtime::RxNotifier::changed, this, queue);
        connect(&page->pageTimeRange, &runtime::RxNotifier::changed, this, queue);
        connect(&page->layoutMode, &runtime::RxNotifier::changed, this, queue);
        connect(&page->savedViews, &runtime::RxNotifier::changed, this, queue);
        connect(&page->selectedSavedView, &runtime::RxNotifier::changed, this, queue);
        connect(&page->chatPanelVisible, &runtime::RxNotifier::changed, this, [this] {
            syncChatPanel(true);
        });
    }
    // The first pass runs directly, so the area and the top row are in place when the constructor
    // ends. The chat follows without animation: a panel that is already open appears at its full
    // width.
    sync();
    syncChatPanel(false);
}

// A list's card states are registered under their graph ids, and the registry would go on holding
// them after the page is gone.
MetricsPage::~MetricsPage()
{
    for (auto &[id, card] : m_cards)
        releaseCard(id, card);
}

// Looked up at each use, so callbacks must test for null. Holding the returned pointer keeps the
// controller alive for the rest of the calling function.
std::shared_ptr<MetricsPageController> MetricsPage::controller() const
{
    return m_registry.tryFind<MetricsPageController>();
}

// Null for an unknown id, and also for a graph whose card is still waiting for its turn to be
// built.
graph::DataGraphWithControlButtons *MetricsPage::card(const QString &graphId) const
{
    const auto found = m_cards.find(graphId);
    return found == m_cards.end() ? nullptr : found->second.card.data();
}

bool MetricsPage::isNarrow() const
{
    // The page is built before it is put in its window: the window is asked at each use.
    return common::isMobileSize(window()->width());
}

// Without a controller the answer is the list. The window's width plays no part: a narrow window
// loses the toggle button but keeps the chosen mode.
bool MetricsPage::isGrid() const
{
    const auto page = controller();
    return page && page->layoutMode() == GraphLayoutMode::Grid;
}

void MetricsPage::scheduleSync()
{
    // Changes often come from inside a card's own callback: the card is rebuilt after it.
    m_queuedSync.request();
}

// The area comes first because syncGraphs() puts cards into the list layout or the grid that
// rebuildGraphArea() creates. A rebuild happens on the first pass and when the mode differs from
// the one built. The functions called here use the controller without testing it, so the check at
// the top covers them too.
void MetricsPage::sync()
{
    if (!controller())
        return;
    if (!m_graphArea || m_builtGrid != isGrid())
        rebuildGraphArea();
    syncGraphs();
    syncTopRow();
}

// Does nothing once a chat exists. If the factory gives no chat, or one without a widget, the
// panel is hidden and its width no longer matters.
void MetricsPage::ensureChat()
{
    if (m_chat || !m_chatFactory)
        return;
    agent_chat::EmbeddedAgentChatOptions options;
    options.sessionKey = QStringLiteral("agent_chat");
    options.embedded = true;
    m_chat = m_chatFactory->create(std::move(options), m_chatPanel);
    QWidget *chat = m_chat ? m_chat->widget() : nullptr;
    if (!chat) {
        m_chatPanel->hide();
        return;
    }
    // 720 less one for the divider gives 719. With this minimum the chat is clipped while the
    // panel is still narrow, instead of being laid out anew at each step of the animation.
    chat->setMinimumWidth(chatPanelWidth - 1);
    // The cast relies on the constructor having given the panel a QHBoxLayout; another layout type
    // there would make it invalid.
    auto *chatRow = static_cast<QHBoxLayout *>(m_chatPanel->layout());
    chatRow->addWidget(chat, 1);
    auto *divider = new QFrame(m_chatPanel);
    divider->setFrameShape(QFrame::VLine);
    divider->setObjectName(QStringLiteral("metrics-chat-divider"));
    chatRow->addWidget(divider);
}

// The chat is made before the panel starts to widen, so it does not open empty. Without animation
// the width is set directly, and the grid must then be fitted here, since the animation's own
// handler does not run.
void MetricsPage::syncChatPanel(bool animate)
{
    const auto page = controller();
    if (!m_chatFactory || !page)
        return;
    if (page->chatPanelVisible())
        ensureChat();
    const int target = page->chatPanelVisible() ? chatPanelWidth : 0;
    m_chatAnimation->stop();
    const auto motion = kit::Motion::of(kit::MotionKind::CrossFade);
    // Only the zero test uses the motion's own duration, which makes the panel jump when motion is
    // off. A running animation lasts pageMotion.
    if (!animate || motion.duration.count() == 0) {
        m_chatPanel->setFixedWidth(target);
        sizeGridCards();
        return;
    }
    m_chatAnimation->setDuration(static_cast<int>(pageMotion.count()));
    m_chatAnimation->setEasingCurve(motion.easing);
    // Starting from the present width lets a toggle turn back midway: closed again at 300 pixels,
    // the panel runs from 300 to 0 and does not first jump to 720.
    m_chatAnimation->setStartValue(m_chatPanel->width());
    m_chatAnimation->setEndValue(target);
    m_chatAnimation->start();
}

// Requires a controller, which sync() has checked. Visibility and limits are set first and the row
// is laid out last, so relayout() measures the final state.
void MetricsPage::syncTopRow()
{
    const auto page = controller();
    const bool hasViews = !page->savedViews().empty();
    const bool selected = page->selectedSavedView().has_value();
    syncSelector();
    m_selectorHolder->setVisible(hasViews);
    m_deleteButton->setVisible(selected);
    m_updateButton->setVisible(selected);

    const bool narrow = isNarrow();
    // The button is made anew at each pass because its icon and tooltip name the layout a press
    // leads to: in the grid it shows the list icon. A narrow window gets none.
    QLayout *toggleLayout = m_toggleHolder->layout();
    kit::deleteLayoutItems(toggleLayout);
    if (!narrow) {
        const bool grid = page->layoutMode() == GraphLayoutMode::Grid;
        auto *toggle = new kit::TavroloIconButton(
            grid ? listIcon : gridIcon,
            kit::IconButtonFrame::Bordered,
            {.onPressed =
                 [this] {
                     if (const auto current = controller())
                         current->toggleLayoutMode();
                 },
             .tooltip = grid ? text(u"Switch to list layout", u"Vaihda luetteloasetteluun")
                             : text(u"Switch to grid layout", u"Vaihda ruudukkoasetteluun")});
        toggle->setObjectName(QStringLiteral("metrics-layout-toggle"));
        toggleLayout->addWidget(toggle);
        // Shown at once for the same reason as the selector's dropdown: the row is measured at the
        // end of this function.
        toggle->show();
    }
    m_toggleHolder->setVisible(!narrow);
    // Remembers what the row was built for; resizeEvent() compares it with the present width to
    // notice a crossing.
    m_shownNarrow = narrow;
    // A narrow window gives the picker the row's whole width as its minimum. In both branches the
    // limit that could conflict is loosened first: with the maximum still at 380, a minimum of 500
    // would cross it.
    if (narrow) {
        m_picker->setMaximumWidth(QWIDGETSIZE_MAX);
        m_picker->setMinimumWidth(std::max(0, m_topRow->width()));
    } else {
        m_picker->setMinimumWidth(0);
        m_picker->setMaximumWidth(pickerMaxWidth);
    }
    m_picker->setTimeRange(page->pageTimeRange().value_or(TavroloTimeRange::defaultTimeRange()));
    m_topRow->relayout();
}

// Replaces the dropdown only if the view names, their order or the selected name have changed. The
// selected name is empty when no view is selected, so clearing the selection counts as a change.
void MetricsPage::syncSelector()
{
    const auto page = controller();
    QStringList names;
    for (const SavedView &view : page->savedViews())
        names << view.name;
    auto shown = std::make_pair(
        names, page->selectedSavedView() ? page->selectedSavedView()->name : QString());
    // Kept while it offers the same: a graph's data arriving would close an open list under the
    // user and drop the choice.
    if (m_selector && m_shownSelector == shown)
        return;
    m_shownSelector = std::move(shown);
    QLayout *layout = m_selectorHolder->layout();
    kit::discardLayoutItems(layout);
    kit::TavroloDropdownOptions<QString> options;
    // The empty name stands for no view.
    options.items.push_back(QString());
    for (const SavedView &view : page->savedViews())
        options.items.push_back(view.name);
    if (page->selectedSavedView())
        options.value = page->selectedSavedView()->name;
    options.itemLabel = [](const QString &name) {
        return name.isEmpty() ? text(u"Current view", u"Nykyinen näkymä") : name;
    };
    options.look.placeholder = text(u"Select view", u"Valitse näkymä");
    options.look.width = 220;
    options.onChanged = [this](const QString &name) {
        const auto current = controller();
        if (!current)
            return;
        if (name.isEmpty()) {
            current->clearSelectedSavedView();
            return;
        }
        const auto &views = current->savedViews();
        // The dropdown knows only names, so the view is looked up in the controller's current list
        // at the moment of the pick. With equal names the first is loaded; a name that has gone in
        // the meantime loads nothing.
        const auto found = std::ranges::find(views, name, &SavedView::name);
        if (found != views.end())
            runtime::fireAndForget(current->loadSavedView(*found),
                                   QStringLiteral("Metrics saved view"));
    };
    auto *dropdown = new kit::TavroloDropdownButton<QString>(std::move(options));
    dropdown->setObjectName(QStringLiteral("metrics-view-dropdown"));
    layout->addWidget(dropdown);
    m_selector = dropdown;
    // Shown now, not at the holder's next layout pass: the row places it by its size at once.
    dropdown->show();
}

// Undoes what syncGraphs() made for one graph. The frame is the card itself in the list and the
// cell around it in the grid, so deleting the frame removes the card in both. Deletion is
// deferred, since the call may come while the card is still handling an event. The entry is left
// empty in the map, and callers that go on using the map erase or clear it.
void MetricsPage::releaseCard(const QString &graphId, Card &card)
{
    // Only the registration this page made is removed.
    if (card.state
        && m_registry.tryFind<graph::GraphWithControlButtonsController>(graphId) == card.state)
        m_registry.remove<graph::GraphWithControlButtonsController>(graphId);
    if (card.frame)
        card.frame->deleteLater();
    card = {};
}

// Cards are not carried over between the modes, because height, frame and registration differ;
// they are all released and built again by later passes. The old area is deleted only after the
// switcher has received the new one.
void MetricsPage::rebuildGraphArea()
{
    for (auto &[id, card] : m_cards)
        releaseCard(id, card);
    m_cards.clear();
    m_builtGrid = isGrid();
    auto *area = new QWidget;
    area->setObjectName(m_builtGrid ? QStringLiteral("metrics-grid")
                                    : QStringLiteral("metrics-list"));
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(graphSpacing);
    // After this, exactly one of m_listLayout and m_grid is set, and the other functions tell the
    // mode by that.
    m_listLayout = nullptr;
    m_grid = nullptr;
    if (m_builtGrid) {
        m_grid = new kit::WrapRow(graphSpacing, graphSpacing, area);
        layout->addWidget(m_grid);
    } else {
        m_listLayout = layout;
    }
    QPointer<QWidget> old = m_graphArea;
    m_graphArea = area;
    m_switcher->setChild(area);
    if (old)
        old->deleteLater();
}

// Collects what a card displays. A graph whose points have not arrived gets an empty set of data,
// so its card can be built before them. The fields set here and those compared in showsInputs()
// must match: one added here alone would change without the card being updated.
graph::GraphCardInputs MetricsPage::inputsFor(const QString &graphId) const
{
    const auto page = controller();
    const chart_core::GraphConfiguration &config = page->graph(graphId);
    graph::GraphCardInputs inputs;
    inputs.configuration = config;
    inputs.variables = config.metrics;
    const auto &data = page->graphData();
    if (const auto found = data.find(graphId); found != data.end())
        inputs.variablesWithData = found->second;
    // The height follows the area that is actually built, not the controller's mode, which may
    // already have changed before the next pass.
    inputs.graphHeight = m_builtGrid ? gridGraphHeight : listGraphHeight;
    inputs.pageTimeRange = page->pageTimeRange();
    inputs.pageFilters = page->pageFilters();
    return inputs;
}

// True when new inputs would change nothing. No data for the graph counts as equal to an empty
// set, as inputsFor() would produce it. The cheap fields are compared first, so the points are
// looked at only when the rest agrees.
bool MetricsPage::showsInputs(graph::DataGraphWithControlButtons &card,
                              const QString &graphId) const
{
    // Compared in place, not built and copied: another graph's ten years of points arriving
    // leave this card as it is, rather than building its rows and its chart again.
    const auto page = controller();
    const graph::GraphCardInputs &shown = card.actions().inputs();
    const chart_core::GraphConfiguration &config = page->graph(graphId);
    if (shown.configuration != config || shown.variables != config.metrics
        || shown.graphHeight != (m_builtGrid ? gridGraphHeight : listGraphHeight)
        || shown.pageTimeRange != page->pageTimeRange() || shown.pageFilters != page->pageFilters())
        return false;
    const auto &data = page->graphData();
    const auto found = data.find(graphId);
    return found == data.end() ? shown.variablesWithData.empty()
                               : shown.variablesWithData == found->second;
}

// The callbacks live as long as the card, so they hold the graph's id by value and look up the
// controller when called. If it is gone by then, those that need it do nothing.
graph::GraphCardCallbacks MetricsPage::callbacksFor(const QString &graphId)
{
    // Wraps an action that needs only the controller into a callback without arguments. Callbacks
    // that receive arguments are written out below.
    const auto with = [this](auto action) {
        return [this, action] {
            if (const auto page = controller())
                action(*page);
        };
    };
    graph::GraphCardCallbacks callbacks;
    callbacks.onGraphChanged = [this](const chart_core::GraphConfiguration &config) {
        if (const auto page = controller())
            page->onChangeGraphChanged(config);
    };
    callbacks.onVariablesChanged =
        [this, graphId](const std::vector<widget_spec::TavroloVariable> &series) {
            if (const auto page = controller())
                runtime::fireAndForget(page->saveVariables(graphId, series),
                                       QStringLiteral("Metrics graph series"));
        };
    callbacks.onRemove =
        with([graphId](MetricsPageController &page) { page.removeGraph(graphId); });
    callbacks.onAddToDashboard = [this, graphId] {
        runtime::fireAndForget(openAddToDashboardDialog(graphId),
                               QStringLiteral("Metrics add to dashboard"));
    };
    callbacks.onGraphFiltersChanged =
        [this, graphId](const std::vector<widget_spec::TavroloFilter> &filters) {
            if (const auto page = controller())
                page->setGraphSpecificFilters(graphId, filters);
        };
    callbacks.onClearFilters =
        with([graphId](MetricsPageController &page) { page.clearGraphSpecificFilters(graphId); });
    callbacks.onUsePageTimeRange =
        with([graphId](MetricsPageController &page) { page.clearGraphSpecificTimeRange(graphId); });
    callbacks.onClearVariableTimeRange = [this, graphId](const QString &key) {
        if (const auto page = controller())
            page->onClearVariableTimeRange(graphId, key);
    };
    callbacks.onTimeRangeChanged = [this, graphId](const TavroloTimeRange &range) {
        if (const auto page = controller()) {
            // Works on a copy of the current configuration and changes its range alone, so the
            // graph's other settings are passed back as they are.
            chart_core::GraphConfiguration next = page->graph(graphId);
            next.timeRange = range;
            page->onChangeGraphChanged(std::move(next));
        }
    };
    return callbacks;
}

// Brings m_cards in line with the controller's graphs: releases the cards of removed graphs, does
// a limited share of building and updating, and then puts the existing frames in graph order. It
// can stop with work left over and is called again, so each pass has to start from whatever state
// the last one left.
void MetricsPage::syncGraphs()
{
    const auto page = controller();
    const auto &graphs = page->graphConfigurations();
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        const bool kept =
            std::ranges::any_of(graphs, [&](const auto &graph) { return graph.id == it->first; });
        if (kept) {
            ++it;
            continue;
        }
        // Released before it is erased, because releasing needs the id and the state held in the
        // entry. The iterator that erase() returns keeps the loop valid.
        releaseCard(it->first, it->second);
        it = m_cards.erase(it);
    }
    std::shared_ptr<platform::PreferencesStore> preferences =
        m_registry.tryFind<platform::PreferencesStore>();
    // Without a registered store, the cards made in this pass share one in memory, and what it
    // holds goes when they do.
    if (!preferences)
        preferences = std::make_shared<platform::InMemoryPreferencesStore>();
    std::vector<QWidget *> order;
    // One new card a turn: a card is some hundred widgets to build and polish, and a view
    // of several graphs built in one pass would hold the window past a frame. So with new
    // points: a card takes ten years of them (its rows, its chart) in a turn of its own. A
    // card made is shown on the turn after, its first layout and paint a turn's work too.
    bool turnTaken = false;
    bool more = false;
    // Showing a card uses up the turn, so no other is built in the same pass. Three new graphs A,
    // B and C therefore take six passes: build A, show A, build B, show B, build C, show C.
    for (auto &[id, entry] : m_cards) {
        if (entry.showLater && entry.frame) {
            entry.showLater = false;
            entry.frame->show();
            turnTaken = true;
        }
    }
    for (const chart_core::GraphConfiguration &graph : graphs) {
        const auto shown = m_cards.find(graph.id);
        // An entry whose card was deleted elsewhere counts as missing, because the QPointer is
        // then null.
        if (shown == m_cards.end() || !shown->second.card) {
            // Reads the flag and claims the turn in one step. A graph that comes too late is
            // skipped before an entry is made for it, and the next pass finds it missing again.
            if (std::exchange(turnTaken, true)) {
                more = true;
                continue;
            }
        }
        Card &entry = m_cards[graph.id];
        if (!entry.card) {
            entry.state = std::make_shared<graph::GraphWithControlButtonsController>(graph.filters,
                                                                                     preferences);
            // The list's control states are reachable by the controller; the grid's are not.
            if (!m_builtGrid) {
                // Removing first clears a state that is still registered under this id, so the one
                // put next is the one found. In releaseCard() the former owner then sees a
                // different pointer and leaves the registration alone.
                m_registry.remove<graph::GraphWithControlButtonsController>(graph.id);
                m_registry.put(entry.state, graph.id);
            }
            // A list's card is built in the list: under the application's style sheet a card
            // built apart and then moved in is polished again, widget by widget.
            entry.card = new graph::DataGraphWithControlButtons(
                entry.state,
                inputsFor(graph.id),
                callbacksFor(graph.id),
                m_registry,
                m_listLayout ? m_listLayout->parentWidget() : nullptr);
            entry.card->setObjectName(QStringLiteral("metrics-graph"));
            if (m_builtGrid) {
                // The frame is the outermost widget, which is what gets shown, placed and deleted.
                // In the grid a cell and a padded card lie around the graph; in the list the graph
                // card is its own frame.
                entry.frame = new GridCell(new kit::TavroloCard(entry.card, {.padding = 12}));
            } else {
                entry.frame = entry.card.data();
            }
            entry.frame->hide();
            entry.showLater = true;
            // Set even for the last graph, since this card is still hidden and needs another pass
            // to be shown.
            more = true;
        } else if (!showsInputs(*entry.card, graph.id)) {
            // Only one card takes new inputs in a pass. A card that has to wait keeps its old
            // contents and needs no mark: the comparison fails again next time.
            if (std::exchange(turnTaken, true))
                more = true;
            else
                entry.card->setInputs(inputsFor(graph.id));
        }
        // Holds built cards only. If a new graph stands between two old ones, its neighbours are
        // adjacent until its own turn comes.
        order.push_back(entry.frame);
    }
    // Moves only the frames that are out of place. From A, B, C to C, A, B the first step puts C
    // at 0, after which A and B already match. For a frame that is not yet in the layout, the
    // removal does nothing and the insertion adds it.
    if (m_listLayout) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (m_listLayout->itemAt(static_cast<int>(i))
                && m_listLayout->itemAt(static_cast<int>(i))->widget() == order[i])
                continue;
            m_listLayout->removeWidget(order[i]);
            m_listLayout->insertWidget(static_cast<int>(i), order[i]);
        }
    } else if (m_grid) {
        // The row's direct children stand in the order in which they were added, so comparing them
        // with the wanted order shows whether the grid has to be filled again.
        const QList<QWidget *> placed = m_grid->findChildren<QWidget *>(
            QStringLiteral("metrics-grid-card"), Qt::FindDirectChildrenOnly);
        if (placed != QList<QWidget *>(order.begin(), order.end())) {
            // All frames leave the row before the first is added back. If some stayed, they would
            // keep their old places among the children and the new order would not come out.
            for (QWidget *frame : order)
                frame->setParent(nullptr);
            // Taken out of the row, a frame is hidden: a card built on a later turn joins a
            // shown row, which would leave every frame it takes again hidden.
            for (QWidget *frame : order) {
                m_grid->addWidget(frame);
                // A frame that is waiting for its own turn stays hidden here; showing it now would
                // put its first paint into the turn that built it.
                const auto card = std::ranges::find_if(
                    m_cards, [frame](const auto &each) { return each.second.frame == frame; });
                if (card == m_cards.end() || !card->second.showLater)
                    frame->show();
            }
        }
        sizeGridCards();
        m_grid->relayout();
    }
    // Requests another pass. Once all cards are built, shown and up to date, nothing sets the flag
    // and the chain ends.
    if (more)
        m_nextCard.start();
}

// Applies to the grid alone; list cards get their width from the layout. It is called when the
// page, the viewport or the chat panel changes width, and after cards have been placed.
void MetricsPage::sizeGridCards()
{
    if (!m_grid)
        return;
    // Two cards side by side: within the graph column, and never wider than the window allows.
    const int columnWidth = m_scroll->viewport()->width() - 48;
    const int windowWidth = window() ? window()->width() : width();
    const int fromWindow = (windowWidth - 120) / 2 - 32;
    const int fromColumn = (columnWidth - graphSpacing) / 2;
    // In a 1400 pixel window with a viewport as wide, the window allows (1400 - 120) / 2 - 32 =
    // 608 and the column (1352 - 16) / 2 = 668, so cards are 608 wide. With the chat open the
    // viewport is 680, the column allows (632 - 16) / 2 = 308, and that wins. Below 160 neither
    // limit applies.
    const int cardWidth = std::max(160, std::min(fromWindow, fromColumn));
    for (auto &[id, card] : m_cards) {
        if (auto *cell = dynamic_cast<GridCell *>(card.frame.data()))
            cell->setCellWidth(cardWidth);
    }
    m_grid->relayout();
}

bool MetricsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's cards follow the column's width, which the chat panel narrows.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        sizeGridCards();
    return QWidget::eventFilter(watched, event);
}

// Crossing the narrow limit queues a full pass, because the toggle button and the picker's limits
// change. Staying narrow only stretches the picker to the new row width. As the page is built
// before it enters its window, this is also where a first wrong guess about the width gets
// corrected.
void MetricsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sizeGridCards();
    if (isNarrow() != m_shownNarrow)
        scheduleSync();
    else if (m_shownNarrow)
        m_picker->setMinimumWidth(std::max(0, m_topRow->width()));
}

// Shows the dialog and waits for it to close. Its result is not used: the Save button starts
// saveView(), which stores the view and finishes the dialog through the content widget.
QCoro::Task<void> MetricsPage::openSaveDialog()
{
    QPointer<QWidget> self(this);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("metrics-save-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(
        bodyLabel(text(u"Enter a name for this view:", u"Anna näkymälle nimi:"), content));
    auto *field = new kit::TavroloDenseTextField(
        {.field = {.label = text(u"View name", u"Näkymän nimi"), .autofocus = true}});
    field->setObjectName(QStringLiteral("metrics-save-name"));
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The content widget serves as the handle for closing the dialog. Held weakly, it turns null
    // when the dialog has gone, so a late click or a late save does not touch a deleted widget.
    QPointer<QWidget> dialog(content);
    auto *cancel = new kit::TavroloTextButton(text(u"Cancel", u"Peruuta"), {.onPressed = [dialog] {
                                                  if (dialog)
                                                      kit::OverlayHost::finish(dialog);
                                              }});
    cancel->setObjectName(QStringLiteral("metrics-save-cancel"));
    auto *save = new kit::TavroloButton(
        text(u"Save", u"Tallenna"), {.onPressed = [this, self, dialog, field] {
            const QString name = field->text().trimmed();
            // A blank name keeps the dialog open and stores nothing.
            if (name.isEmpty() || !self)
                return;
            runtime::fireAndForget(saveView(self, dialog, controller(), name),
                                   QStringLiteral("Metrics save view"));
        }});
    save->setObjectName(QStringLiteral("metrics-save-confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    auto shown = kit::TavroloDialog::show<bool>(
        this,
        content,
        kit::TavroloDialogOptions<bool>{.title = text(u"Save view", u"Tallenna näkymä"),
                                        .maxWidth = 440.0});
    co_await std::move(shown);
}

// Takes the view by value, because the selection can change while the question is open. The
// controller is looked up only after the answer.
QCoro::Task<void> MetricsPage::openDeleteDialog(SavedView view)
{
    QPointer<QWidget> self(this);
    // Copied because the view is moved into the deletion below, while the final message still
    // needs the name.
    const QString name = view.name;
    auto asked = kit::TavroloDialog::alert<bool>(
        this,
        text(u"Delete view", u"Poista näkymä"),
        text(u"Are you sure you want to delete the view ", u"Haluatko varmasti poistaa näkymän ")
            + name + QStringLiteral("?"),
        {{text(u"Cancel", u"Peruuta"), false, kit::TavroloDialogActionStyle::Cancel},
         {text(u"Delete", u"Poista"), true, kit::TavroloDialogActionStyle::Destructive}});
    const std::optional<bool> answer = co_await std::move(asked);
    // A dismissed dialog gives no value and Cancel gives false; both differ from true and end
    // here. The page is tested before anything reads its members again.
    if (!self || answer != true)
        co_return;
    const auto page = controller();
    if (!page)
        co_return;
    auto task = page->deleteSavedView(std::move(view));
    const bool deleted = co_await std::move(task);
    if (deleted && self)
        kit::showTavroloSuccessSnackbar(
            self, text(u"View ", u"Näkymä ") + name + text(u" deleted", u" poistettu"));
}

QCoro::Task<void> MetricsPage::updateSelectedView()
{
    QPointer<QWidget> self(this);
    const auto page = controller();
    if (!page || !page->selectedSavedView())
        co_return;
    // A copy, since the selection may change or be cleared during the wait and the message must
    // name the view that was updated.
    const SavedView view = *page->selectedSavedView();
    auto task = page->updateSavedView(view);
    const bool updated = co_await std::move(task);
    if (updated && self)
        kit::showTavroloSuccessSnackbar(
            self, text(u"View ", u"Näkymä ") + view.name + text(u" updated", u" päivitetty"));
}

// Fetches the dashboard names before it builds anything, so a failure or an empty list ends in an
// error snackbar and no dialog opens.
QCoro::Task<void> MetricsPage::openAddToDashboardDialog(QString graphId)
{
    QPointer<QWidget> self(this);
    const auto page = controller();
    if (!page)
        co_return;
    std::vector<QString> names;
    QString failure;
    try {
        auto task = page->getAvailableDashboards();
        names = co_await std::move(task);
    } catch (...) {
        failure = runtime::errorMessage();
    }
    // The page may have been closed while the names were loading. This test has to come before
    // both messages, since they use the page as their parent.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        kit::showTavroloErrorSnackbar(this, failure);
        co_return;
    }
    if (names.empty()) {
        kit::showTavroloErrorSnackbar(
            this, text(u"No dashboards available", u"Ei kojelautoja saatavilla"));
        co_return;
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("metrics-dashboard-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(bodyLabel(text(u"Select a dashboard:", u"Valitse kojelauta:"), content));
    QPointer<QWidget> dialog(content);
    // Each name becomes a button that carries its own copies of the name and the graph id. A press
    // starts the add but does not close the dialog: addGraphToDashboard() does that on success, so
    // after a failure the other buttons can still be used.
    for (const QString &name : names) {
        auto *choice = new kit::TavroloOutlinedButton(name, [this, self, dialog, name, graphId] {
            if (!self)
                return;
            runtime::fireAndForget(addGraphToDashboard(self, dialog, controller(), name, graphId),
                                   QStringLiteral("Metrics add to dashboard"));
        });
        choice->setObjectName(QStringLiteral("metrics-dashboard-choice"));
        choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(choice);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new kit::TavroloTextButton(text(u"Cancel", u"Peruuta"), {.onPressed = [dialog] {
                                                  if (dialog)
                                                      kit::OverlayHost::finish(dialog);
                                              }});
    cancel->setObjectName(QStringLiteral("metrics-dashboard-cancel"));
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    auto shown = kit::TavroloDialog::show<bool>(
        this,
        content,
        kit::TavroloDialogOptions<bool>{.title = text(u"Add to dashboard", u"Lisää kojelautaan"),
                                        .maxWidth = 440.0});
    co_await std::move(shown);
}

} // namespace tavrolo::metrics_page
