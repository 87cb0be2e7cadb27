#pragma once

#include "data/database/database_fwd.h"
#include "runtime/clock.h"

#include <QDateTime>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::agent_chat {

/// The sport types of the stored training sessions: distinct, sorted.
QCoro::Task<QStringList> getAllSportTypes(std::shared_ptr<database::TavroloDatabase> database);

/// The sport types read at most once per 30 seconds. Calls made while a read runs get the list
/// from before it (empty before the first read), and a failed read keeps the old list for the
/// 30 seconds while the failure reaches its caller.
class SportTypeCache final
{
public:
    explicit SportTypeCache(std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());

    QCoro::Task<QStringList> get(std::shared_ptr<database::TavroloDatabase> database);

private:
    std::shared_ptr<runtime::Clock> m_clock;
    std::optional<QDateTime> m_fetchedAt;
    QStringList m_sportTypes;
};

/// The sport types through the process-wide cache all chats share.
QCoro::Task<QStringList>
cachedGetAllSportTypes(std::shared_ptr<database::TavroloDatabase> database);

} // namespace tavrolo::agent_chat
