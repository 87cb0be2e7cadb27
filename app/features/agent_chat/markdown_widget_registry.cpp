#include "features/agent_chat/markdown_widget_registry.h"

#include "logging/log_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrolo::agent_chat {

MarkdownWidgetRegistry::MarkdownWidgetRegistry(std::shared_ptr<runtime::Clock> clock,
                                               DropControllers dropControllers)
    : m_clock(std::move(clock))
    , m_dropControllers(std::move(dropControllers))
{}

std::shared_ptr<RenderedEmbedView> MarkdownWidgetRegistry::registerWidget(
    Holder holder, const RenderedWidgetKey &key, const QString &embedId, const Build &build)
{
    if (const auto found = m_entries.find(key); found != m_entries.end()) {
        found->second.holders.insert(holder);
        return found->second.view;
    }
    QString specId = embedId + u'_' + QString::number(m_clock->now().toMSecsSinceEpoch());
    // Two embeds of one id built in the same millisecond must not share a controller.
    if (isSpecIdLive(specId))
        specId += u'_' + QString::number(m_nextSequence);
    std::shared_ptr<RenderedEmbedView> view = build(specId);
    if (!view)
        throw std::logic_error("the embed's view was not built");
    m_entries.emplace(key,
                      Entry{.embedId = embedId,
                            .specId = specId,
                            .view = view,
                            .holders = {holder},
                            .sequence = m_nextSequence++});
    return view;
}

std::shared_ptr<RenderedEmbedView> MarkdownWidgetRegistry::getWidget(const QString &embedId) const
{
    const Entry *newest = nullptr;
    for (const auto &[key, entry] : m_entries) {
        if (entry.embedId == embedId && (!newest || entry.sequence > newest->sequence))
            newest = &entry;
    }
    return newest ? newest->view : nullptr;
}

bool MarkdownWidgetRegistry::isSpecIdLive(const QString &specId) const
{
    return std::ranges::any_of(
        m_entries, [&specId](const auto &entry) { return entry.second.specId == specId; });
}

QString MarkdownWidgetRegistry::specIdAt(const RenderedWidgetKey &key) const
{
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? QString() : found->second.specId;
}

void MarkdownWidgetRegistry::release(Holder holder)
{
    std::vector<QString> dropped;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        it->second.holders.erase(holder);
        if (it->second.holders.empty()) {
            dropped.push_back(it->second.specId);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // The controllers go after the maps are settled, so a controller's close hook that
    // rebuilds a message finds the registry consistent.
    for (const QString &specId : dropped) {
        try {
            if (m_dropControllers)
                m_dropControllers(specId);
        } catch (const std::exception &failure) {
            logging::getLogger().warning(QStringLiteral("Error cleaning up controllers for widget ")
                                         + specId + QStringLiteral(": ")
                                         + QString::fromUtf8(failure.what()));
        }
    }
}

std::size_t MarkdownWidgetRegistry::configHashOf(const QString &json)
{
    return qHash(json);
}

} // namespace tavrolo::agent_chat
