/*
 * Builds the flat tag record from a joined assignment and catalogue row, and gives it its JSON,
 * text, colour and hash forms. toMap() is the one place that spells out the JSON fields: toJson()
 * dumps it and toMapDomainPrefixed() renames its keys, so a change there reaches both. Comparing
 * and hashing work on the same set of fields and have to be changed together.
 */
#include "features/training/session_routes/tag_model.h"

#include "core/widget_spec/color_parsing.h"

#include <QHashFunctions>

namespace tavrolo::session_routes {

// The overloads of the models below hide Qt's own otherwise.
using ::qHash;

namespace {

nlohmann::ordered_json optionalText(const std::optional<QString> &text)
{
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}

// The unnamed bool carries no meaning; it picks this overload, which returns text for toString()
// where the one above returns JSON.
QString optionalText(const std::optional<QString> &text, bool)
{
    return text ? *text : QStringLiteral("null");
}

std::size_t textHash(const std::optional<QString> &text)
{
    return text ? qHash(*text) : 0;
}

// Hashes the microsecond value, which is finer than the milliseconds toMap() writes.
std::size_t timeHash(const common::DateTime &time)
{
    return qHash(time.microsecondsSinceEpoch());
}

} // namespace

TagModel TagModel::fromEntity(const TypedTag &typed)
{
    const database::Tag &tag = typed.tag;
    const database::AbstractTag &abstractTag = typed.abstractTag;
    // Both rows have an id: the assignment's becomes id, the catalogue's abstractTagId. Designated
    // initialisers must follow the order in which the header declares the members.
    return TagModel{
        .integration = tag.integration,
        .id = tag.id,
        .tagTypeCode = abstractTag.tagTypeCode,
        .startTime = tag.startTime,
        .endTime = tag.endTime,
        .startDay = tag.startDay,
        .endDay = tag.endDay,
        .comment = tag.comment,
        .customName = abstractTag.customName,
        .sessionId = tag.sessionId,
        .color = abstractTag.color,
        .abstractTagId = abstractTag.id,
    };
}

QString TagModel::displayName() const
{
    return customName && !customName->isEmpty() ? *customName : tagTypeCode;
}

nlohmann::ordered_json TagModel::toMap() const
{
    return {
        {"integration", integration.toStdString()},
        {"id", id.toStdString()},
        {"tag_type_code", tagTypeCode.toStdString()},
        {"start_time", startTime.millisecondsSinceEpoch()},
        {"end_time", endTime.millisecondsSinceEpoch()},
        {"start_day", startDay.millisecondsSinceEpoch()},
        {"end_day", endDay.millisecondsSinceEpoch()},
        {"comment", optionalText(comment)},
        {"custom_name", optionalText(customName)},
        {"color", color.toStdString()},
        {"abstract_tag_id", abstractTagId.toStdString()},
        {"session_id", optionalText(sessionId)},
    };
}

QString TagModel::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

nlohmann::ordered_json TagModel::toMapDomainPrefixed() const
{
    nlohmann::ordered_json prefixed = nlohmann::ordered_json::object();
    prefixed["domainType"] = "tag";
    // The map is kept in a named local because items() refers to it; called on a temporary, it
    // could leave the loop reading a destroyed object. A key such as id becomes tag.id.
    const nlohmann::ordered_json plain = toMap();
    for (const auto &[key, value] : plain.items())
        prefixed["tag." + key] = value;
    return prefixed;
}

widget_spec::ArgbColor TagModel::colorAsColor() const
{
    // The fallback affects just the returned colour; the color text keeps what was stored, and
    // toMap() still writes it.
    return widget_spec::parseColor(color).value_or(widget_spec::ArgbColor{0xFF9E9E9EU});
}

QString TagModel::toString() const
{
    return QStringLiteral("TagModel(integration: ") + integration + QStringLiteral(", id: ") + id
           + QStringLiteral(", tagTypeCode: ") + tagTypeCode + QStringLiteral(", startTime: ")
           + startTime.toString() + QStringLiteral(", endTime: ") + endTime.toString()
           + QStringLiteral(", startDay: ") + startDay.toString() + QStringLiteral(", endDay: ")
           + endDay.toString() + QStringLiteral(", comment: ") + optionalText(comment, true)
           + QStringLiteral(", customName: ") + optionalText(customName, true)
           + QStringLiteral(", color: ") + color + u')';
}

bool TagModel::operator==(const TagModel &other) const
{
    return integration == other.integration && id == other.id && tagTypeCode == other.tagTypeCode
           && startTime == other.startTime && endTime == other.endTime && startDay == other.startDay
           && endDay == other.endDay && comment == other.comment && customName == other.customName
           && color == other.color;
}

std::size_t qHash(const TagModel &tag, std::size_t seed)
{
    // Takes in the ten fields that operator== compares. Hashing sessionId or abstractTagId as well
    // could give tags that compare equal different hashes, and a QSet or QHash might then keep
    // both.
    const std::size_t hash = qHash(tag.integration) ^ qHash(tag.id) ^ qHash(tag.tagTypeCode)
                             ^ timeHash(tag.startTime) ^ timeHash(tag.endTime)
                             ^ timeHash(tag.startDay) ^ timeHash(tag.endDay) ^ textHash(tag.comment)
                             ^ textHash(tag.customName) ^ qHash(tag.color);
    return hash ^ seed;
}

} // namespace tavrolo::session_routes
