#pragma once

#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "support/fixtures.h"

#include <QFile>

#include <cstdint>
#include <optional>

namespace tavrolo::training::testing {

/// The session of FIT bytes; none when they hold none.
inline std::optional<TrainingSession> parseFitBytes(const QByteArray &bytes)
{
    auto result = fit_parser::parseFit(
        fit::ByteView(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())));
    return result ? *result : std::nullopt;
}

/// The recorded FIT file (a path below the recorded files, as fixturePath takes it) as a
/// session; none when it cannot be read or holds none.
inline std::optional<TrainingSession> readRecordedSession(const QString &relative)
{
    QFile file(tavrolo::testing::fixturePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseFitBytes(file.readAll());
}

/// A recorded ride with power, heart rate, laps and positions, as fixturePath takes it.
inline const QString recordedRide =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

/// The recorded ride as a session; none when it cannot be read.
inline std::optional<TrainingSession> readRecordedRide()
{
    return readRecordedSession(recordedRide);
}

} // namespace tavrolo::training::testing
