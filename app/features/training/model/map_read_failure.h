#pragma once

#include "common/result.h"

#include <QString>

namespace tavrolo::training {

/// Why a map form could not be read: the first key that was missing or held the wrong kind
/// of value. Nothing is built when a read fails.
struct MapReadFailure
{
    /// Where the value sits, e.g. "sessions[0].laps[2].hr_samples".
    QString path;
    /// What was expected there, e.g. "an integer".
    QString expected;

    /// "Type failure at <path>: expected <expected>".
    [[nodiscard]] QString message() const;

    /// The same failure seen from one level up.
    [[nodiscard]] MapReadFailure under(const QString &parent) const;

    bool operator==(const MapReadFailure &) const = default;
};

template<typename T>
using MapResult = common::Result<T, MapReadFailure>;

} // namespace tavrolo::training
