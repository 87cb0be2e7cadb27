#include "features/home/abstract_home_page_controller.h"

#include "features/home/home_page_controller.h"

namespace tavrolo::home {

AbstractHomePageController::~AbstractHomePageController() = default;

namespace {

// Holds the controller without being it, so that the registry runs the controller's start and
// close hooks only under its own registration.
class HomePageRefresh final : public AbstractHomePageController
{
public:
    explicit HomePageRefresh(std::shared_ptr<HomePageController> home)
        : m_home(std::move(home))
    {}

    [[nodiscard]] bool isLoadingDashboards() const override { return m_home->isLoading.value(); }

    QCoro::Task<void> refreshIntegrations() override
    {
        const auto home = m_home;
        co_await home->refreshIntegrations();
    }

    QCoro::Task<void> reloadWidgetQueries(bool bypassCache) override
    {
        const auto home = m_home;
        co_await home->reloadWidgetQueries(bypassCache);
    }

private:
    std::shared_ptr<HomePageController> m_home;
};

} // namespace

std::shared_ptr<AbstractHomePageController>
makeHomePageRefresh(std::shared_ptr<HomePageController> home)
{
    return std::make_shared<HomePageRefresh>(std::move(home));
}

} // namespace tavrolo::home
