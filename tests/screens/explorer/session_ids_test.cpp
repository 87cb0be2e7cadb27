#include "screens/explorer/training/session_ids.h"

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using metric_query::Row;

// The three views read a row's session id by rules that differ on purpose.
TEST(RowSessionIds, EachViewKeepsItsOwnRule)
{
    struct Case
    {
        const char *name;
        Row row;
        std::optional<QString> controller;
        std::optional<QString> screen;
        QString menu;
    };

    const std::vector<Case> cases = {
        {"plain id", Row{{"id", "s1"}}, "s1", "s1", "s1"},
        {"number id", Row{{"id", 42}}, "42", "42", ""},
        {"prefixed id", Row{{"garmin.training.id", "s2"}}, "s2", "s2", "s2"},
        {"empty id beside a prefixed one",
         Row{{"id", ""}, {"garmin.training.id", "s3"}},
         "",
         "",
         "s3"},
        {"null id beside a prefixed one",
         Row{{"id", nullptr}, {"polar.training.id", "s4"}},
         "s4",
         "s4",
         "s4"},
        // The controller prefers a training id over an earlier other id; the screen takes the
        // first; the menu reads training ids only.
        {"other id before the training id",
         Row{{"tag.id", "t1"}, {"polar.training.id", "s5"}},
         "s5",
         "t1",
         "s5"},
        {"only another domain's id", Row{{"sleep.id", "n1"}}, "n1", "n1", ""},
        // A null first match ends the controller's search; the screen goes on.
        {"null training id then another",
         Row{{"polar.training.id", nullptr}, {"garmin.training.id", "s6"}},
         std::nullopt,
         "s6",
         ""},
        {"no id", Row{{"start_time", "x"}}, std::nullopt, std::nullopt, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(controllerRowSessionId(c.row), c.controller) << c.name;
        EXPECT_EQ(screenRowSessionId(c.row), c.screen) << c.name;
        EXPECT_EQ(menuRowSessionId(c.row), c.menu) << c.name;
    }
}

} // namespace
} // namespace tavrolo::explorer
