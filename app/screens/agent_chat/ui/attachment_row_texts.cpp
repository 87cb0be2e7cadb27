/*
 * Builds the texts, glyph, tag chips and grey that the attachment picker shows for an item. Most
 * functions visit the attachment's variant with a set of lambdas, one per kind or a generic one
 * for the rest, and return plain values without keeping state. Details are a flat list in which
 * separators are entries of their own, so the small helpers decide both whether a part appears and
 * whether a bullet goes before it. Absent, empty and zero values are mostly left out rather than
 * shown as blanks.
 */
#include "screens/agent_chat/ui/attachment_row_texts.h"

#include "common/json_text.h"
#include "common_components/datetime/date_format_helper.h"

namespace tavrolo::agent_chat {
namespace {

using datetime::DateFormatHelper;

const QString detailBullet = QStringLiteral("•");

// Merges several lambdas into one visitor: it inherits from each, and the using line makes all
// their call operators compete in one overload set. Without a generic lambda, a kind that none of
// them accepts stops the build.
template<class... Ts>
struct RowOverloaded : Ts...
{
    using Ts::operator()...;
};

// Appends the part with its separator when it is there.
void addDetailPart(QStringList &details, const std::optional<QString> &part)
{
    // An empty text is no part: the search gives "" for an unknown source.
    if (!part || part->isEmpty())
        return;
    // The bullet goes in front, so the list must already hold a first text. Callers start it with
    // a date, giving for example date, bullet, source.
    details << detailBullet << *part;
}

std::optional<QString> positiveWithUnit(const std::optional<std::int64_t> &value,
                                        const QString &unit)
{
    // A missing value and a count of 0 both give no part, so a day without steps shows no "0
    // steps". The unit brings its own leading space.
    if (!value || *value <= 0)
        return std::nullopt;
    return QString::number(*value) + unit;
}

std::optional<std::vector<AttachmentTagChipText>>
tagChipTexts(const std::optional<std::vector<TagMap>> &tags)
{
    // No list and an empty list are both answered with none. A list holding only entries that are
    // not objects passes this test and gives an empty vector.
    if (!tags || tags->empty())
        return std::nullopt;
    std::vector<AttachmentTagChipText> chips;
    for (const TagMap &tag : *tags) {
        if (!tag.is_object())
            continue;
        // The label is the customName if there is one, else the tagTypeCode, else empty text. A
        // missing colour is passed on as empty text as well.
        chips.push_back(
            {common::jsonTextMember(tag, "color").value_or(QString()),
             common::jsonTextMember(tag, "customName")
                 .value_or(common::jsonTextMember(tag, "tagTypeCode").value_or(QString()))});
    }
    return chips;
}

} // namespace

kit::Icon attachmentKindIcon(AgentAttachmentType type)
{
    switch (type) {
    case AgentAttachmentType::trainingSession:
        return kit::Icon{0xE038};
    case AgentAttachmentType::sleepData:
        return kit::Icon{0xE11E};
    case AgentAttachmentType::dailyActivity:
        return kit::Icon{0xE180};
    case AgentAttachmentType::widget:
        return kit::Icon{0xE0FF};
    case AgentAttachmentType::trainingSessionTemplate:
        return kit::Icon{0xE085};
    case AgentAttachmentType::plannedTrainingSession:
        return kit::Icon{0xE063};
    }
    // Reached by a value that is none of the enumerators, which gets the glyph of a training. The
    // switch has no default, so compilers can warn when a new enumerator lacks a case.
    return kit::Icon{0xE038};
}

QString attachmentRowTitle(const AgentAttachment &attachment)
{
    return std::visit(
        RowOverloaded{
            [](const TrainingSessionAttachment &a) {
                // An absent sport and an empty one both fall back to the fixed title.
                return a.sportType && !a.sportType->isEmpty() ? *a.sportType
                                                              : QStringLiteral("Training Session");
            },
            [](const SleepDataAttachment &) { return QStringLiteral("Sleep Session"); },
            [](const DailyActivityAttachment &) { return QStringLiteral("Activity"); },
            [](const WidgetAttachment &a) { return a.widgetName; },
            [](const TrainingSessionTemplateAttachment &a) { return a.templateName; },
            [](const PlannedTrainingSessionAttachment &a) { return a.sessionName; },
        },
        attachment.kind());
}

QStringList attachmentRowDetails(const AgentAttachment &attachment)
{
    // std::visit needs one common result type, so each lambda has to return a QStringList, even
    // for a kind with little to show.
    return std::visit(
        RowOverloaded{
            [](const TrainingSessionAttachment &a) {
                QStringList details{
                    DateFormatHelper::formatDateTimeWithSecondsWithoutListening(a.startTime)};
                addDetailPart(details, a.integration);
                // Metres are kept at any size, with one decimal and no space: 5234.56 becomes
                // "5234.6m".
                if (a.distanceMeters && *a.distanceMeters > 0)
                    addDetailPart(details, QString::number(*a.distanceMeters, 'f', 1) + u'm');
                // The converter gives 0 minutes for a training of 1 to 59 seconds, and this test
                // keeps "0 min" out of the row.
                if (a.durationMinutes && *a.durationMinutes >= 1)
                    addDetailPart(details,
                                  QString::number(*a.durationMinutes) + QStringLiteral(" min"));
                return details;
            },
            [](const SleepDataAttachment &a) {
                QStringList details{DateFormatHelper::formatDate(a.sleepStart)};
                addDetailPart(details, a.integration);
                if (a.sleepScore && *a.sleepScore > 0)
                    addDetailPart(details,
                                  QStringLiteral("Score: ") + QString::number(*a.sleepScore));
                // The cast makes this a floating-point division: 450 minutes show as 7.5 hours,
                // where whole numbers would give 7.
                if (a.totalSleepMinutes && *a.totalSleepMinutes > 0)
                    addDetailPart(details,
                                  QStringLiteral("Duration: ")
                                      + QString::number(
                                          static_cast<double>(*a.totalSleepMinutes) / 60.0, 'f', 1)
                                      + QStringLiteral(" hours"));
                return details;
            },
            [](const DailyActivityAttachment &a) {
                QStringList details{DateFormatHelper::formatDate(a.date)};
                addDetailPart(details, a.integration);
                addDetailPart(details, positiveWithUnit(a.caloriesBurned, QStringLiteral(" kcal")));
                addDetailPart(details, positiveWithUnit(a.steps, QStringLiteral(" steps")));
                return details;
            },
            [](const WidgetAttachment &a) {
                // Both branches name QStringList so that the conditional has a single type;
                // without a widget type the row has no details.
                return a.widgetType ? QStringList{*a.widgetType} : QStringList{};
            },
            [](const TrainingSessionTemplateAttachment &a) {
                QStringList details;
                if (a.description && !a.description->isEmpty())
                    details << *a.description;
                if (a.workoutType) {
                    // There is no date to lead this list, so addDetailPart would put a bullet
                    // first when the description is missing. With both texts the list has three
                    // entries, with the type alone just one.
                    if (!details.isEmpty())
                        details << detailBullet;
                    details << *a.workoutType;
                }
                return details;
            },
            [](const PlannedTrainingSessionAttachment &a) {
                QStringList details{DateFormatHelper::formatDate(a.scheduledDate)};
                addDetailPart(details, a.workoutType);
                return details;
            },
        },
        attachment.kind());
}

std::optional<std::vector<AttachmentTagChipText>>
attachmentRowTags(const AgentAttachment &attachment)
{
    return std::visit(RowOverloaded{
                          [](const TrainingSessionAttachment &a) { return tagChipTexts(a.tags); },
                          [](const SleepDataAttachment &a) { return tagChipTexts(a.tags); },
                          [](const DailyActivityAttachment &a) { return tagChipTexts(a.tags); },
                          [](const auto &) -> std::optional<std::vector<AttachmentTagChipText>> {
                              // The generic lambda takes the kinds not named above, because an
                              // exact non-template match wins over it. Its return type is written
                              // out since nullopt alone would give a different type from the
                              // others.
                              return std::nullopt;
                          },
                      },
                      attachment.kind());
}

QString selectedAttachmentLabel(const AgentAttachment &attachment)
{
    return std::visit(
        RowOverloaded{
            [](const TrainingSessionAttachment &a) {
                // The titles of nights and days are the same fixed text for every item, and
                // trainings of one sport share theirs, so these chips show the date instead.
                return DateFormatHelper::formatDateTimeWithSecondsWithoutListening(a.startTime);
            },
            [](const SleepDataAttachment &a) { return DateFormatHelper::formatDate(a.sleepStart); },
            [](const DailyActivityAttachment &a) { return DateFormatHelper::formatDate(a.date); },
            [&attachment](const auto &) { return attachment.getDisplayName(); },
        },
        attachment.kind());
}

QColor attachmentDetailGrey(bool dark)
{
    // The result is a plain colour picked at the call, so a change of theme needs a new call.
    return dark ? QColor(0x8E, 0x8E, 0x93) : QColor(0x6D, 0x6D, 0x70);
}

} // namespace tavrolo::agent_chat
