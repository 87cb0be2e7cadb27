/*
 * Checks that SportClassifier recognises running and cycling from words inside a free-text sport
 * name, in any letter case.
 */
#include "features/training/util/sport_classifier.h"

#include <QString>

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

TEST(SportClassifierTest, RunningAndCyclingBySubstring)
{
    // The two answers are independent: "bike run" is both and "Walk" is neither. "Trail" alone
    // already counts as running, while a bare number such as "2" matches nothing.
    const struct
    {
        QString text;
        bool running;
        bool cycling;
    } cases[] = {
        {u"Trail Run"_qs, true, false},
        {u"TREADMILL"_qs, true, false},
        {u"Treadmill Run"_qs, true, false},
        {u"Trail"_qs, true, false},
        {u"Road Cycling"_qs, false, true},
        {u"MTB"_qs, false, true},
        {u"Spinning"_qs, false, true},
        {u"Gravel Ride"_qs, false, true},
        {u"bike run"_qs, true, true},
        {u"Walk"_qs, false, false},
        {u""_qs, false, false},
        {u"2"_qs, false, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SportClassifier::isRunningType(c.text), c.running);
        EXPECT_EQ(SportClassifier::isCyclingType(c.text), c.cycling);
    }
}

} // namespace
} // namespace tavrolo::training
