#pragma once

#include "features/training/model/training_session.h"
#include "features/training/recorded_session.h"
#include "features/training/tcx/tcx_parser.h"
#include "support/file_io.h"

#include <optional>

namespace tavrolo::training::testing {

/// The session of a recorded activity file, FIT or (by its ending) TCX; none when the file
/// cannot be read or holds no activity.
inline std::optional<TrainingSession> parseRecordedFile(const QString &path)
{
    const QByteArray data = tavrolo::testing::readFileBytes(path);
    if (data.isEmpty())
        return std::nullopt;
    if (path.endsWith(QStringLiteral(".tcx"))) {
        auto result = tcx::parseTcx(data);
        return result ? *result : std::nullopt;
    }
    return parseFitBytes(data);
}

} // namespace tavrolo::training::testing
