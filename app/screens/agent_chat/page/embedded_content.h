#pragma once

#include "features/agent_chat/chat_content_blocks.h"
#include "features/agent_chat/markdown_widget_registry.h"
#include "features/agent_chat/rendered_widget_actions.h"
#include "screens/agent_chat/page/entity_embed_card.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavrolo::agent_chat {

class RenderedWidgetContainer;

/// Who wrote a widget's definition: the model, in its text, or the application, as a block of
/// the message.
enum class WidgetOrigin { modelText, contentBlock };

/// The views one message view made of the embeds in its texts, kept across its rebuilds: the
/// widget views it holds in the registry (released when it goes) and its record cards, keyed
/// by kind, reference and integration so that a rebuild keeps their loaded records.
class MessageEmbeds final
{
public:
    struct Setup
    {
        /// None: widget embeds with JSON show as not found (nothing to keep them in).
        std::shared_ptr<MarkdownWidgetRegistry> registry;
        MarkdownWidgetRegistry::Holder holder = nullptr;
        QString messageId;
        RenderedWidgetActionsConfig actionsConfig;
        /// Puts a question's prompt into the composer.
        std::function<void(const QString &prompt)> onQuestion;
        EntityEmbedLoader loader;
    };

    explicit MessageEmbeds(Setup setup);
    ~MessageEmbeds();
    MessageEmbeds(const MessageEmbeds &) = delete;
    MessageEmbeds &operator=(const MessageEmbeds &) = delete;

    void setActionsConfig(RenderedWidgetActionsConfig config);

    [[nodiscard]] const RenderedWidgetActionsConfig &actionsConfig() const
    {
        return m_setup.actionsConfig;
    }

    /// Call before the views built last time go: takes the kept views out of them.
    void beginBuild();
    /// Drops the kept views the build just done did not use.
    void endBuild();

    /// A text with embeds as a column of Markdown blocks and embed views; `block` tells the
    /// texts of one message apart.
    [[nodiscard]] QWidget *buildContentWithEmbeddedContent(const QString &text, int block = 0);
    /// A message's structured blocks, 12 px apart; blocks that show nothing are left out.
    [[nodiscard]] QWidget *
    buildAssistantContentBlocks(const std::vector<AssistantContentBlock> &blocks, bool streaming);

    /// Lets go of every widget view held; their controllers go with the last holder.
    void release();

private:
    [[nodiscard]] QWidget *widgetView(const QString &widgetId,
                                      const widget_spec::Json &config,
                                      qsizetype position,
                                      WidgetOrigin origin);
    [[nodiscard]] QWidget *widgetById(const QString &widgetId);
    /// A new view of the newest live widget registered under the id, or null.
    [[nodiscard]] QWidget *registeredView(const QString &widgetId) const;
    [[nodiscard]] QWidget *questionView(const QString &promptId,
                                        const QuestionPromptWidgetModel &model);
    [[nodiscard]] QWidget *entityView(const AgentEntityEmbedMatch &match);

    Setup m_setup;
    std::vector<std::shared_ptr<RenderedEmbedView>> m_placed;
    std::map<QString, QPointer<AgentEntityEmbedCard>> m_cards;
    std::map<QString, QPointer<AgentEntityEmbedCard>> m_usedCards;
};

/// The registry's entry for one widget embed: the definition as drawn in the chat and its
/// framed view, made again for id-only embeds elsewhere.
class ChatRenderedWidget final : public RenderedEmbedView
{
public:
    ChatRenderedWidget(AgentRenderedWidget widget,
                       widget_spec::TavroloWidgetSpecV2 spec,
                       RenderedWidgetActionsConfig actionsConfig);
    ~ChatRenderedWidget() override;

    /// The view kept for the embed's place in the holder's message view. One message shown by
    /// two views (two chats of one session) gets a view of its own in the second.
    [[nodiscard]] RenderedWidgetContainer *viewFor(MarkdownWidgetRegistry::Holder holder);
    /// Takes the kept view out of the holder's old body, when that holder has it.
    void detachFrom(MarkdownWidgetRegistry::Holder holder);
    /// A new view of the same widget and controller, for another place.
    [[nodiscard]] RenderedWidgetContainer *
    makeView(const RenderedWidgetActionsConfig &config) const;

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

private:
    AgentRenderedWidget m_widget;
    widget_spec::TavroloWidgetSpecV2 m_spec;
    RenderedWidgetActionsConfig m_actionsConfig;
    QPointer<RenderedWidgetContainer> m_view;
    MarkdownWidgetRegistry::Holder m_viewHolder = nullptr;
};

} // namespace tavrolo::agent_chat
