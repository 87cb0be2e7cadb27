/*
 * Pairs a training session with its tags and turns the pair into JSON, readable text, an equality
 * result and a hash. The JSON text is built from toMap, so the two forms stay in step, and the
 * hash depends on tag order just as equality does.
 */
#include "features/training/session_routes/training_session_with_tags.h"

#include "common/json_array_of.h"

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
    return {{"trainingSession", m_trainingSession.toMap()},
            {"tags", common::jsonArrayOf<nlohmann::ordered_json>(m_tags, &TagModel::toMap)}};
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

// Equal pairs must hash alike, so nothing that operator== ignores may be mixed in here. The seed
// reaches only the session's hash; with no tags the result is that hash unchanged, as XOR with 0
// alters nothing.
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
