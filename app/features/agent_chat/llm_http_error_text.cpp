#include "features/agent_chat/llm_http_error_text.h"

#include "features/agent/llm/llm_http_exception.h"
#include "l10n/l10n.h"

namespace tavrolo::agent_chat {

namespace {

QString otherFailure(const Json &data)
{
    const auto status = data.find("statusCode");
    const auto detail = data.find("detail");
    if (status != data.end() && status->is_number_integer() && detail != data.end()
        && detail->is_string()) {
        const QString text = QString::fromStdString(detail->get<std::string>()).trimmed();
        if (!text.isEmpty()) {
            const QString code = QString::number(status->get<std::int64_t>());
            return l10n::L10n::pick(u"Model provider request failed (HTTP %1): %2",
                                    u"Mallipalvelun pyyntö epäonnistui (HTTP %1): %2")
                .arg(code, text);
        }
    }
    return l10n::L10n::pick(u"The AI service returned an error. Please try again.",
                            u"Tekoälypalvelu palautti virheen. Yritä uudelleen.");
}

struct KindText
{
    agent_llm::LLMHttpErrorKind kind;
    std::u16string_view english;
    std::u16string_view finnish;
};

const KindText kKindTexts[] = {
    {agent_llm::LLMHttpErrorKind::sessionExpired,
     u"Your session has expired. Sign in again to continue.",
     u"Istuntosi on vanhentunut. Kirjaudu sisään uudelleen jatkaaksesi."},
    {agent_llm::LLMHttpErrorKind::forbidden,
     u"Your account is not allowed to use this feature right now.",
     u"Tililläsi ei ole tällä hetkellä oikeutta käyttää tätä ominaisuutta."},
    {agent_llm::LLMHttpErrorKind::consentRequired,
     u"Cloud AI permission needs to be renewed. Send your message again to review it.",
     u"Pilvi-tekoälyn lupa täytyy uusia. Lähetä viestisi uudelleen tarkistaaksesi sen."},
    {agent_llm::LLMHttpErrorKind::network,
     u"Could not reach the AI service. Check your connection and try again.",
     u"Tekoälypalveluun ei saatu yhteyttä. Tarkista verkkoyhteys ja yritä uudelleen."},
};

} // namespace

std::optional<QString> llmHttpErrorUserMessage(const Json &data)
{
    const std::optional<agent_llm::LLMHttpErrorKind> kind =
        agent_llm::LLMHttpException::kindFromEventData(&data);
    if (!kind)
        return std::nullopt;
    if (auto worded = agent_llm::describeServerFailure(*kind, data, l10n::L10n::isFinnish()))
        return worded;
    for (const KindText &entry : kKindTexts) {
        if (entry.kind == *kind)
            return l10n::L10n::pick(entry.english, entry.finnish);
    }
    return otherFailure(data);
}

} // namespace tavrolo::agent_chat
