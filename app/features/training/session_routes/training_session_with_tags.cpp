#include "features/training/session_routes/training_session_with_tags.h"

#include <QHashFunctions>
#include <QStringList>

namespace tavrolo::session_routes {

TrainingSessionWithTags::TrainingSessionWithTags(training::TrainingSession trainingSession,
                                                 std::vector<TagModel> tags)
    : m_trainingSession(std::move(trainingSession))
    , m_tags(std::move(tags))
{}

nlohmann::ordered_json TrainingSessionWithTags::toMap() const
{
    nlohmann::ordered_json tagMaps = nlohmann::ordered_json::array();
    for (const TagModel &tag : m_tags) {
        tagMaps.push_back(tag.toMap());
    }
    return {{"trainingSession", m_trainingSession.toMap()}, {"tags", std::move(tagMaps)}};
}

QString TrainingSessionWithTags::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TrainingSessionWithTags::toString() const
{
    QStringList tagTexts;
    for (const TagModel &tag : m_tags) {
        tagTexts << tag.toString();
    }
    return QStringLiteral("TrainingSessionWithTags(trainingSession: ")
           + m_trainingSession.toString() + QStringLiteral(", tags: [")
           + tagTexts.join(QStringLiteral(", ")) + QStringLiteral("])");
}

bool TrainingSessionWithTags::operator==(const TrainingSessionWithTags &other) const
{
    return this == &other
           || (m_trainingSession == other.m_trainingSession && m_tags == other.m_tags);
}

std::size_t qHash(const TrainingSessionWithTags &value, std::size_t seed)
{
    std::size_t tagsHash = 0;
    QtPrivate::QHashCombine combine;
    for (const TagModel &tag : value.tags()) {
        tagsHash = combine(tagsHash, qHash(tag));
    }
    return qHash(value.trainingSession(), seed) ^ tagsHash;
}

} // namespace tavrolo::session_routes
