/*
 * Holds the fixed list of feedback types with their labels in two languages and turns a submission
 * into the JSON body that is posted. The label lookup and its fallback both read that one list.
 */
#include "features/feedback/feedback_request.h"

#include "l10n/l10n.h"

#include <cmath>

namespace tavrolo::feedback {

const std::vector<FeedbackType> &feedbackTypes()
{
    static const std::vector<FeedbackType> types{
        {"bug", u"Bug", u"Virhe"},
        {"feature_request", u"Feature request", u"Ominaisuusidea"},
        {"ui_confusing", u"UI confusing", u"Käyttöliittymä epäselvä"},
        {"data_issue", u"Data issue", u"Dataongelma"},
        {"other", u"Other", u"Muu"},
    };
    return types;
}

QString feedbackTypeLabel(const QString &value)
{
    for (const FeedbackType &type : feedbackTypes()) {
        if (value == QLatin1String(type.value))
            return l10n::L10n::pick(type.english, type.finnish);
    }
    // The fallback is the last entry, so "other" has to stay at the end of the list: an unknown
    // value such as "praise" then reads "Other" or "Muu".
    const FeedbackType &other = feedbackTypes().back();
    return l10n::L10n::pick(other.english, other.finnish);
}

nlohmann::ordered_json buildFeedbackBody(const FeedbackSubmission &submission,
                                         const QString &appVersion)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["type"] = submission.type.toStdString();
    body["message"] = submission.message.trimmed().toStdString();
    const QString email = submission.contactEmail.trimmed();
    // A blank address, even one of spaces only, leaves the key out instead of sending an empty
    // text.
    if (!email.isEmpty())
        body["contactEmail"] = email.toStdString();
    body["appVersion"] = appVersion.toStdString();
    body["platform"] = "windows";
    body["source"] = "app";
    body["includeDiagnostics"] = submission.includeDiagnostics;
    const FeedbackContext &context = submission.context;
    // A missing route is sent as an explicit null, so the key is present either way.
    body["context"] = {
        {"route",
         context.route ? nlohmann::ordered_json(context.route->toStdString())
                       : nlohmann::ordered_json(nullptr)},
        {"locale", context.locale.toStdString()},
        {"brightness", context.dark ? "dark" : "light"},
    };
    if (submission.includeDiagnostics) {
        const FeedbackDiagnostics &diagnostics = submission.diagnostics;
        // Sizes are rounded to whole numbers, halves away from zero: 1279.5 becomes 1280.
        // textScale keeps its fraction.
        body["diagnostics"] = {
            {"screenSize",
             {{"width", std::lround(diagnostics.width)},
              {"height", std::lround(diagnostics.height)}}},
            {"textScale", diagnostics.textScale},
        };
    }
    return body;
}

} // namespace tavrolo::feedback
