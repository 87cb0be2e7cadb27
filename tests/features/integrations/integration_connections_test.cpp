/*
 * Tests which integrations count as connected, and the catalogue that names them. The connection
 * tests register a signed-in user, a credentials check or neither in the process-wide registry,
 * then ask `IntegrationConnectionChecks`, which combines the two sources. The catalogue tests need
 * no registry and compare names, order, equality and lookup directly.
 */
#include "features/integrations/integration_connections.h"

#include "features/integrations/integration_names.h"
#include "support/log_capture.h"
#include "tests/features/integrations/integration_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using tavrolo::testing::awaitTask;

std::vector<QString> namesOf(const std::vector<Integration> &integrations)
{
    std::vector<QString> names;
    for (const Integration &integration : integrations)
        names.push_back(integration.name);
    return names;
}

class IntegrationConnectionsTest : public ::testing::Test
{
protected:
    // Clears what a test registered; otherwise a later test that expects no notifier would still
    // find this one's.
    ~IntegrationConnectionsTest() override { runtime::ServiceRegistry::instance().deleteAll(); }

    bool isActive(const QString &name) { return awaitTask(m_checks.isIntegrationActive({name})); }

    tavrolo::testing::LogCapture m_logs;
    // Built before a test registers anything, so the checks must look services up when asked, not
    // when constructed.
    IntegrationConnectionChecks m_checks{runtime::ServiceRegistry::instance()};
};

TEST_F(IntegrationConnectionsTest, TheRecordAndTheStoredCredentialsDecideAndTheKeysComeSorted)
{
    const testing::SignedInUser user({QStringLiteral("polar")});
    runtime::ServiceRegistry::instance().put<IntervalsCredentialsCheck>(
        std::make_shared<testing::FakeIntervalsCredentials>(true));

    // "polar" comes from the user's record and "intervals" from the credentials check. The
    // application's own key is missing from this list although it is active when asked for by
    // name, as checked below.
    EXPECT_EQ(namesOf(awaitTask(m_checks.getActiveIntegrations())),
              (std::vector<QString>{QStringLiteral("intervals"), QStringLiteral("polar")}));
    EXPECT_FALSE(isActive(QStringLiteral("garmin")));
    EXPECT_TRUE(isActive(QStringLiteral("tavrolo")));
    EXPECT_FALSE(isActive(QStringLiteral("apple_health")));
}

TEST_F(IntegrationConnectionsTest, KeysOfTheRecordCompareExactly)
{
    // "Garmin" in the record must not match "garmin". The second key shows that the record was
    // really loaded, so the first answer isn't just the result of an empty one.
    const testing::SignedInUser user({QStringLiteral("Garmin"), QStringLiteral("oura")});

    EXPECT_FALSE(isActive(QStringLiteral("garmin")));
    EXPECT_TRUE(isActive(QStringLiteral("oura")));
}

TEST_F(IntegrationConnectionsTest, SignedOutOrWithoutChecksNothingButTheApplicationIsConnected)
{
    // No notifier and no credentials check registered.
    for (const char *name : {"garmin", "polar", "oura", "intervals"})
        EXPECT_FALSE(isActive(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(awaitTask(m_checks.getActiveIntegrations()).empty());

    // A notifier whose user signed out holds no record.
    testing::SignedInUser user({QStringLiteral("polar")});
    // The notifier stays registered; only its user is gone. The answer for "polar" therefore
    // depends on the signed-out state and not on a missing service.
    awaitTask(user.notifier->signOut());
    EXPECT_FALSE(isActive(QStringLiteral("polar")));
    EXPECT_TRUE(isActive(QStringLiteral("tavrolo")));
}

TEST_F(IntegrationConnectionsTest, AFailingCredentialsCheckIsNotConnectedWithOneWarning)
{
    // The first argument says that credentials are stored, the second makes the check throw.
    // Without the failure "intervals" would be listed, so the empty result below comes from the
    // exception being caught.
    runtime::ServiceRegistry::instance().put<IntervalsCredentialsCheck>(
        std::make_shared<testing::FakeIntervalsCredentials>(true, true));

    EXPECT_TRUE(awaitTask(m_checks.getActiveIntegrations()).empty());
    // Comparing the whole list means that a second warning for the same failure would break the
    // test.
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Warning),
              QStringList{QStringLiteral("Failed to check Intervals.icu integration status")});
}

TEST(IntegrationCatalogue, DisplayNamesComeFromTheMapAndOtherKeysComeBackUnchanged)
{
    // The last two keys come back as they went in. "apple_health" does so even though its
    // catalogue entry, checked in the next test, carries the display name "Apple Health".
    const std::vector<std::pair<const char *, const char *>> cases{
        {"garmin", "Garmin Connect"},
        {"polar", "Polar Flow"},
        {"oura", "Oura"},
        {"intervals", "Intervals.icu"},
        {"tavrolo", "Tavrolo"},
        {"file", "File import"},
        {"apple_health", "apple_health"},
        {"strava", "strava"},
    };
    for (const auto &[key, shown] : cases)
        EXPECT_EQ(getIntegrationDisplayName(QString::fromLatin1(key)), QString::fromLatin1(shown));

    std::vector<QString> mapKeys;
    for (const AvailableIntegration &entry : getAvailableIntegrationsMap())
        mapKeys.push_back(entry.name);
    // The sources a dashboard can be made for: the catalogue's and the file import.
    mapKeys.push_back(QStringLiteral("file"));
    // Vectors compare in order, so "file" has to come last and the other names must follow the
    // map's order.
    EXPECT_EQ(mapKeys, getIntegrationNames());
    std::vector<QString> listed;
    for (const AvailableIntegration &entry : getAvailableIntegrations())
        listed.push_back(entry.name);
    EXPECT_EQ(listed,
              (std::vector<QString>{QStringLiteral("oura"),
                                    QStringLiteral("polar"),
                                    QStringLiteral("garmin"),
                                    QStringLiteral("intervals")}));
}

TEST(IntegrationCatalogue, EntriesAreEqualByTheirTextsAndHashAlike)
{
    const AvailableIntegration first = *catalogueEntry(QStringLiteral("garmin"));
    const AvailableIntegration second = *catalogueEntry(QStringLiteral("garmin"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first), qHash(second));
    // The connection methods don't take part in equality, whereas a different address alone makes
    // two entries unequal.
    AvailableIntegration otherMethods = first;
    otherMethods.connectionMethods = {QStringLiteral("Direct")};
    EXPECT_EQ(first, otherMethods);
    AvailableIntegration otherUrl = first;
    otherUrl.url = QStringLiteral("https://example.org");
    EXPECT_NE(first, otherUrl);
    EXPECT_EQ(catalogueEntry(QStringLiteral("apple_health"))->toString(),
              QStringLiteral("AvailableIntegration(name: apple_health, displayName: Apple Health, "
                             "url: https://www.apple.com/health/, description: Workouts, sleep, "
                             "heart rate and activity from your iPhone)"));
    // Lookup is case-sensitive and an unknown key gives an empty optional, so callers must check
    // before dereferencing, unlike the known keys above.
    EXPECT_FALSE(catalogueEntry(QStringLiteral("Garmin")).has_value());
}

} // namespace
} // namespace tavrolo::integrations
