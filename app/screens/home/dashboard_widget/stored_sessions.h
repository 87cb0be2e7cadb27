#pragma once

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::home {

/// Whether the store holds no training session at all: an empty dashboard widget then says
/// that none is stored yet, as no range, filter or edit of it would show one. False without a
/// store.
[[nodiscard]] QCoro::Task<bool>
noTrainingSessionStored(std::shared_ptr<database::TavroloDatabase> database);

} // namespace tavrolo::home
