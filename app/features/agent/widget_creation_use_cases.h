#pragma once

#include "features/agent/single_shot_widget_agent.h"
#include "features/agent/widget_generation.h"
#include "runtime/runtime_fwd.h"

#include <functional>
#include <memory>

namespace tavrolo::agent {

class LocalAgentProviderHolder;
class WidgetCopyApiService;
class WidgetGenerateApiService;

/// A new widget from the cloud widget service.
class CloudGenerateWidgetUseCase final : public GenerateWidgetUseCase
{
public:
    explicit CloudGenerateWidgetUseCase(std::shared_ptr<WidgetGenerateApiService> service);
    QCoro::Task<WidgetCreationResult> call(GenerateWidgetParams params) override;

private:
    std::shared_ptr<WidgetGenerateApiService> m_service;
};

/// A changed copy of a widget from the cloud widget service.
class CloudCopyWidgetWithAdditionsUseCase final : public CopyWidgetWithAdditionsUseCase
{
public:
    explicit CloudCopyWidgetWithAdditionsUseCase(std::shared_ptr<WidgetCopyApiService> service);
    QCoro::Task<WidgetCreationResult> call(CopyWidgetParams params) override;

private:
    std::shared_ptr<WidgetCopyApiService> m_service;
};

/// What the on-device widget use cases build each request from: a new agent over the provider
/// configured now, and the context size of the current settings.
struct LocalWidgetAgentParts
{
    std::shared_ptr<LocalAgentProviderHolder> holder;
    /// The agent of one request, with the integrations of the stored data when they were read.
    std::function<SingleShotWidgetAgent(std::shared_ptr<agent_core::LLMProvider>,
                                        std::optional<QStringList> activeIntegrations)>
        agentFactory;
    std::function<int()> contextSize;
    /// The integrations the stored data comes from, read before each request; none not given.
    std::function<QCoro::Task<QStringList>()> storedIntegrations{};
};

/// A new widget from the language-model provider of the AI settings.
class LocalGenerateWidgetUseCase final : public GenerateWidgetUseCase
{
public:
    explicit LocalGenerateWidgetUseCase(LocalWidgetAgentParts parts);
    QCoro::Task<WidgetCreationResult> call(GenerateWidgetParams params) override;

private:
    LocalWidgetAgentParts m_parts;
};

/// A changed copy of a widget from the language-model provider of the AI settings.
class LocalCopyWidgetUseCase final : public CopyWidgetWithAdditionsUseCase
{
public:
    explicit LocalCopyWidgetUseCase(LocalWidgetAgentParts parts);
    QCoro::Task<WidgetCreationResult> call(CopyWidgetParams params) override;

private:
    LocalWidgetAgentParts m_parts;
};

/// The configured provider when the AI settings are enabled with a kind this build can run;
/// otherwise the cloud service.
[[nodiscard]] bool useLocalAgent(runtime::ServiceRegistry &registry);
[[nodiscard]] std::shared_ptr<GenerateWidgetUseCase>
resolveGenerateWidgetUseCase(runtime::ServiceRegistry &registry);
[[nodiscard]] std::shared_ptr<CopyWidgetWithAdditionsUseCase>
resolveCopyWidgetWithAdditionsUseCase(runtime::ServiceRegistry &registry);

/// Registered under the interface the chats look up: picks the local or cloud use case at each
/// call.
class ResolvingGenerateWidgetUseCase final : public GenerateWidgetUseCase
{
public:
    explicit ResolvingGenerateWidgetUseCase(runtime::ServiceRegistry &registry);
    QCoro::Task<WidgetCreationResult> call(GenerateWidgetParams params) override;

private:
    runtime::ServiceRegistry &m_registry;
};

class ResolvingCopyWidgetWithAdditionsUseCase final : public CopyWidgetWithAdditionsUseCase
{
public:
    explicit ResolvingCopyWidgetWithAdditionsUseCase(runtime::ServiceRegistry &registry);
    QCoro::Task<WidgetCreationResult> call(CopyWidgetParams params) override;

private:
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::agent
