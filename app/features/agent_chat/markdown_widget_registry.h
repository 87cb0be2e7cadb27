#pragma once

#include "runtime/clock.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace tavrolo::agent_chat {

/// What the chat page builds for one widget embed (its framed view and controller); the
/// registry keeps it while a message view holds it.
class RenderedEmbedView
{
public:
    virtual ~RenderedEmbedView() = default;
};

/// Where one widget embed stands: its message, its place there and its configuration.
struct RenderedWidgetKey
{
    QString messageId;
    qsizetype position = 0;
    std::size_t configHash = 0;
    bool operator==(const RenderedWidgetKey &) const = default;

    bool operator<(const RenderedWidgetKey &other) const
    {
        return std::tie(messageId, position, configHash)
               < std::tie(other.messageId, other.position, other.configHash);
    }
};

/// The widget views built from the embeds of the assistant's answers, shared by every chat.
/// A view is built once per place and configuration, so the rebuilds of a streamed message
/// reuse it and its controller; an embed that names only an id finds the newest live view of
/// that id. Message views hold entries and release them when they go; an entry goes with its
/// last holder, and its widget controller with it.
class MarkdownWidgetRegistry
{
public:
    /// The message view holding entries; compared only, never followed.
    using Holder = const void *;
    using Build = std::function<std::shared_ptr<RenderedEmbedView>(const QString &specId)>;
    using DropControllers = std::function<void(const QString &specId)>;

    MarkdownWidgetRegistry(std::shared_ptr<runtime::Clock> clock, DropControllers dropControllers);

    /// The view at key for the embed id, built (with a spec id made of the id and the time)
    /// only when none is there; held by holder until it releases it. A failed build registers
    /// nothing and its error leaves here.
    std::shared_ptr<RenderedEmbedView> registerWidget(Holder holder,
                                                      const RenderedWidgetKey &key,
                                                      const QString &embedId,
                                                      const Build &build);
    /// The newest live view registered under the embed id, or none.
    [[nodiscard]] std::shared_ptr<RenderedEmbedView> getWidget(const QString &embedId) const;
    /// The spec id of the view at key, or an empty text.
    [[nodiscard]] QString specIdAt(const RenderedWidgetKey &key) const;
    /// Lets go of everything holder holds; entries nobody holds any more are dropped.
    void release(Holder holder);

    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

    /// The hash the keys use for a configuration's JSON text.
    [[nodiscard]] static std::size_t configHashOf(const QString &json);

private:
    struct Entry
    {
        QString embedId;
        QString specId;
        std::shared_ptr<RenderedEmbedView> view;
        std::set<Holder> holders;
        std::uint64_t sequence = 0;
    };

    [[nodiscard]] bool isSpecIdLive(const QString &specId) const;

    std::shared_ptr<runtime::Clock> m_clock;
    DropControllers m_dropControllers;
    std::map<RenderedWidgetKey, Entry> m_entries;
    std::uint64_t m_nextSequence = 0;
};

} // namespace tavrolo::agent_chat
