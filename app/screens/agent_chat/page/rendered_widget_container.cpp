/*
 * Frames a drawn widget with a title row of action buttons and swaps the widget for its JSON on
 * request. The constructor nests title row and body in a column, as a card or plain; buildTitleRow
 * turns the list from actions() into buttons, whose handlers include the dashboard dialog, the
 * metrics page and the configuration view. Once the frame is shown, the window's width decides the
 * button style, and crossing the limit replaces the whole title row. Saving to a dashboard runs as
 * a detached task that reaches the frame only through a guarded pointer.
 */
#include "screens/agent_chat/page/rendered_widget_container.h"

#include "features/agent_chat/rendered_widget_texts.h"
#include "features/home/home_page_controller.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/page/open_in_explorer.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/agent_chat/ui/tool_approval_icons.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/metrics_page/add_widget_to_dashboard_content.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/fitted_scroll_area.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/window_metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <utility>

namespace tavrolo::agent_chat {

namespace {

constexpr kit::Icon addToDashboardIcon{0xE1C1}; // layout-dashboard
constexpr kit::Icon openInExplorerIcon{0xE0B9}; // external-link
// The toggle shares its glyph with the approval card's raw JSON toggle.
constexpr kit::Icon toggleConfigIcon = tool_icons::rawJson;
constexpr double mobileWidth = 850.0;

// The kit's glyphs a chat's own actions name.
kit::Icon namedIcon(const QString &name)
{
    static constexpr std::array<std::pair<const char16_t *, kit::Icon>, 8> named{{
        {u"check", kit::icons::check},
        {u"plus", kit::icons::plus},
        {u"pencil", kit::icons::pencil},
        {u"save", kit::icons::save},
        {u"trash", kit::icons::trash},
        {u"download", kit::icons::download},
        {u"tag", kit::icons::tag},
        {u"sparkles", kit::icons::sparkles},
    }};
    // The match is exact and case-sensitive; "Plus", an unknown name or an empty one falls through
    // to the circle.
    for (const auto &[key, icon] : named) {
        if (name == QStringView(key))
            return icon;
    }
    return kit::icons::circle;
}

// Layouts otherwise start with the style's margins and spacing, which would add up through the
// nested boxes. Callers set the insets they want afterwards.
QVBoxLayout *bareColumn(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// Builds the view from the inside out: text, padded inner widget, scroll area, bordered box. The
// box has no parent yet, so the caller must add it to a layout to give it an owner.
QWidget *configView(const widget_spec::Json &widgetConfig)
{
    const auto &theme = currentTheme();
    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("rendered_widget_config_text"));
    text->setTextFormat(Qt::PlainText);
    text->setText(widgetConfigJsonText(widgetConfig));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(kit::monoFont(12));
    text->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                            .arg(theme.app.scheme.onSurface.name()));
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("rendered_widget_config"));
    // The selector names the box because labels and scroll areas are QFrames too and would
    // otherwise take on the border. HexArgb keeps the outline's reduced opacity, which a plain
    // name() drops.
    box->setStyleSheet(
        QStringLiteral("QFrame#rendered_widget_config { background: %1; border: 1px solid %2;"
                       " border-radius: 8px; }")
            .arg(theme.app.scheme.surface.name(),
                 kit::withOpacityScaled(theme.app.scheme.outline, 0.2).name(QColor::HexArgb)));
    auto *inner = new QWidget;
    inner->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *innerColumn = bareColumn(inner);
    innerColumn->setContentsMargins(12, 12, 12, 12);
    innerColumn->addWidget(text);
    auto *scroll = new kit::FittedScrollArea(inner);
    scroll->setFrameShape(QFrame::NoFrame);
    // Two pixels less than the box, for the one-pixel margins above and below that keep the scroll
    // area off the border.
    scroll->setMaximumHeight(widgetConfigViewMaxHeight - 2);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *column = bareColumn(box);
    column->setContentsMargins(1, 1, 1, 1);
    column->addWidget(scroll);
    box->setMaximumHeight(widgetConfigViewMaxHeight);
    return box;
}

} // namespace

