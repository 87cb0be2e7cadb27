/*
 * Opens the calendar, the quick ranges and the date picker from the time range section and saves
 * each surface in light and dark. Each test hands the pair from shootOpened straight to
 * expectSaved, so a null shot fails there.
 */
#include "support/screenshots.h"
#include "themed_gallery_test.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace tavrolo::gallery {
namespace {

const QString timeRangeSection = QStringLiteral("timeRangeSection");

// A failed ASSERT leaves only this function, not the calling test, so calls to it stay the last
// step of a test.
void expectSaved(const std::pair<QImage, QImage> &shots, const char *name)
{
    ASSERT_FALSE(shots.first.isNull());
    ASSERT_FALSE(shots.second.isNull());
    const QString path = saveSideBySide(shots.first, shots.second, QString::fromLatin1(name));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

using TimeRangeScreenshotTest = ThemedGalleryTest;

TEST_F(TimeRangeScreenshotTest, TheOpenCalendarPopover)
{
    expectSaved(
        shootOpened(
            {1000, 760}, timeRangeSection, "openTimeRangeCalendar", "time-range-calendar-popover"),
        "kit-time-range-calendar.png");
}

TEST_F(TimeRangeScreenshotTest, TheQuickRangeMenu)
{
    expectSaved(shootOpened({1000, 760}, timeRangeSection, "openQuickRanges", "quick-range-menu"),
                "kit-time-range-quick-menu.png");
}

TEST_F(TimeRangeScreenshotTest, TheQuickRangeSheetInAPhoneWideWindow)
{
    // The same button as in the test above, but at 420 instead of 1000 pixels wide, where
    // picker-sheet is expected in place of quick-range-menu.
    expectSaved(shootOpened({420, 760}, timeRangeSection, "openQuickRanges", "picker-sheet"),
                "kit-time-range-quick-sheet.png");
}

TEST_F(TimeRangeScreenshotTest, TheSingleDatePicker)
{
    expectSaved(shootOpened({1000, 760}, timeRangeSection, "openDatePicker", "date-picker"),
                "kit-date-picker.png");
}

} // namespace
} // namespace tavrolo::gallery
