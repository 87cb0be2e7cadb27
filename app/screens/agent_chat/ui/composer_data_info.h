#pragma once

#include "data/database/database_fwd.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::agent_chat {

/// What the composer's data-info chips count.
struct ComposerDataInfo
{
    QStringList integrations;
    QStringList sportTypes;
};

/// The integrations with stored data (unless the host gives its own) and the stored sessions'
/// sport types, both from their owners' 30-second caches. A failed read leaves its list empty.
[[nodiscard]] QCoro::Task<ComposerDataInfo>
loadComposerDataInfo(std::shared_ptr<database::TavroloDatabase> database, bool integrationsGiven);

} // namespace tavrolo::agent_chat