RenderedWidgetContainer::RenderedWidgetContainer(AgentRenderedWidget renderedWidget,
                                                 QWidget *body,
                                                 RenderedWidgetActionsConfig actionsConfig,
                                                 RenderedWidgetContainerOptions options,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_widget(std::move(renderedWidget))
    , m_actionsConfig(std::move(actionsConfig))
    , m_options(options)
    , m_body(body)
{
    setObjectName(QStringLiteral("rendered_widget_") + m_widget.widgetId);
    auto *frame = new QWidget;
    auto *column = bareColumn(frame);
    m_frameColumn = column;
    // No window width is known yet, so the first row gets bordered buttons; showEvent corrects it.
    m_titleRow = buildTitleRow();
    column->addWidget(m_titleRow);
    if (m_options.showAsCard)
        column->addWidget(
            kit::makeFilledDivider(kit::withOpacityScaled(currentTheme().app.scheme.outline, 0.2)));
    column->addSpacing(8);
    auto *bodyBox = new QWidget;
    auto *bodyColumn = bareColumn(bodyBox);
    if (m_options.showAsCard)
        bodyColumn->setContentsMargins(8, 8, 8, 8);
    // The body may be null; the column then stays empty until the configuration is toggled on.
    if (m_body)
        bodyColumn->addWidget(m_body);
    // The configuration's text is laid out only when first asked for: a long conversation
    // draws many widgets and shows few configurations.
    m_bodyColumn = bodyColumn;
    column->addWidget(bodyBox);

    auto *outer = bareColumn(this);
    if (m_options.showAsCard) {
        outer->addWidget(new display_blocks::TavroloAdaptiveCard(
            frame, {.padding = m_options.cardPadding, .margin = 0}));
    } else {
        outer->setContentsMargins(0, 8, 0, 8);
        outer->addWidget(frame);
    }
}

// Describes the frame's own three actions and lets the actions configuration combine them with the
// chat's. Their icons stay empty because buildTitleRow picks those glyphs by id. The handlers
// ignore the widget passed to them and work on the frame's own.
std::vector<RenderedWidgetAction> RenderedWidgetContainer::actions()
{
    const RenderedWidgetAction add{
        .id = QString::fromUtf16(addToDashboardActionId),
        .icon = {},
        .label = QStringLiteral("Add to dashboard"),
        .action = [this](const AgentRenderedWidget &) { showAddToDashboardDialog(); }};
    const RenderedWidgetAction open{
        .id = QString::fromUtf16(openInExplorerActionId),
        .icon = {},
        .label = QStringLiteral("Open in Explorer"),
        .action = [this](const AgentRenderedWidget &) { openInExplorer(); },
        .isVisible =
            [](const AgentRenderedWidget &widget) { return isGraphWidget(widget.widgetConfig); }};
    const RenderedWidgetAction toggle{
        .id = QString::fromUtf16(toggleConfigActionId),
        .icon = {},
        .label = QStringLiteral("Toggle widget configuration"),
        .action = [this](const AgentRenderedWidget &) { toggleWidgetConfig(); }};
    return m_actionsConfig.getAllActions(m_widget, add, open, toggle);
}

// Creates a new row without installing it, so the constructor and followWindowWidth can each place
// it. It refills m_actionIds in step with the buttons, which keeps actionIds() in row order after
// a rebuild.
QWidget *RenderedWidgetContainer::buildTitleRow()
{
    m_actionIds.clear();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    const int inset = m_options.showAsCard ? 8 : 0;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
    auto *name = new PlainTextLine(
        widgetDisplayName(m_widget),
        [](const kit::ThemeTokens &theme) { return theme.app.text.bodySmall.withWeight(500); },
        [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; });
    name->setObjectName(QStringLiteral("rendered_widget_title"));
    layout->addWidget(name, 1);
    layout->addSpacing(8);
    const bool borderless = m_borderlessButtons;
    for (const RenderedWidgetAction &action : actions()) {
        // The frame's own ids settle their glyph first; an action's icon name counts only for
        // other ids. A chat action with icon "tag" gets the tag glyph.
        kit::Icon icon = toggleConfigIcon;
        if (action.id == addToDashboardActionId)
            icon = addToDashboardIcon;
        else if (action.id == openInExplorerActionId)
            icon = openInExplorerIcon;
        else if (action.id != toggleConfigActionId)
            icon = namedIcon(action.icon);
        // The handler is copied since the list from actions() ends with the loop, while the button
        // lives on. An empty handler makes the press do nothing.
        auto onPressed = [this, handler = action.action] {
            if (handler)
                handler(m_widget);
        };
        auto *button = new kit::TavroloIconButton(
            icon,
            borderless ? kit::IconButtonFrame::Borderless : kit::IconButtonFrame::Bordered,
            {.onPressed = std::move(onPressed), .tooltip = action.label});
        button->setObjectName(QStringLiteral("rendered_widget_action_") + action.id);
        layout->addWidget(button);
        layout->addSpacing(4);
        m_actionIds.push_back(action.id);
    }
    return row;
}

void RenderedWidgetContainer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a shown frame has the window whose width decides the buttons' look.
    if (!m_metrics) {
        // Found and connected once, as later shows see m_metrics set. If there were no metrics,
        // the next show tries again.
        m_metrics = kit::WindowMetrics::of(this);
        if (m_metrics)
            connect(m_metrics, &kit::WindowMetrics::formFactorChanged, this, [this] {
                followWindowWidth();
            });
    }
    followWindowWidth();
}

