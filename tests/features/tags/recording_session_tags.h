#pragma once

#include "features/tags/session_tag_service.h"

#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::tags::testing {

/// Session tags that record what is assigned and removed; none are listed. An assignment can
/// be made to fail and a removal to throw.
class RecordingSessionTags final : public SessionTagService
{
public:
    std::vector<database::Tag> assigned;
    QStringList removed;
    std::optional<QString> failAssignWith;
    bool throwOnRemove = false;

    QCoro::Task<std::vector<session_routes::TagModel>> tagsForSession(QString) override
    {
        co_return std::vector<session_routes::TagModel>{};
    }

    QCoro::Task<std::vector<database::AbstractTag>> abstractTags() override
    {
        co_return std::vector<database::AbstractTag>{};
    }

    QCoro::Task<common::Result<void, TagFailure>> assignTagToSession(database::Tag tag) override
    {
        if (failAssignWith) {
            co_return common::Failure{TagFailure{*failAssignWith}};
        }
        assigned.push_back(tag);
        co_return common::noValueSuccess;
    }

    QCoro::Task<common::Result<void, TagFailure>> removeTagFromSession(QString id) override
    {
        if (throwOnRemove) {
            throw std::runtime_error("locked");
        }
        removed << id;
        co_return common::noValueSuccess;
    }
};

} // namespace tavrolo::tags::testing
