/*
 * Checks the updater's rules by calling its free functions directly, without a server or a
 * service. Most tests walk a table of inputs and expected results, covering version order, size
 * texts and the resolving of installer addresses. A failing row names its input, so a new rule
 * usually needs just another row.
 */
#include "app_update/update_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::app_update {
namespace {

TEST(UpdateRulesTest, VersionsCompareTheirFirstThreeNumbers)
{
    struct Case
    {
        const char *current;
        const char *latest;
        bool newer;
    };

    const Case cases[] = {
        {"2026.2.0", "2026.10.0", true},
        {"2026.10.0", "2026.2.0", false},
        {"2026.2.0", "2026.2", false},
        {"2026.2", "2026.2.1", true},
        {"1.2.3", "1.2.3.9", false},
        {"1.2.3", "1.2.3", false},
        {"1.9.9", "2", true},
        {"2026.2.0", "2026.2.00", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(c.current), QString::fromLatin1(c.latest)),
                  c.newer)
            << c.current << " -> " << c.latest;
    }
}

TEST(UpdateRulesTest, AVersionPartThatIsNoIntegerFails)
{
    // Ordinary integer parsing may accept a sign, so "-2" and "+3" check that a part consists of
    // digits alone.
    for (const char *latest : {"1.2.3-beta", "1..2", "", "1.2.x", "1.-2.0", "1.2.+3"}) {
        EXPECT_THROW((void)isNewerVersion(QStringLiteral("1.2.3"), QString::fromLatin1(latest)),
                     std::invalid_argument)
            << latest;
    }
}

TEST(UpdateRulesTest, SizesUseOneDecimalAboveBytes)
{
    // The unit changes at exactly 1024: 1023 stays in whole bytes, while 1024 becomes 1.0 KB.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048576, "1.0 MB"},
        {5 * 1048576 + 524288, "5.5 MB"},
        {1073741824, "1.0 GB"},
        {3LL * 1073741824, "3.0 GB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatDownloadSize(bytes), QString::fromLatin1(text)) << bytes;
    // Takes a fraction, not a percentage: 0.4531 is 45.31 percent, shown as 45.3%.
    EXPECT_EQ(downloadPercentText(0.4531), QStringLiteral("45.3%"));
    EXPECT_EQ(downloadPercentText(0), QStringLiteral("0.0%"));
}

TEST(UpdateRulesTest, TheBuildSuffixIsDropped)
{
    EXPECT_EQ(withoutBuildSuffix(QStringLiteral("2026.2.0+45")), QStringLiteral("2026.2.0"));
    EXPECT_EQ(withoutBuildSuffix(QStringLiteral("2026.2.0")), QStringLiteral("2026.2.0"));
    EXPECT_FALSE(runningAppVersion().contains(QLatin1Char('+')));
}

TEST(UpdateRulesTest, TheInstallerUrlStaysOnTheBackendOrigin)
{
    const QUrl base(QStringLiteral("https://api.tavrolo.test"));
    // A null expectation marks an address that must be refused, be it for its host, scheme, parent
    // steps or backslashes. "@other.host/x" has to stay in the path; joined without a slash, it
    // would turn the backend's name into user information and other.host into the host.
    const std::pair<const char *, const char *> cases[] = {
        {"/downloads/Tavrolo-2026.10.0.exe",
         "https://api.tavrolo.test/downloads/Tavrolo-2026.10.0.exe"},
        {"downloads/x.exe", "https://api.tavrolo.test/downloads/x.exe"},
        {"//other.host/x", nullptr},
        {"https://other.host/x.exe", nullptr},
        {"http://api.tavrolo.test/x.exe", nullptr},
        {"/../../x.exe", nullptr},
        {"/a\\..\\x.exe", nullptr},
        {"file:///tmp/x.exe", nullptr},
        {"@other.host/x", "https://api.tavrolo.test/@other.host/x"},
    };
    for (const auto &[path, expected] : cases) {
        const auto url = resolveDownloadUrl(base, QString::fromLatin1(path));
        if (!expected) {
            EXPECT_FALSE(url.has_value()) << path << " gave " << url->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(url.has_value()) << path;
        EXPECT_EQ(url->toString(), QString::fromLatin1(expected));
    }
    // The base path is kept and the slashes between the parts collapse into one, whereas standard
    // URL resolution would drop /v1 for a path starting with a slash.
    const auto withPath = resolveDownloadUrl(QUrl(QStringLiteral("https://api.tavrolo.test/v1/")),
                                             QStringLiteral("/d/x.exe"));
    ASSERT_TRUE(withPath.has_value());
    EXPECT_EQ(withPath->toString(), QStringLiteral("https://api.tavrolo.test/v1/d/x.exe"));
}

} // namespace
} // namespace tavrolo::app_update