void RenderedWidgetContainer::followWindowWidth()
{
    // The limit is exclusive: 849 is borderless, 850 bordered. Without metrics the border stays.
    const bool borderless = m_metrics && m_metrics->width() < mobileWidth;
    // Going from 900 to 800 rebuilds the row once; from 800 to 700 the flag already matches and
    // nothing is rebuilt.
    if (borderless == m_borderlessButtons || !m_titleRow)
        return;
    // Order matters: buildTitleRow reads the new flag, and m_titleRow must still name the old row
    // when the layout swaps it.
    m_borderlessButtons = borderless;
    QWidget *row = buildTitleRow();
    kit::replaceLayoutWidget(m_frameColumn, m_titleRow, row);
    m_titleRow = row;
}

std::vector<QString> RenderedWidgetContainer::actionIds() const
{
    return m_actionIds;
}

void RenderedWidgetContainer::toggleWidgetConfig()
{
    m_showingConfig = !m_showingConfig;
    // Built on the first request and kept; later toggles only change which of the two views in the
    // column is visible.
    if (m_showingConfig && !m_configView) {
        m_configView = configView(m_widget.widgetConfig);
        m_bodyColumn->addWidget(m_configView);
    }
    if (m_body)
        m_body->setVisible(!m_showingConfig);
    if (m_configView)
        m_configView->setVisible(m_showingConfig);
}

void RenderedWidgetContainer::openInExplorer()
{
    const auto opened =
        openWidgetInExplorer(m_widget.widgetConfig, runtime::ServiceRegistry::instance());
    if (!opened) {
        logging::getLogger().error(QStringLiteral("Error opening widget in explorer"),
                                   opened.error());
        kit::showTavroloErrorSnackbar(
            this, QStringLiteral("Failed to open widget in Explorer: ") + opened.error());
        return;
    }
    logging::getLogger().info(QStringLiteral("Opened graph widget in Metrics Explorer"));
    kit::showTavroloSuccessSnackbar(this, QStringLiteral("Graph opened in Metrics Explorer"));
}

void RenderedWidgetContainer::showAddToDashboardDialog()
{
    const auto home = runtime::ServiceRegistry::instance().tryFind<home::HomePageController>();
    if (!home) {
        logging::getLogger().error(
            QStringLiteral("Error showing add to dashboard dialog: no home page"));
        kit::showTavroloErrorSnackbar(this,
                                      QStringLiteral("Error: the home page is not available"));
        return;
    }
    // One value feeds both the content and the dialog options, so the two agree on the
    // presentation.
    const bool native = kit::TavroloDialog::useNativePresentation(this);
    // The save may run after the frame or the home page is gone, so the callback keeps neither
    // alive.
    QPointer<RenderedWidgetContainer> self(this);
    std::weak_ptr<home::HomePageController> weakHome = home;
    auto onSave = [self, weakHome](const widget_spec::Json &widget, const QString &dashboard) {
        // The coroutine gets its state as parameters, which are copied into its own frame.
        // Captures would live in the lambda object, which is gone once this statement ends, while
        // the task may still be suspended.
        runtime::fireAndForget(
            [](QPointer<RenderedWidgetContainer> container,
               std::weak_ptr<home::HomePageController> owner,
               widget_spec::Json payload,
               QString name) -> QCoro::Task<void> {
                // The locked pointer keeps the controller alive across the await. If it is already
                // gone, the task ends here.
                const auto controller = owner.lock();
                if (!controller)
                    co_return;
                const auto added = co_await controller->addWidgetToDashboardFromJson(
                    std::move(payload), std::move(name));
                if (added) {
                    // Checked after the await, during which the frame may be destroyed. The widget
                    // is added either way; only the message is dropped.
                    if (container)
                        kit::showTavroloSuccessSnackbar(
                            container, QStringLiteral("Widget added to dashboard successfully"));
                    co_return;
                }
                const QString reason = added.error().message;
                // Logged even when no frame is left to show the failure.
                logging::getLogger().error(QStringLiteral("Error adding widget to dashboard: ")
                                           + reason);
                if (container)
                    kit::showTavroloErrorSnackbar(
                        container, QStringLiteral("Error adding widget to dashboard: ") + reason);
            }(self, weakHome, widget, dashboard),
            QStringLiteral("add a chat widget to a dashboard"));
    };
    auto *content = new metrics_page::AddWidgetToDashboardContent(
        m_widget.widgetConfig, std::move(onSave), home->dashboardNames.value(), native);
    kit::TavroloDialogOptions<bool> dialogOptions{.title = QStringLiteral("Add to dashboard")};
    if (native) {
        dialogOptions.maxWidth = 500;
        dialogOptions.useBottomSheet = true;
    }
    // Nothing waits for the dialog, and its bool result is unused because saving goes through
    // onSave.
    runtime::fireAndForget(kit::TavroloDialog::show<bool>(this, content, std::move(dialogOptions)),
                           QStringLiteral("the add to dashboard dialog"));
}

} // namespace tavrolo::agent_chat
