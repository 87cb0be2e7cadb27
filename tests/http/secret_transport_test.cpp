/*
 * Checks which URLs may be sent a secret: https to a remote host, or plain http when the host is
 * this computer. Each case gives a URL as text and the answer expected of maySendSecretTo.
 */
#include "http/secret_transport.h"

#include <gtest/gtest.h>

namespace tavrolo::http {
namespace {

struct SecretTransportCase
{
    const char *url;
    bool allowed;
};

class SecretTransportTest : public ::testing::TestWithParam<SecretTransportCase>
{};

TEST_P(SecretTransportTest, KeysTravelOnlyEncryptedOrToThisComputer)
{
    const SecretTransportCase &c = GetParam();
    EXPECT_EQ(maySendSecretTo(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

INSTANTIATE_TEST_SUITE_P(Urls,
                         SecretTransportTest,
                         ::testing::Values(SecretTransportCase{"https://api.example.com/v1", true},
                                           SecretTransportCase{"HTTPS://api.example.com", true},
                                           SecretTransportCase{"http://127.0.0.1:1234/v1", true},
                                           SecretTransportCase{"http://127.8.0.1", true},
                                           SecretTransportCase{"http://[::1]:8080", true},
                                           SecretTransportCase{"http://LocalHost:11434", true},
                                           SecretTransportCase{"http://192.0.2.1", false},
                                           SecretTransportCase{"http://localhost.example.com",
                                                               false},
                                           SecretTransportCase{"http://10.0.0.2:1234", false},
                                           SecretTransportCase{"ftp://127.0.0.1", false},
                                           SecretTransportCase{"not a url at all", false},
                                           SecretTransportCase{"", false}));

} // namespace
} // namespace tavrolo::http
