/*
 * Checks how sport names from Polar end up as FIT sports, on two levels. The first test follows an
 * exercise code to its final FIT sport, where an unknown or empty code ends as "generic". The
 * second calls the two lookups on their own, and there an unknown name gives nullopt, so the
 * fallback lies outside them. The last test guards the size of the tables behind the lookups.
 */
#include "features/training/polar_import/polar_sport_mapping.h"

#include "features/training/polar_import/internal/polar_sport_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::polar_import {
namespace {

TEST(PolarSportMapping, ExerciseNamesEndAsFitSports)
{
    // Letter case is ignored, but outer spaces are not trimmed: "ROAD_BIKING" gives cycling while
    // " road_biking" falls to generic.
    const struct
    {
        const char *exercise;
        const char *fitSport;
    } cases[] = {
        {"ROAD_BIKING", "cycling"},
        {"road_biking", "cycling"},
        {" road_biking", "generic"},
        {"sup", "stand_up_paddleboarding"},
        {"american_football", "american_football"},
        {"padel", "generic"},
        {"climbing", "generic"},
        {"gravel", "generic"},
        {"les_mills_trip", "generic"},
        {"shooting_sport_indoor", "generic"},
        {"triathlon", "generic"},
        {"free_multisport", "generic"},
        {"cross-country_skiing", "cross_country_skiing"},
        {"verticalsports_outclimbing", "rock_climbing"},
        {"Trail_Running", "running"},
        {"riding", "horseback_riding"},
        {"", "generic"},
        {"no_such_exercise", "generic"},
    };

    for (const auto &each : cases) {
        SCOPED_TRACE(each.exercise);
        EXPECT_EQ(fitSportForPolarExercise(QString::fromLatin1(each.exercise)),
                  QString::fromLatin1(each.fitSport));
    }
}

TEST(PolarSportMapping, LookupsGiveNothingForUnknownNames)
{
    EXPECT_EQ(mapPolarExerciseToSport("road_biking"), "road cycling");
    EXPECT_EQ(mapPolarExerciseToSport("les_mills_shbam"), "les mills sh'bam");
    EXPECT_EQ(mapPolarExerciseToSport("unknown"), std::nullopt);
    // The lookup alone gives "racket", although the exercise "padel" ends as "generic" in the test
    // above.
    EXPECT_EQ(mapPolarFlowSportToFitType("padel"), "racket");
    EXPECT_EQ(mapPolarFlowSportToFitType("Trail Running"), "running");
    EXPECT_EQ(mapPolarFlowSportToFitType("TRAIL RUNNING"), "running");
    EXPECT_EQ(mapPolarFlowSportToFitType("unknown"), std::nullopt);
}

TEST(PolarSportMapping, EachTableHas171DistinctKeys)
{
    // Both code tables go into one set, so a code present in both, or twice in one, counts once
    // and lowers the total.
    std::set<std::string_view> exerciseCodes(internal::kPlainExerciseCodes.begin(),
                                             internal::kPlainExerciseCodes.end());
    for (const auto &[code, sport] : internal::kNamedExerciseCodes)
        exerciseCodes.insert(code);
    EXPECT_EQ(exerciseCodes.size(), 171U);

    std::set<std::string_view> sports;
    for (const auto &[sport, fit] : internal::kSportToFit)
        sports.insert(sport);
    EXPECT_EQ(sports.size(), 171U);
}

} // namespace
} // namespace tavrolo::polar_import
