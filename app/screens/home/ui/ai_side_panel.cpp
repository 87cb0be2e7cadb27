/*
 * Assembles the assistant's side panel from a header and an embedded chat, and ties both to the
 * shared composer state. The chat comes from a factory in the service registry; without one a
 * label takes its place and the other steps skip the chat. Each change of the composer refreshes
 * the mode toggle and looks again for a pending widget to attach. Tool overrides are set up once,
 * during construction.
 */
#include "screens/home/ui/ai_side_panel.h"

#include "features/agent/agent_tool_registry.h"
#include "features/agent/widget_generation.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/home/gated_widget_creation.h"
#include "features/home/home_page_controller.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::home {

namespace {

constexpr kit::Icon newConversationIcon = kit::icons::plus;
constexpr kit::Icon collapseIcon = kit::icons::chevronDown;

// The button is created without a parent; the layout it is added to hands it to the widget that
// owns the layout.
kit::TavroloIconButton *
headerButton(const char *name, kit::Icon icon, QString tooltip, std::function<void()> press)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(press), .tooltip = std::move(tooltip), .iconSize = 16});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

/// The mode toggle's tile: the AI accent in overlay, the highest surface container in split.
class ModeToggleTile final : public QWidget
{
public:
    // Keeps only a reference to the composer, which must therefore outlive the tile.
    ModeToggleTile(AiComposerNotifier &composer, QWidget *parent)
        : QWidget(parent)
        , m_composer(composer)
    {
        setObjectName(QStringLiteral("ai_side_panel_mode_toggle"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(2, 2, 2, 2);
        m_button =
            headerButton("ai_side_panel_mode_toggle_button", kit::icons::chevronLeft, {}, [this] {
                m_composer.toggleOverlayMode();
            });
        row->addWidget(m_button);
        // The button was created with an empty tooltip; this call supplies the first one.
        sync();
    }

    // Has to run after each change of position, since the tile does not listen to the composer
    // itself. The tile and its button both get the tooltip, because a margin of 2 pixels around
    // the button belongs to the tile alone.
    void sync()
    {
        const bool overlay = m_composer.position() == AiComposerPosition::SideOverlay;
        const QString tooltip = overlay ? QStringLiteral("Switch to split mode")
                                        : QStringLiteral("Switch to overlay mode");
        setToolTip(tooltip);
        m_button->setToolTip(tooltip);
        update();
    }

    void trigger() { m_composer.toggleOverlayMode(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &tokens = kit::ThemeService::current();
        // A theme without a valid highest container colour falls back to the plain surface; in
        // overlay mode either choice is then replaced by the accent at 15 % opacity.
        QColor fill = tokens.app.scheme.surfaceContainerHighest.isValid()
                          ? tokens.app.scheme.surfaceContainerHighest
                          : tokens.app.scheme.surface;
        if (m_composer.position() == AiComposerPosition::SideOverlay) {
            fill = kit::getTavroloAiRed(tokens.brightness());
            fill.setAlphaF(0.15f);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    AiComposerNotifier &m_composer;
    kit::TavroloIconButton *m_button = nullptr;
};

} // namespace

// The order matters: the chat is created before buildChat(), setupToolOverrides() and
// setupInitialAttachments(), which all test m_chat, and the header before the signal is connected,
// because the handler uses the mode toggle. The composer is held by reference and must outlive the
// panel.
AiSidePanel::AiSidePanel(std::shared_ptr<HomePageController> controller,
                         AiComposerNotifier &composer,
                         std::function<void()> collapse,
                         runtime::ServiceRegistry &registry,
                         QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_composer(composer)
    , m_collapse(std::move(collapse))
{
    setObjectName(QStringLiteral("ai_side_panel"));
    auto *column = new QVBoxLayout(this);
    // The left margin of 1 pixel keeps the children off the border line drawn in paintEvent().
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // Both the factory and its create function may be absent; m_chat then stays null.
    if (auto factory = registry.tryFind<agent_chat::EmbeddedAgentChatFactory>();
        factory && factory->create) {
        agent_chat::EmbeddedAgentChatOptions options{.sessionKey = chatSessionKey,
                                                     .placeholder =
                                                         QStringLiteral("Ask about anything..."),
                                                     .widgetMode = QStringLiteral("dashboard")};
        // The composer stays docked at the bottom of the narrow panel.
        options.dockComposer = true;
        options.autoSendInitialMessage = true;
        m_chat = factory->create(std::move(options), this);
    }
    column->addWidget(buildChat(), 1);
    setupToolOverrides(registry);
    // A widget may have become pending before this panel existed, and the signal connected below
    // reports only later changes.
    setupInitialAttachments();
    connect(&m_composer, &AiComposerNotifier::changed, this, [this] {
        syncModeToggle();
        setupInitialAttachments();
    });
}

AiSidePanel::~AiSidePanel() = default;

QWidget *AiSidePanel::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("ai_side_panel_header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(0);
    auto *icon = new kit::TavroloIconSvg(kit::TavroloSvgVariant::AiAssistant, header);
    icon->setFixedSize(16, 16);
    row->addWidget(icon);
    row->addSpacing(8);
    auto *title = new QLabel(aiAssistantDisplayName, header);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(headerButton("ai_side_panel_new_conversation_button",
                                newConversationIcon,
                                QStringLiteral("New conversation"),
                                [this] { startNewConversation(); }));
    row->addSpacing(8);
    m_modeToggle = new ModeToggleTile(m_composer, header);
    row->addWidget(m_modeToggle);
    row->addSpacing(8);
    row->addWidget(headerButton("ai_side_panel_collapse_button",
                                collapseIcon,
                                QStringLiteral("Collapse to bottom"),
                                [this] {
                                    // The callback may be empty, and calling an empty
                                    // std::function throws.
                                    if (m_collapse)
                                        m_collapse();
                                }));
    return header;
}

// The chat and its substitute label carry the same object name, so a lookup by name finds
// whichever is in place.
QWidget *AiSidePanel::buildChat()
{
    if (m_chat) {
        m_chat->widget()->setObjectName(QStringLiteral("ai_side_panel_chat"));
        return m_chat->widget();
    }
    auto *placeholder = new QLabel(QStringLiteral("The assistant is not available"), this);
    placeholder->setObjectName(QStringLiteral("ai_side_panel_chat"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setWordWrap(true);
    return placeholder;
}

// Optional as a whole: without the registered tool there is nothing to wrap, and any exception
// ends the setup without stopping the panel's construction.
void AiSidePanel::setupToolOverrides(runtime::ServiceRegistry &registry)
{
    try {
        auto registered = agent::findAgentTool(registry, agent::createOrUpdateDashboardWidgetTool);
        if (!registered)
            return;
        GatedWidgetCreationContext context{
            this,
            registry.tryFind<dashboard::AbstractDashboardRepository>(),
            registry.tryFind<agent::GeneratedWidgetValidator>(),
            {}};
        // When no confirmation is registered, the context keeps the default one it was built with.
        if (auto confirmation = registry.tryFind<WidgetCreationConfirmation>())
            context.confirmation = *confirmation;
        m_toolOverrides =
            createAiSidePanelToolOverrides(std::move(context), std::move(*registered));
        // The overrides are kept in the member even without a chat, so hasToolOverrides() does not
        // depend on one.
        if (m_chat)
            m_chat->setToolOverrides(m_toolOverrides);
    } catch (...) {
        // The chat simply runs without the gate's override.
    }
}

// Runs on every composer change, so it must tolerate repeats. With "w1" pending, the first
// successful run records "w1" in m_lastSeededId; a further change arriving before the pending id
// is cleared then stops at the guard below.
void AiSidePanel::setupInitialAttachments()
{
    const auto &pending = m_composer.pendingWidgetAttachment();
    if (!pending || pending->isEmpty() || pending == m_lastSeededId || !m_controller)
        return;
    const auto widgets = m_controller->currentDashboardWidgets();
    const auto found =
        std::ranges::find_if(widgets, [&](const auto &widget) { return widget.id() == *pending; });
    // A widget that is not on the current dashboard stays pending and is looked up again at the
    // next composer change.
    if (found == widgets.end())
        return;
    m_lastSeededId = *pending;
    // The chat receives the whole list, and only when the call reports that the widget was
    // attached.
    if (agent_chat::attachWidgetOnce(m_attachments, *found) && m_chat)
        m_chat->setAttachments(m_attachments);
    // Waits for the next pass of the event loop, because this method can run inside the composer's
    // own changed signal and should not modify the composer while that is being delivered. With
    // the panel as context, the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] { m_composer.clearPendingWidgetAttachment(); });
}

void AiSidePanel::startNewConversation()
{
    // Forgetting the last id lets the guard in setupInitialAttachments() accept the same widget
    // again.
    m_lastSeededId.reset();
    if (m_chat)
        m_chat->startNewConversation();
}

void AiSidePanel::syncModeToggle()
{
    // The cast relies on buildHeader() having stored a ModeToggleTile in this member.
    static_cast<ModeToggleTile *>(m_modeToggle)->sync();
}

void AiSidePanel::paintEvent(QPaintEvent *)
{
    const auto &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.fillRect(rect(), tokens.app.scheme.surface);
    painter.fillRect(QRect(0, 0, 1, height()), tokens.app.scheme.outlineVariant);
    // The header is found by its object name, so renaming it there loses this line.
    // QRect::bottom() is the last row inside the rectangle: a header 40 high at y = 0 has its
    // bottom at 39, which puts the line at 40.
    if (auto *header = findChild<QWidget *>(QStringLiteral("ai_side_panel_header")))
        painter.fillRect(QRect(0, header->geometry().bottom() + 1, width(), 1),
                         tokens.app.scheme.outlineVariant);
}

} // namespace tavrolo::home
