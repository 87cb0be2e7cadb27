/*
 * Turns one JSON search result into a palette command. searchHitView() picks the texts, icon, tags
 * and entry point by the result's type, and commandFromSearchResult() wraps them with an action
 * that runs the entry point. Fields are read through small helpers that put an empty string, a
 * zero or an "unknown" text in place of a missing or wrongly typed member, so an incomplete result
 * still gives a command.
 */
#include "navigation/search_hit_command.h"

#include "common/date_time.h"
#include "common/display_words.h"
#include "common/json_member.h"
#include "common_components/datetime/date_format_helper.h"
#include "features/integrations/integration_services.h"
#include "navigation/command_entry_points.h"

#include <QWidget>

namespace tavrolo::navigation {

namespace {
using Json = nlohmann::ordered_json;

constexpr char32_t trainingGlyph = 0xE3B9;
constexpr char32_t sleepGlyph = 0xE11E;
constexpr char32_t activityGlyph = 0xE21E;

// Numbers are not converted: an id given as 42 instead of "42" reads as an empty string.
QString textOf(const Json &result, const char *key)
{
    const auto *found = common::jsonMember(result, key);
    return found && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                       : QString();
}

// Whole numbers are widened to double; a number given as text, such as "12", reads as 0.
double numberOf(const Json &result, const char *key)
{
    const auto *found = common::jsonMember(result, key);
    return found && found->is_number() ? found->get<double>() : 0.0;
}

QString formattedDate(const Json &result, const char *key, bool withTime, const char *unknown)
{
    const auto parsed = common::DateTime::tryParse(textOf(result, key));
    if (!parsed)
        return QString::fromLatin1(unknown);
    return withTime ? datetime::DateFormatHelper::formatDateTimeWithSecondsWithoutListening(*parsed)
                    : datetime::DateFormatHelper::formatDate(*parsed);
}

// Entries that are not objects are skipped and the rest keep their order. A tag with neither a
// custom name nor a type code still gets in, with an empty label.
std::vector<CommandTag> tagsOf(const Json &result)
{
    std::vector<CommandTag> tags;
    const auto *found = common::jsonMember(result, "tags");
    if (!found || !found->is_array())
        return tags;
    for (const Json &tag : *found) {
        if (!tag.is_object())
            continue;
        QString label = textOf(tag, "customName");
        if (label.isEmpty())
            label = textOf(tag, "tagTypeCode");
        tags.push_back({textOf(tag, "color"), label});
    }
    return tags;
}

// Puts a bullet before each part but the first: three parts give five texts. The test looks at the
// texts gathered so far, not at the part, so an empty part keeps its bullet.
std::vector<QString> separated(std::initializer_list<QString> parts)
{
    std::vector<QString> texts;
    for (const QString &part : parts) {
        if (!texts.empty())
            texts.push_back(QStringLiteral("•"));
        texts.push_back(part);
    }
    return texts;
}

void fillTraining(const Json &result, const QString &source, SearchHitView &view)
{
    view.name = common::displayWords(textOf(result, "type"));
    view.icon = trainingGlyph;
    // The duration is divided by 60 and cut, not rounded: 3599 shows as "59 min". The distance
    // keeps one decimal.
    view.secondaryWidgets = separated(
        {formattedDate(result, "startTime", true, "Unknown time"),
         integrations::getIntegrationDisplayWords(source),
         QString::number(numberOf(result, "distance"), 'f', 1) + QLatin1Char('m'),
         QString::number(static_cast<qint64>(numberOf(result, "duration") / 60)) + " min"});
    view.entryPoint = entry_points::trainingSessionDetails;
    view.openArguments = {textOf(result, "id")};
}

void fillSleep(const Json &result, const QString &source, SearchHitView &view)
{
    // Formatted once for both the text line and the title argument, so a date that does not parse
    // also gives the title "Sleep Unknown date".
    const QString date = formattedDate(result, "date", false, "Unknown date");
    view.name = QStringLiteral("Sleep session");
    view.icon = sleepGlyph;
    // A duration of 27000 divided by 3600 shows as "7.5 hours".
    view.secondaryWidgets = separated(
        {date,
         integrations::getIntegrationDisplayWords(source),
         "Duration: " + QString::number(numberOf(result, "duration") / 3600.0, 'f', 1) + " hours"});
    view.entryPoint = entry_points::sleepDetails;
    view.openArguments = {textOf(result, "id"), source, "Sleep " + date};
}

void fillActivity(const Json &result, const QString &source, SearchHitView &view)
{
    const QString date = formattedDate(result, "date", false, "Unknown date");
    view.name = QStringLiteral("Activity");
    view.icon = activityGlyph;
    // The casts drop the fraction: 412.9 calories show as "412 kcal".
    view.secondaryWidgets =
        separated({date,
                   integrations::getIntegrationDisplayWords(source),
                   QString::number(static_cast<qint64>(numberOf(result, "calories"))) + " kcal",
                   QString::number(static_cast<qint64>(numberOf(result, "steps"))) + " steps"});
    view.entryPoint = entry_points::activityDetails;
    // The first argument is the date as the result holds it, which identifies the day; the
    // formatted text goes into the title alone.
    view.openArguments = {textOf(result, "date"), source, "Activity " + date};
}
} // namespace

SearchHitView searchHitView(const Json &result)
{
    SearchHitView view;
    if (!result.is_object())
        return view;
    const QString type = textOf(result, "resultType");
    const QString source = textOf(result, "integration");
    if (type == QLatin1String("training"))
        fillTraining(result, source, view);
    else if (type == QLatin1String("sleep"))
        fillSleep(result, source, view);
    else if (type == QLatin1String("activity"))
        fillActivity(result, source, view);
    // Read whatever the type, so an unknown one still carries its tags beside the empty name.
    view.tags = tagsOf(result);
    return view;
}

CommandRef commandFromSearchResult(const Json &result,
                                   QPointer<QWidget> context,
                                   runtime::ServiceRegistry &registry)
{
    SearchHitView view = searchHitView(result);
    const char *entry = view.entryPoint;
    // Copied for the action, which outlives this function's view. The name, texts and tags are
    // moved out of the view further down.
    const QStringList arguments = view.openArguments;
    // Unknown result types open nothing: an empty tag names no entry point.
    const QString tag = entry ? QString::fromLatin1(entry) : QString();
    // The registry is held by plain pointer and must outlive the command. The context is a
    // QPointer, so it reads as null if the widget is destroyed before the command runs.
    CommandAction action = [tag, arguments, context, registry = &registry] {
        return runEntryPoint(tag, context, arguments, *registry);
    };
    return makeCommand({.name = std::move(view.name),
                        .secondaryText = std::nullopt,
                        .secondaryWidgets = std::move(view.secondaryWidgets),
                        .subWidgets = std::move(view.tags),
                        .icon = view.icon,
                        .requiredPage = RequiredPage::any,
                        .action = std::move(action)});
}

} // namespace tavrolo::navigation
