/*
 * Covers the Apple Watch workout services where WorkoutKit is not available. Building a payload
 * from a training template still works there, while permission, preview and removal calls answer
 * with false or a failed result. The last test registers the services and follows the notifier
 * through the registry's teardown.
 */
#include "features/integrations/apple_workout_kit/apple_workout_services.h"

#include "features/planning/planning_enums.h"
#include "features/planning/training_session_template.h"
#include "features/planning/workout_step.h"
#include "logging/log_level.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace tavrolo::apple_workout_kit {
namespace {

using planning::WorkoutType;
using tavrolo::testing::awaitTask;

TEST(AppleWorkoutServicesTest, OnlyTheWatchesSportsGetAPayload)
{
    planning::TrainingSessionTemplate workout;
    workout.id = QStringLiteral("t1");
    workout.title = QStringLiteral("Pieces");
    workout.structureDisplayUnit = QStringLiteral("kilometer");
    const AppleWorkoutService service;
    // Goes through every workout type, so a newly added one is expected to have a payload until it
    // is named among the exceptions here.
    for (const WorkoutType type : planning::allWorkoutTypes) {
        workout.workoutType = type;
        const bool watchSport =
            type != WorkoutType::mtb && type != WorkoutType::xcSki && type != WorkoutType::other;
        EXPECT_EQ(service.buildNativeWorkoutData(workout).has_value(), watchSport)
            << planning::workoutTypeNames.nameOf(type).toStdString();
    }

    // The loop leaves the template on the last type it tried, so a supported one is set before the
    // payload is compared.
    workout.workoutType = WorkoutType::rowing;
    const auto empty = service.buildNativeWorkoutData(workout);
    ASSERT_TRUE(empty);
    // Compares the text, so the order of the keys counts too: sorted keys would put structure
    // before title. A template without steps gives an empty array, not a missing key.
    EXPECT_EQ(
        empty->dump(),
        R"({"id":"t1","title":"Pieces","workoutType":"rowing","structure":[],"structureDisplayUnit":"kilometer"})");

    auto step = std::make_shared<planning::WorkoutStep>();
    step->name = QStringLiteral("Warm up");
    // The second step is left at its defaults and still counts, so blank steps are not filtered
    // out.
    workout.structure = {step, std::make_shared<const planning::WorkoutStep>()};
    const auto payload = service.buildNativeWorkoutData(workout);
    ASSERT_EQ(payload->at("structure").size(), 2u);
    EXPECT_EQ(payload->at("structure")[0], step->toMap());
}

TEST(AppleWorkoutServicesTest, EveryWatchCallAnswersNotAvailable)
{
    AppleWorkoutService service;
    EXPECT_FALSE(awaitTask(service.checkPermissions()));
    EXPECT_FALSE(awaitTask(service.requestPermissions()));

    AppleWorkoutSchedulerClient client;
    const AppleWorkoutScheduleResult first = awaitTask(client.presentPreview());
    EXPECT_FALSE(first.success);
    EXPECT_EQ(first.toString(),
              QStringLiteral("AppleWorkoutScheduleResult(success: false, error: WorkoutKit is not "
                             "available on this platform)"));
    EXPECT_EQ(first.toJson().at("errorMessage"), "WorkoutKit is not available on this platform");
    EXPECT_EQ(first.toJson().at("workoutId"), "");
    EXPECT_EQ(first, first);
    // Equal results must hash alike, or a QHash or QSet would hold a copy as a second entry.
    EXPECT_EQ(qHash(first), qHash(AppleWorkoutScheduleResult(first)));
    // Waits at least 2 ms, so a result that records its creation time to the millisecond cannot
    // match first by being made in the same instant.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NE(AppleWorkoutScheduleResult::failure(), first);

    // Opened just before the calls under test, so the exact comparison of warnings below concerns
    // these two removals. Each call warns again, and the empty id is treated like any other.
    const tavrolo::testing::LogCapture log;
    EXPECT_FALSE(awaitTask(client.remove(QStringLiteral("w1"))));
    EXPECT_FALSE(awaitTask(client.remove(QString())));
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList(2,
                          QStringLiteral("remove(workoutId) is deprecated and will always return "
                                         "false. Use removeByScheduledDate(DateTime) instead.")));
}

TEST(AppleWorkoutServicesTest, TheRegistryCreatesTheServicesAndDisposesTheNotifier)
{
    runtime::ServiceRegistry registry;
    registerAppleWorkoutServices(registry);
    EXPECT_TRUE(registry.isRegistered<AppleWorkoutService>());
    EXPECT_TRUE(registry.isRegistered<AppleWorkoutSchedulerClient>());
    // This shared pointer keeps the notifier alive after the registry lets go of it, so its
    // disposed state can still be asked for.
    const auto notifier = registry.find<AppleWorkoutKitNotifier>();
    EXPECT_TRUE(notifier->syncStatus().empty());
    EXPECT_TRUE(notifier->syncUiState().empty());
    QSignalSpy changes(notifier.get(), &AppleWorkoutKitNotifier::changed);
    registry.deleteAll();
    EXPECT_TRUE(notifier->isDisposed());
    emit notifier->changed();
    // The spy was attached before deleteAll(), so zero means that neither the disposal nor the
    // later emit reached a listener.
    EXPECT_EQ(changes.count(), 0);
}

} // namespace
} // namespace tavrolo::apple_workout_kit
