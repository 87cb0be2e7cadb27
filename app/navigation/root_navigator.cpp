/*
 * Keeps a QStackedLayout and a list of pushed pages in step, so that the page shown is the last
 * one pushed or, with none, the root page. push() hands out an outcome that maybePop() resolves
 * with its result, or the destructor without one. The root page never enters the list, so it
 * cannot be popped.
 */
#include "navigation/root_navigator.h"

#include <QStackedLayout>

namespace tavrolo::navigation {

RootNavigator::RootNavigator(QWidget *rootPage, bool isRoot, QWidget *parent)
    : RootNavigator([rootPage](QWidget *) { return rootPage; }, isRoot, parent)
{}

RootNavigator::RootNavigator(const std::function<QWidget *(QWidget *parent)> &buildRootPage,
                             bool isRoot,
                             QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("rootNavigator"));
    m_rootPage = buildRootPage(this);
    m_stack->addWidget(m_rootPage);
    if (isRoot)
        RootNavigatorKey::attach(this);
}

RootNavigator::~RootNavigator()
{
    RootNavigatorKey::detach(this);
    // Whoever awaits a pushed page learns it went away; they resume on a later turn.
    for (const PushedPage &pushed : m_pushed)
        pushed.outcome->resolve();
}

QSizeF RootNavigator::mediaSize() const
{
    return window()->size();
}

QWidget *RootNavigator::context() const
{
    return topPage();
}

std::shared_ptr<kit::SurfaceOutcome> RootNavigator::push(QWidget *page)
{
    auto outcome = std::make_shared<kit::SurfaceOutcome>();
    m_pushed.push_back({page, outcome});
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    return outcome;
}

bool RootNavigator::canPop() const
{
    return !m_pushed.empty();
}

bool RootNavigator::maybePop(std::any result)
{
    if (m_pushed.empty())
        return false;
    // Copied and taken off the list before the layout is switched: topPage() reads that list and
    // must already give the page beneath.
    const PushedPage top = m_pushed.back();
    m_pushed.pop_back();
    m_stack->removeWidget(top.page);
    m_stack->setCurrentWidget(topPage());
    // Popping usually runs inside the page's own back button.
    top.page->hide();
    top.page->deleteLater();
    // Resolved last, when depth(), canPop() and the shown page already describe the stack without
    // this page.
    top.outcome->resolve(std::move(result));
    return true;
}

int RootNavigator::depth() const
{
    // Counts the root page: two pushed pages give 3.
    return 1 + static_cast<int>(m_pushed.size());
}

QWidget *RootNavigator::topPage() const
{
    return m_pushed.empty() ? m_rootPage : m_pushed.back().page;
}

} // namespace tavrolo::navigation
