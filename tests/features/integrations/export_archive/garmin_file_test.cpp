/*
 * Checks that a file's name alone decides its type, and that a file object reads content only up
 * to a size bound chosen by the file's kind. The type cases need no file on disk; the reading
 * cases write two small ones and count the logged warnings.
 */
#include "features/integrations/export_archive/garmin_file.h"

#include "support/log_capture.h"
#include "zip_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::export_archive {
namespace {

TEST(GarminFileTypeTest, TheFirstMatchingRuleOfTheLowerCasedNameDecides)
{
    using T = GarminHistoryFileType;

    // Some rows fix the order of the rules: "HeartRateZones.json.fit" ends in .fit, yet the zone
    // rule wins. "2024-1-31.fit" has a one-digit month, so it misses the date rule and falls
    // through to trainingSession.
    const struct
    {
        const char *name;
        T type;
    } cases[] = {
        {"HeartRateZones.json.fit", T::heartRateZones},
        {"user_HEARTRATEZONES.JSON", T::heartRateZones},
        {"powerZones.json", T::powerZones},
        {"2024-01-01_2024-04-10_123_sleepData.json", T::sleepData},
        {"UDSFile_2024-01-01_2024-04-10.json", T::dailyWellness},
        {"UDSFile_2024.txt", T::unknown},
        {"notes.json", T::unknown},
        {"123.FIT.bak", T::unknown},
        {"user_monitoring.fit", T::dailyActivity},
        {"12345_ACTIVITY.fit", T::dailyActivity},
        {"2024-01-31.fit", T::dailyActivity},
        {"x_2024-01-31T10.FIT", T::dailyActivity},
        {"2024-1-31.fit", T::trainingSession},
        {"123.fit", T::trainingSession},
        {"123.FIT", T::trainingSession},
    };

    for (const auto &c : cases)
        EXPECT_EQ(getFileType(QString::fromUtf8(c.name)), c.type) << c.name;
    EXPECT_EQ(toString(T::dailyWellness), QStringLiteral("GarminHistoryFileType.dailyWellness"));
    EXPECT_EQ(toString(T::unknown), QStringLiteral("GarminHistoryFileType.unknown"));
}

TEST(GarminFileTest, ReadsWithinItsBoundsAndRefusesLargerFiles)
{
    testing::LogCapture log;
    QTemporaryDir dir;
    const QString json = dir.filePath(QStringLiteral("sleepData.json"));
    const QString fit = dir.filePath(QStringLiteral("a.fit"));
    // Six bytes but five characters, as the letter takes two bytes in UTF-8.
    testing::writeFile(json, "[\"\xc3\xa4\"]");
    testing::writeFile(fit, QByteArray(16, '\1'));

    auto text = createGarminFileImpl(json, 7, 15)->readAsString();
    ASSERT_TRUE(text);
    EXPECT_EQ(text.value(), QString::fromUtf8("[\"\xc3\xa4\"]"));
    EXPECT_EQ(createGarminFileImpl(QFileInfo(fit))->path(), fit);
    // The bound is inclusive: 16 bytes pass a FIT bound of 16 and fail one of 15.
    EXPECT_TRUE(createGarminFileImpl(fit, 7, 16)->readAsBytes());

    // The bound follows the kind: a FIT file is held to the FIT bound, JSON to the JSON one.
    EXPECT_FALSE(createGarminFileImpl(fit, 100, 15)->readAsBytes());
    // The text has five characters and is still refused at 5, so the bound counts bytes.
    EXPECT_FALSE(createGarminFileImpl(json, 5, 100)->readAsString());
    // One warning for each of the two refusals. The count is taken before the missing file is
    // read, so that case does not enter it.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 2);
    EXPECT_FALSE(createGarminFileImpl(dir.filePath(QStringLiteral("none.fit")))->readAsBytes());
}

} // namespace
} // namespace tavrolo::export_archive
