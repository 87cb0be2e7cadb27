#pragma once

#include "screens/common_components/metric_picker/graph_limit_editor_controller.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::metric_picker {

/// The controls the limit editor's rows and the limits sheet share.
[[nodiscard]] QWidget *makeLimitTypeDropdown(std::optional<LimitType> value,
                                             const QString &placeholder,
                                             std::function<void(const LimitType &)> onChanged,
                                             QWidget *parent);

/// A "Color" button filled with the colour, its label in black or white to stay readable.
[[nodiscard]] QWidget *makeLimitColorButton(ArgbColor color,
                                            std::function<void()> onPressed,
                                            QWidget *parent,
                                            bool fullWidth = false,
                                            kit::Icon icon = {});

/// A square of the size filled with the colour, its corners rounded by the radius (half the
/// size: a dot).
[[nodiscard]] QWidget *
makeLimitColorMark(ArgbColor color, int size, double radius, QWidget *parent);

/// A "Value" field holding the text.
[[nodiscard]] kit::TavroloDenseTextFieldOptions limitValueFieldOptions(const QString &text);

/// Ids, colours and types: what changes the rows' widgets (a value alone does not).
[[nodiscard]] bool sameLimitControls(const std::vector<GraphLimit> &a,
                                     const std::vector<GraphLimit> &b);

} // namespace tavrolo::metric_picker
