/*
 * Declares a widget's text body with its JSON conversion, equality and hash.
 */
#pragma once

#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <cstddef>

namespace tavrolo::widget_spec {

/// The text body of a widget.
struct WidgetContent
{
    QString text{};

    // Fails when map is not an object or its text cannot be read.
    [[nodiscard]] static ReadResult<WidgetContent> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    bool operator==(const WidgetContent &) const = default;
};

std::size_t qHash(const WidgetContent &content, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
