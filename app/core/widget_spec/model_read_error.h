#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace tavrolo::widget_spec {

/// The JSON form of every model here: keeps integers apart from reals and keeps key order.
using Json = nlohmann::ordered_json;

/// Why a model could not be read from its map form.
struct ModelReadError
{
    /// Path of the offending key from the outermost map read, e.g. "children[1].limits[0].value";
    /// empty when the map itself is wrong.
    QString key{};
    QString message{};

    /// The same error seen from the map that holds the failed one under parentKey.
    [[nodiscard]] ModelReadError within(const QString &parentKey) const;
    /// "key: message", or the message alone when there is no key.
    [[nodiscard]] QString toString() const;

    bool operator==(const ModelReadError &) const = default;
};

template<typename T>
using ReadResult = common::Result<T, ModelReadError>;

} // namespace tavrolo::widget_spec
