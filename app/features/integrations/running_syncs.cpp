/*
 * Tracks the provider syncs that run now by their cancel tokens: begin() lists a token and hands
 * it out in a Run, whose destructor removes it through end(). cancelAllAndWait() cancels the
 * listed tokens and sleeps on runEnded until the list is empty.
 */
#include "features/integrations/running_syncs.h"

#include "http/http_cancel_token.h"

#include <qcoro/qcorosignal.h>

#include <algorithm>

namespace tavrolo::integrations {

RunningSyncs::Run::Run(std::weak_ptr<RunningSyncs> owner,
                       std::shared_ptr<http::HttpCancelToken> token)
    : m_owner(std::move(owner))
    , m_token(std::move(token))
{}

RunningSyncs::Run::~Run()
{
    if (const auto owner = m_owner.lock())
        owner->end(m_token);
}

std::shared_ptr<RunningSyncs> RunningSyncs::create()
{
    std::shared_ptr<RunningSyncs> syncs(new RunningSyncs());
    syncs->m_self = syncs;
    return syncs;
}

std::unique_ptr<RunningSyncs::Run> RunningSyncs::begin()
{
    auto token = std::make_shared<http::HttpCancelToken>();
    if (m_stopping)
        token->cancel();
    // Listed even while stopping, so cancelAllAndWait() waits for this run too.
    m_tokens.push_back(token);
    return std::make_unique<Run>(m_self, std::move(token));
}

void RunningSyncs::end(const std::shared_ptr<http::HttpCancelToken> &token)
{
    std::erase(m_tokens, token);
    emit runEnded();
}

QCoro::Task<void> RunningSyncs::cancelAllAndWait()
{
    // The registry holds this object until the restart that awaits here has finished.
    const std::shared_ptr<RunningSyncs> self = m_self.lock();
    self->m_stopping = true;
    // Loops over a copy: a cancel that ends a run at once erases from m_tokens.
    for (const auto &token : std::vector(self->m_tokens))
        token->cancel();
    while (!self->m_tokens.empty())
        co_await qCoro(self.get(), &RunningSyncs::runEnded);
    self->m_stopping = false;
}

} // namespace tavrolo::integrations
