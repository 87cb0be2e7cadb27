/*
 * Leases the details controller of one session several times over and looks it up in the registry
 * by the session's id, its tag there, to check that the leases share one controller and that the
 * entry goes with the last lease unless another controller has replaced it.
 */
#include "screens/training/details_view/session_details_controller_lease.h"

#include "details_view_fakes.h"
#include "settings_store_test.h"
#include "tests/features/training/sample_builders.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::training_details_view {
namespace {

OptimalZoneLookup noZone()
{
    return [](QString) -> QCoro::Task<std::optional<optimal_zone::OptimalZoneResult>> {
        co_return std::nullopt;
    };
}

class LeaseTest : public testing::SettingsStoreTest
{
protected:
    training::TrainingSession session = training::testing::sessionOf(
        QStringLiteral("Running"), 60, {{training::testing::lapOf(60, {})}});
};

TEST_F(LeaseTest, TwoPagesShareOneControllerUntilTheLastCloses)
{
    // Optionals let a lease end at a chosen line through reset(), not at the end of the scope.
    std::optional<SessionDetailsControllerLease> first(std::in_place, registry, session, noZone());
    std::optional<SessionDetailsControllerLease> second(std::in_place, registry, session, noZone());
    EXPECT_EQ(first->controller(), second->controller());
    EXPECT_EQ(findSessionDetailsController(registry, session.id()), first->controller());

    first.reset();
    EXPECT_EQ(findSessionDetailsController(registry, session.id()), second->controller())
        << "the other page of the session still shows it";

    second.reset();
    EXPECT_EQ(findSessionDetailsController(registry, session.id()), nullptr);
}

TEST_F(LeaseTest, TheFirstPageRegistersAndStartsTheController)
{
    SessionDetailsControllerLease lease(registry, session, noZone());
    EXPECT_EQ(lease.sessionTag(), session.id());
    // The fixture's session has one lap, so a started controller holds one lap colour.
    EXPECT_EQ(lease.controller()->lapColors().size(), 1U) << "started at its registration";
}

TEST_F(LeaseTest, AControllerRegisteredByOthersUnderTheTagIsLeftAlone)
{
    std::optional<SessionDetailsControllerLease> lease(std::in_place, registry, session, noZone());
    // The lease outlives its own entry here: another controller takes the tag, and removing by tag
    // alone when the lease ends would drop the replacement.
    registry.remove<TrainingSessionDetailsController>(session.id());
    auto replacement =
        std::make_shared<TrainingSessionDetailsController>(session, registry, noZone());
    registry.put(replacement, session.id());
    lease.reset();
    EXPECT_EQ(findSessionDetailsController(registry, session.id()), replacement);
}

} // namespace
} // namespace tavrolo::training_details_view
