/*
 * Decides from a window's JSON arguments what it shows, without creating widgets. chooseSubWindow
 * comes first: it picks the route and takes out the header, domain and data. Once the database is
 * there, subWindowBody turns that domain and data into a session, a day or a text, so that missing
 * data and failed parsing are reported through the same result as the content.
 */
#include "shell/sub_window_rules.h"

#include <QDateTime>

#include <array>

namespace tavrolo::shell {
namespace {

using metric_query::DomainType;

// The domains a "domainType" text is compared with. One left out here would never match and would
// be shown as a training session.
constexpr std::array domains{DomainType::Training,
                             DomainType::Sleep,
                             DomainType::Activity,
                             DomainType::Sensing,
                             DomainType::Stress,
                             DomainType::Body};

QString errorText(const QString &reason)
{
    return QStringLiteral("Error: ") + reason;
}

SubWindowBody trainingBody(const std::optional<nlohmann::ordered_json> &data)
{
    if (!data)
        return QStringLiteral("Training session data is required");
    if (!data->is_object())
        return errorText(QStringLiteral("Training session data is not a map"));
    // The parsed result holds either a session or an error, so success is tested before either
    // pointer is dereferenced.
    auto session = training::TrainingSession::fromMap(*data);
    if (!session.isSuccess())
        return errorText(session.errorOrNull()->message());
    return *session.dataOrNull();
}

// Accepts a plain date or a full timestamp. The day is taken as written, with no change to local
// time: "2024-03-05T23:30:00Z" stays 5 March in every time zone.
SubWindowBody activityBody(const std::optional<nlohmann::ordered_json> &data)
{
    if (!data)
        return QStringLiteral("Activity data is required");
    // Data that is not an object gives the end iterator, the same as a missing key. The end test
    // must come before is_string, as the end iterator cannot be dereferenced.
    const auto date = data->is_object() ? data->find("date") : data->end();
    if (date == data->end() || !date->is_string())
        return errorText(QStringLiteral("Activity data has no \"date\" text"));
    const QString text = QString::fromStdString(date->get<std::string>());
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid())
        return day;
    const QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (instant.isValid())
        return instant.date();
    return errorText(QStringLiteral("\"") + text + QStringLiteral("\" is not an ISO 8601 date"));
}

} // namespace

SubWindowChoice chooseSubWindow(const WindowArguments &window)
{
    const auto &args = window.windowArgs;
    SubWindowChoice choice;
    if (!args.is_object() || args.empty())
        return choice;
    // contains comes first because operator[] on a const JSON object must not be called with a
    // missing key.
    if (args.contains("header") && args["header"].is_string())
        choice.header = QString::fromStdString(args["header"].get<std::string>());
    // The header has been read by now, so a registered view gets its title too: {"header": "Week"}
    // alone gives the Registered route titled "Week".
    if (!args.contains("domainType") || !args.contains("id")) {
        choice.route = SubWindowChoice::Route::Registered;
        return choice;
    }
    choice.route = SubWindowChoice::Route::Detail;
    const auto &domainText = args["domainType"];
    // The text must equal the "DomainType." prefix plus the domain's name. is_string guards get,
    // which throws on other JSON types; with no match choice.domain keeps its default.
    for (const DomainType domain : domains) {
        if (domainText.is_string()
            && QString::fromStdString(domainText.get<std::string>())
                   == QStringLiteral("DomainType.") + metric_query::domainTypeName(domain)) {
            choice.domain = domain;
            break;
        }
    }
    // A null counts as absent, so a training window reports that data is required rather than that
    // it is not a map.
    if (args.contains("data") && !args["data"].is_null())
        choice.data = args["data"];
    return choice;
}

// Only an absent header is replaced; an empty one is kept and gives an empty title.
QString subWindowTitle(const std::optional<QString> &header)
{
    return header.value_or(QStringLiteral("Tavrolo Window"));
}

SubWindowBody subWindowBody(DomainType domain, const std::optional<nlohmann::ordered_json> &data)
{
    switch (domain) {
    case DomainType::Training:
        return trainingBody(data);
    case DomainType::Activity:
        return activityBody(data);
    case DomainType::Sleep:
        return QStringLiteral("Sleep details not implemented");
    case DomainType::Sensing:
        return QStringLiteral("Sensing details not implemented");
    case DomainType::Stress:
        return QStringLiteral("Stress details not implemented");
    // Body leaves the switch for the final return, which also gives a result for a value outside
    // the enum.
    case DomainType::Body:
        break;
    }
    return QStringLiteral("Body details not implemented");
}

} // namespace tavrolo::shell
