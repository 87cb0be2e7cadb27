/*
 * Checks the text that is written to logs in place of headers, URLs and URL errors, so that
 * credentials stay out of it. Each table pairs an input with the exact text expected, and harmless
 * values stand among the secret ones to show that they pass unchanged.
 */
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

    // With two words the scheme stays readable, so "Bearer abc.def" becomes "Bearer ***";
    // "rawtoken" has no scheme and is masked whole. Header names match in either case.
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

    // Secret query values become ***, while a user name and password before the host are removed
    // altogether.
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

TEST(RedactionTest, MasksALinkGivenAsTextWhetherOrNotItParses)
{
    struct Case
    {
        const char *text;
        const char *logged;
    };

    // Works on the raw text, so links that QUrl would reject are masked too. Names match without
    // regard to case and after percent decoding: "c%6fde" is read as "code". A semicolon separates
    // pairs like an ampersand does. Fragments are searched as well, but in "#frag?code=1" the name
    // is "frag?code", which is not a secret one.
    const Case cases[] = {
        {"tavrolo://oauth/callback/polar?code=sec ret&state=a b",
         "tavrolo://oauth/callback/polar?code=***&state=***"},
        {"tavrolo://oauth/callback/polar?lang=fi&CODE=x;State=y&flag",
         "tavrolo://oauth/callback/polar?lang=fi&CODE=***;State=***&flag"},
        {"tavrolo://us er:pw@oauth/x?code=1#access_token=t&x=1",
         "tavrolo://oauth/x?code=***#access_token=***&x=1"},
        {"tavrolo://oauth/x#frag?code=1", "tavrolo://oauth/x#frag?code=1"},
        {"tavrolo://%zz?c%6fde=1", "tavrolo://%zz?c%6fde=***"},
        {"no link at all", "no link at all"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(loggableUrlText(QString::fromUtf8(c.text)), QString::fromUtf8(c.logged));
    }
    // Strict mode is needed here: the tolerant mode would encode the space and accept the link.
    const QUrl broken(QStringLiteral("tavrolo://oauth/x?code=secret value"), QUrl::StrictMode);
    ASSERT_FALSE(broken.isValid());
    // QUrl's own error string also quotes the source link, so the expected text stops after the
    // reason.
    EXPECT_EQ(loggableUrlError(broken),
              QStringLiteral("Invalid query (character ' ' not permitted)"));
}

} // namespace
} // namespace tavrolo::http
