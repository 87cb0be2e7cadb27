#pragma once

#include "features/home/abstract_home_page_controller.h"
#include "features/settings/settings_notifier.h"
#include "navigation/navigator.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/overlay/surface_outcome.h"

#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::navigation::testing {

/// A page stack of a window of the given size that only records its pages; attached as the
/// root navigator for its life.
class FakeNavigator final : public Navigator
{
public:
    explicit FakeNavigator(QSizeF size)
        : m_size(size)
    {
        RootNavigatorKey::attach(this);
    }

    // As the root navigator does, whoever awaits a recorded page learns it went away.
    ~FakeNavigator() override
    {
        for (const auto &outcome : outcomes)
            outcome->resolve();
    }

    [[nodiscard]] QSizeF mediaSize() const override { return m_size; }

    [[nodiscard]] QWidget *context() const override { return m_context.get(); }

    std::shared_ptr<kit::SurfaceOutcome> push(QWidget *page) override
    {
        pages.emplace_back(page);
        outcomes.push_back(std::make_shared<kit::SurfaceOutcome>());
        return outcomes.back();
    }

    [[nodiscard]] bool canPop() const override { return !pages.empty(); }

    bool maybePop(std::any result) override
    {
        if (pages.empty())
            return false;
        pages.pop_back();
        outcomes.back()->resolve(std::move(result));
        outcomes.pop_back();
        return true;
    }

    void loseContext() { m_context.reset(); }

    std::vector<std::unique_ptr<QWidget>> pages;
    std::vector<std::shared_ptr<kit::SurfaceOutcome>> outcomes;

private:
    QSizeF m_size;
    std::unique_ptr<QWidget> m_context = std::make_unique<QWidget>();
};

/// A home page controller whose steps wait for a gate when one is set and fail when told.
class FakeHomePageController final : public home::AbstractHomePageController
{
public:
    [[nodiscard]] bool isLoadingDashboards() const override { return loading; }

    QCoro::Task<void> refreshIntegrations() override
    {
        ++integrationRefreshes;
        if (gate)
            co_await kit::awaitOutcome(gate);
        if (failIntegrations)
            throw std::runtime_error("integrations offline");
    }

    QCoro::Task<void> reloadWidgetQueries(bool bypassCache) override
    {
        reloads.push_back(bypassCache);
        co_return;
    }

    bool loading = false;
    bool failIntegrations = false;
    std::shared_ptr<kit::SurfaceOutcome> gate;
    int integrationRefreshes = 0;
    std::vector<bool> reloads;
};

/// Registers settings whose AI features are on or off.
inline std::shared_ptr<settings::SettingsNotifier> registerSettings(bool aiFeaturesEnabled)
{
    auto notifier = std::make_shared<settings::SettingsNotifier>(
        settings::SettingsModel::fromMap({{"aiFeaturesEnabled", aiFeaturesEnabled}}), nullptr);
    runtime::ServiceRegistry::instance().put(notifier);
    return notifier;
}

} // namespace tavrolo::navigation::testing
