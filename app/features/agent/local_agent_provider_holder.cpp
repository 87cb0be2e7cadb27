/*
 * Swaps the shared provider before it signals, so listeners already read the new one.
 */
#include "features/agent/local_agent_provider_holder.h"

namespace tavrolo::agent {

void LocalAgentProviderHolder::setProvider(std::shared_ptr<agent_core::LLMProvider> provider)
{
    if (provider == m_provider)
        return;
    m_provider = std::move(provider);
    emit changed();
}

} // namespace tavrolo::agent
