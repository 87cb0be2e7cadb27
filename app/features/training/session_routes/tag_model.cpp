#include "features/training/session_routes/tag_model.h"

#include <QHashFunctions>
#include <QStringList>

namespace tavrolo::session_routes {

namespace {

nlohmann::ordered_json optionalText(const std::optional<QString> &text)
{
    return text ? nlohmann::ordered_json(text->toStdString()) : nlohmann::ordered_json();
}

QString optionalText(const std::optional<QString> &text, bool)
{
    return text ? *text : QStringLiteral("null");
}

} // namespace

QString TagModel::displayName() const
{
    return customName ? *customName : tagTypeCode;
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

QString TagModel::toString() const
{
    const QStringList parts = {
        QStringLiteral("integration: ") + integration,
        QStringLiteral("id: ") + id,
        QStringLiteral("tagTypeCode: ") + tagTypeCode,
        QStringLiteral("startTime: ") + startTime.toString(),
        QStringLiteral("endTime: ") + endTime.toString(),
        QStringLiteral("startDay: ") + startDay.toString(),
        QStringLiteral("endDay: ") + endDay.toString(),
        QStringLiteral("comment: ") + optionalText(comment, true),
        QStringLiteral("customName: ") + optionalText(customName, true),
        QStringLiteral("sessionId: ") + optionalText(sessionId, true),
        QStringLiteral("color: ") + color,
        QStringLiteral("abstractTagId: ") + abstractTagId,
    };
    return QStringLiteral("TagModel(") + parts.join(QStringLiteral(", ")) + u')';
}

std::size_t qHash(const TagModel &tag, std::size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, tag.integration);
    seed = combine(seed, tag.id);
    seed = combine(seed, tag.tagTypeCode);
    for (const common::DateTime &time : {tag.startTime, tag.endTime, tag.startDay, tag.endDay}) {
        seed = combine(seed, time.microsecondsSinceEpoch());
        seed = combine(seed, time.isUtc());
    }
    for (const auto *text : {&tag.comment, &tag.customName, &tag.sessionId}) {
        seed = combine(seed, text->has_value());
        seed = combine(seed, text->value_or(QString()));
    }
    seed = combine(seed, tag.color);
    return combine(seed, tag.abstractTagId);
}

} // namespace tavrolo::session_routes
