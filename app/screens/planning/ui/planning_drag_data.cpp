/*
 * Packs workout templates and planned sessions into drag data under two MIME types of their own
 * and reads them back at the drop. A template travels as its bare id, a session as a compact JSON
 * object. Both readers answer nullopt for a null pointer, another format or an empty id, so a drop
 * target can try one after the other.
 */
#include "screens/planning/ui/planning_drag_data.h"

#include "features/planning/training_session_template.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace tavrolo::planning {

namespace {

const QString templateMimeType = QStringLiteral("application/x-tavrolo-workout-template");
const QString plannedSessionMimeType = QStringLiteral("application/x-tavrolo-planned-session");

} // namespace

QMimeData *templateDragData(const TrainingSessionTemplate &shown)
{
    // Nothing owns the new object yet: the caller takes it over and usually passes it on to a
    // QDrag, which then owns it.
    auto *data = new QMimeData;
    data->setData(templateMimeType, shown.id.toUtf8());
    return data;
}

std::optional<QString> draggedTemplateId(const QMimeData *data)
{
    if (data == nullptr || !data->hasFormat(templateMimeType)) {
        return std::nullopt;
    }
    const QString id = QString::fromUtf8(data->data(templateMimeType));
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QMimeData *plannedSessionDragData(const DraggedPlannedSession &session)
{
    // The time travels as text so that the whole 64-bit count comes back without a detour through
    // a double. The UTC flag goes with it, because the count alone can't tell a UTC date from a
    // local one.
    const QJsonObject payload{
        {QStringLiteral("id"), session.id},
        {QStringLiteral("templateId"), session.templateId},
        {QStringLiteral("scheduledMicros"),
         QString::number(session.scheduledDate.microsecondsSinceEpoch())},
        {QStringLiteral("scheduledUtc"), session.scheduledDate.isUtc()},
    };
    auto *data = new QMimeData;
    data->setData(plannedSessionMimeType, QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return data;
}

std::optional<DraggedPlannedSession> draggedPlannedSession(const QMimeData *data)
{
    if (data == nullptr || !data->hasFormat(plannedSessionMimeType)) {
        return std::nullopt;
    }
    // Malformed JSON gives a null document and so an empty object, which the id check below turns
    // away.
    const QJsonObject payload =
        QJsonDocument::fromJson(data->data(plannedSessionMimeType)).object();
    const QString id = payload.value(QStringLiteral("id")).toString();
    bool parsed = false;
    const qint64 micros =
        payload.value(QStringLiteral("scheduledMicros")).toString().toLongLong(&parsed);
    // The parse flag decides, not the number, since 0 is a valid time.
    if (id.isEmpty() || !parsed) {
        return std::nullopt;
    }
    return DraggedPlannedSession{
        id,
        payload.value(QStringLiteral("templateId")).toString(),
        common::DateTime::fromMicrosecondsSinceEpoch(
            micros, payload.value(QStringLiteral("scheduledUtc")).toBool())};
}

} // namespace tavrolo::planning
