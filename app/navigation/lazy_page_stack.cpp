#include "navigation/lazy_page_stack.h"

#include <QVBoxLayout>

namespace tavrolo::navigation {

LazyPageStack::LazyPageStack(QWidget *parent, std::shared_ptr<runtime::TurnQueue> turns)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("lazyPageStack"));
    if (turns) {
        m_buildLater = std::make_unique<runtime::QueuedCall>(turns, [this] { buildCurrent(); });
        m_showBuilt =
            std::make_unique<runtime::QueuedCall>(std::move(turns), [this] { showCurrent(); });
    }
}

void LazyPageStack::setPages(std::vector<LazyPageFactory> factories)
{
    m_factories = std::move(factories);
    const auto count = m_factories.size();
    while (m_slots.size() > count) {
        QWidget *slot = m_slots.back();
        removeWidget(slot);
        delete slot;
        m_slots.pop_back();
        m_pages.pop_back();
    }
    while (m_slots.size() < count) {
        // An empty slot stands for a page not yet shown.
        auto *slot = new QWidget(this);
        auto *layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
        addWidget(slot);
        m_slots.push_back(slot);
        m_pages.push_back(nullptr);
    }
    setIndex(std::min(m_index, std::max(0, static_cast<int>(count) - 1)));
}

void LazyPageStack::setIndex(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    m_index = index;
    if (!isBuilt(index) && m_buildLater) {
        m_buildLater->start();
        return;
    }
    activate(index);
    showCurrent();
}

void LazyPageStack::buildCurrent()
{
    if (m_index < 0 || m_index >= pageCount())
        return;
    if (isBuilt(m_index)) {
        showCurrent();
        return;
    }
    activate(m_index);
    m_showBuilt->start();
}

void LazyPageStack::showCurrent()
{
    if (m_index < 0 || m_index >= pageCount())
        return;
    QWidget *slot = m_slots[static_cast<std::size_t>(m_index)];
    // A page left holds the window to no least size of its own (the metrics page with its chat
    // open would keep it from narrowing): only the current page's sizes count.
    for (QWidget *each : m_slots) {
        const auto policy = each == slot ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        each->setSizePolicy(policy, policy);
    }
    // The stack lays out only its current page; one shown again takes the present size.
    if (currentWidget() != slot)
        setCurrentWidget(slot);
    if (QWidget *page = m_pages[static_cast<std::size_t>(m_index)]; page && page->isHidden())
        page->show();
}

bool LazyPageStack::isBuilt(int index) const
{
    return page(index) != nullptr;
}

QWidget *LazyPageStack::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

void LazyPageStack::activate(int index)
{
    const auto at = static_cast<std::size_t>(index);
    if (m_pages[at] || !m_factories[at])
        return;
    QWidget *page = m_factories[at]();
    if (!page)
        return;
    m_pages[at] = page;
    // Built for a later turn's show: the slot in view (the first page's, at the start) would
    // otherwise show it with its next pass.
    if (m_showBuilt)
        page->hide();
    m_slots[at]->layout()->addWidget(page);
}

} // namespace tavrolo::navigation
