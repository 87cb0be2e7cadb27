/*
 * Shows an AI analysis as a bordered panel: a title row with a close button, a line, and an
 * embedded chat that sends the analysis prompt by itself. The panel's options are translated into
 * chat options, including a decorator that adds the skill instruction to the agent's copy of the
 * prompt. The chat area has a fixed height, worked out from the height of the window around it: it
 * starts from an assumed value, is corrected when the panel is shown, and then follows the
 * window's resizes through an event filter.
 */
#include "screens/agent_chat/page/ai_analysis_panel.h"

#include "l10n/l10n.h"
#include "screens/agent_chat/page/agent_chat_hosts.h"
#include "screens/agent_chat/page/chat_page_rules.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::agent_chat {

namespace {

using L10n = l10n::L10n;

constexpr int leastChatHeight = 320;
constexpr int mostChatHeight = 560;

EmbeddedAgentChatOptions chatOptionsOf(const agent::AnalysisPanelOptions &panel)
{
    // Both keys come from chatKey, so panels with the same chatKey ask for the same session and
    // view.
    EmbeddedAgentChatOptions options;
    options.sessionKey = panel.chatKey;
    options.viewKey = QStringLiteral("ai_analysis_chat_") + panel.chatKey;
    options.keepSession = true;
    options.initialMessage = panel.prompt;
    options.autoSendInitialMessage = true;
    options.startNewConversation = false;
    options.showAppBar = false;
    options.placeholder = panel.inputHint;
    options.showSuggestionChips = false;
    options.dockComposer = false;
    options.widgetMode = QStringLiteral("embed");
    // The attachments keep a fixed order: sessions first, then nights of sleep, then days of
    // activity.
    for (const auto &session : panel.attachments)
        options.initialAttachments.emplace_back(session);
    for (const auto &night : panel.sleepAttachments)
        options.initialAttachments.emplace_back(night);
    for (const auto &day : panel.dailyActivityAttachments)
        options.initialAttachments.emplace_back(day);
    // The prompt and the skill name are captured by copy because the decorator outlives this call
    // and the reference it was given. The prompt is the same string as initialMessage, which is
    // how the automatic first message is recognized.
    options.messageDecorator = [prompt = panel.prompt,
                                skill = panel.skillName](const QString &text) {
        return analysisAgentText(text, prompt, skill);
    };
    return options;
}

} // namespace

// Takes 60 percent of the height, kept within 320 to 560: a height of 800 gives 480, 500 would
// give 300 and is raised to 320, and 1000 would give 600 and is cut to 560.
int analysisChatHeight(int screenHeight)
{
    return std::clamp(static_cast<int>(screenHeight * 0.6), leastChatHeight, mostChatHeight);
}

// Only text exactly equal to the prompt gets the instruction, as a new paragraph after it. A
// follow-up question passes through unchanged, and so does the prompt with even one extra space.
QString analysisAgentText(const QString &text, const QString &prompt, const QString &skillName)
{
    if (text != prompt)
        return text;
    return prompt + QStringLiteral("\n\nLoad the `") + skillName
           + QStringLiteral(
               "` skill with get_skill and follow its instructions for this analysis.");
}

AiAnalysisPanel::AiAnalysisPanel(agent::AnalysisPanelOptions options,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent)
    : QFrame(parent)
    , m_options(std::move(options))
{
    // The name is also the selector of the style sheet below, so it has to be set first, and a
    // panelKey must be usable as a style sheet id. The selector keeps the border off the child
    // widgets.
    setObjectName(m_options.panelKey.isEmpty() ? QStringLiteral("ai_analysis_panel")
                                               : m_options.panelKey);
    setAttribute(Qt::WA_StyledBackground);
    const auto &tokens = kit::ThemeService::current();
    setStyleSheet(
        QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
            .arg(objectName(), tokens.app.scheme.surface.name(), tokens.kit.colors.border.name()));
    auto *column = new QVBoxLayout(this);
    // One pixel on each side leaves the border visible around the contents.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;")
                            .arg(kit::ThemeService::current().kit.colors.border.name()));
    column->addWidget(line);
    m_chatArea = makeChatView(chatOptionsOf(m_options), registry, this);
    // An empty widget stands in when no chat view is made, so m_chatArea is never null for the
    // height updates.
    if (!m_chatArea)
        m_chatArea = new QWidget(this);
    // Until it is shown the panel stands in no window of its own: the window's height is read
    // once it shows.
    m_chatArea->setFixedHeight(analysisChatHeight(800));
    column->addWidget(m_chatArea);
}

void AiAnalysisPanel::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    followWindowHeight();
}

bool AiAnalysisPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still goes on to the window, which handles its own resize as
    // usual.
    if (watched == m_window && event->type() == QEvent::Resize)
        followWindowHeight();
    return QFrame::eventFilter(watched, event);
}

void AiAnalysisPanel::followWindowHeight()
{
    // A panel without a parent window is its own window. It then installs no filter and keeps the
    // starting height, since sizing the chat from the panel's own height would feed back into that
    // height.
    QWidget *shownIn = window();
    if (shownIn != m_window) {
        // The panel may be shown in another window than before; the filter moves along, so that
        // resizes of the former one no longer reach it.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = shownIn;
        if (shownIn != this)
            shownIn->installEventFilter(this);
    }
    if (shownIn != this)
        m_chatArea->setFixedHeight(analysisChatHeight(shownIn->height()));
}

QWidget *AiAnalysisPanel::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(0);
    row->addWidget(
        new kit::IconGlyph(kit::icons::sparkles, aiAccentColor(isDarkThemeShown()), 16, header));
    row->addSpacing(8);
    auto *title = new QLabel(L10n::pick(u"AI analysis", u"AI-analyysi"), header);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title);
    row->addStretch(1);
    // The button only runs onClose; taking the panel away is left to whoever supplied that
    // callback.
    auto *close = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = m_options.onClose, .tooltip = L10n::pick(u"Close", u"Sulje"), .iconSize = 16},
        header);
    close->setObjectName(m_options.closeButtonKey.isEmpty()
                             ? QStringLiteral("ai_analysis_close_button")
                             : m_options.closeButtonKey);
    row->addWidget(close);
    return header;
}

agent::AiAnalysisPanelFactory aiAnalysisPanelFactory(runtime::ServiceRegistry &registry)
{
    // The registry is captured by reference, so it must outlive the factory and every copy of it.
    // The options are moved on into the panel, and the parent given by the caller owns the result.
    return {[&registry](agent::AnalysisPanelOptions options, QWidget *parent) -> QWidget * {
        return new AiAnalysisPanel(std::move(options), registry, parent);
    }};
}

} // namespace tavrolo::agent_chat
