#pragma once

#include "agent_core/llm_provider.h"

#include <QObject>

#include <memory>

namespace tavrolo::agent {

/// The language-model provider the assistant runs on now, for the features that make their own
/// requests (the local widget generation); empty while there is none. The transport wiring is
/// its only writer and disposes the providers; the holder does not own them.
class LocalAgentProviderHolder final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] std::shared_ptr<agent_core::LLMProvider> provider() const { return m_provider; }

    /// Tells the listeners when the provider is another one.
    void setProvider(std::shared_ptr<agent_core::LLMProvider> provider);

signals:
    void changed();

private:
    std::shared_ptr<agent_core::LLMProvider> m_provider;
};

} // namespace tavrolo::agent
