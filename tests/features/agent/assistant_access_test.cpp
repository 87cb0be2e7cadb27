#include "features/agent/assistant_access.h"

#include "features/settings/local_agent_settings.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using settings::LocalAgentProviderType;
using settings::LocalAgentSettings;

LocalAgentSettings provider(LocalAgentProviderType type, const char *baseUrl)
{
    LocalAgentSettings ai;
    ai.enabled = true;
    ai.provider = type;
    ai.baseUrl = QString::fromLatin1(baseUrl);
    return ai;
}

// Signed out in a build without a sign-in server, the user's own server opens the chat and the
// maker's cloud (or no address) asks for a model; with a sign-in server the sign-in stands
// whatever the provider; signed in, the chat always opens.
TEST(AssistantAccessTest, TheChatOpensForTheUsersOwnServerOrAnAccount)
{
    const LocalAgentSettings cloud = provider(LocalAgentProviderType::tavroloBackend, "");
    const LocalAgentSettings ownOpenAi =
        provider(LocalAgentProviderType::openAICompatible, "http://127.0.0.1:11434/v1");
    const LocalAgentSettings ownAnthropic =
        provider(LocalAgentProviderType::anthropic, "https://api.anthropic.com");
    const LocalAgentSettings noAddress = provider(LocalAgentProviderType::openAICompatible, "  ");
    const LocalAgentSettings onDevice = provider(LocalAgentProviderType::onDevice, "");

    const struct
    {
        const char *what;
        bool signInServer;
        bool signedIn;
        const LocalAgentSettings &ai;
        AssistantAccess expected;
    } cases[] = {
        {"own OpenAI-compatible server", false, false, ownOpenAi, AssistantAccess::chat},
        {"own Anthropic server", false, false, ownAnthropic, AssistantAccess::chat},
        {"the maker's cloud", false, false, cloud, AssistantAccess::setUpModel},
        {"a server without an address", false, false, noAddress, AssistantAccess::setUpModel},
        {"the on-device engine", false, false, onDevice, AssistantAccess::setUpModel},
        {"a sign-in server and the cloud", true, false, cloud, AssistantAccess::signIn},
        {"a sign-in server and an own server", true, false, ownOpenAi, AssistantAccess::signIn},
        {"signed in with the cloud", true, true, cloud, AssistantAccess::chat},
        {"signed in without a sign-in server", false, true, cloud, AssistantAccess::chat},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(assistantAccess(c.signInServer, c.signedIn, c.ai), c.expected);
    }
}

} // namespace
} // namespace tavrolo::agent
