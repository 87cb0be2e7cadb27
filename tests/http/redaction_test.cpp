#include "http/redaction.h"

#include <gtest/gtest.h>

namespace tavrolo::http {
namespace {

TEST(RedactionTest, MasksHeadersThatCarryCredentials)
{
    struct Case
    {
        QByteArray name;
        QByteArray value;
        QString logged;
    };

    const Case cases[] = {
        {"Authorization", "Bearer abc.def", QStringLiteral("Bearer ***")},
        {"authorization", "Basic dXNlcjpwdw==", QStringLiteral("Basic ***")},
        {"Authorization", "rawtoken", QStringLiteral("***")},
        {"Cookie", "sid=1", QStringLiteral("***")},
        {"Set-Cookie", "sid=1; Path=/", QStringLiteral("***")},
        {"apikey", "k", QStringLiteral("***")},
        {"X-Api-Key", "k", QStringLiteral("***")},
        {"X-Refresh-Token", "t", QStringLiteral("***")},
        {"Content-Type", "application/json", QStringLiteral("application/json")},
        {"Accept", "*/*", QStringLiteral("*/*")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(loggableHeaderValue(c.name, c.value), c.logged);
    }
}

TEST(RedactionTest, MasksSecretQueryValuesAndUserInfo)
{
    struct Case
    {
        const char *url;
        const char *logged;
    };

    const Case cases[] = {
        {"https://a.example/x?api_key=123&page=2", "https://a.example/x?api_key=***&page=2"},
        {"https://a.example/cb?code=abc&state=xyz", "https://a.example/cb?code=***&state=***"},
        {"https://user:pw@a.example/x", "https://a.example/x"},
        {"https://a.example/x?refresh_token=r&q=run",
         "https://a.example/x?refresh_token=***&q=run"},
        {"https://a.example/x", "https://a.example/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(loggableUrl(QUrl(QString::fromLatin1(c.url))), QString::fromLatin1(c.logged));
    }
}

} // namespace
} // namespace tavrolo::http
