/*
 * Checks that activityFileFormatOf picks the format from a file name's extension and gives nullopt
 * for names it doesn't know.
 */
#include "features/training/util/activity_file_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::training {
namespace {

TEST(ActivityFileFormatTest, ExtensionsMatchInAnyLetterCase)
{
    struct Case
    {
        QString name;
        std::optional<ActivityFileFormat> format;
    };

    // Only the last extension counts, so notes.fit.txt has no format, and neither has a bare fit
    // without a dot.
    const std::vector<Case> cases = {
        {"run.fit", ActivityFileFormat::Fit},
        {"2024-05-01-063000.FIT", ActivityFileFormat::Fit},
        {"/tmp/Ride.Tcx", ActivityFileFormat::Tcx},
        {"track.gpx", std::nullopt},
        {"fit", std::nullopt},
        {"notes.fit.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(activityFileFormatOf(c.name), c.format);
    }
}

} // namespace
} // namespace tavrolo::training
