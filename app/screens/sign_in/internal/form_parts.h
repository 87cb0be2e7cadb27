#pragma once

#include "runtime/rx.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QWidget;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::sign_in::internal {

inline constexpr int formMaxWidth = 400;
inline constexpr int loadingIconSize = 120;

/// A one-line field named `objectName` that writes its edits to `value` and shows it when it
/// changes elsewhere (a cleared field).
kit::TavroloDenseTextField *boundField(runtime::Rx<QString> &value,
                                       const QString &label,
                                       const QString &objectName,
                                       QWidget *parent,
                                       bool obscure = false,
                                       QWidget *suffix = nullptr,
                                       const QString &hint = {});

/// Shows the error under the field while there is one.
void bindError(kit::TavroloDenseTextField *field, runtime::Rx<std::optional<QString>> &error);

/// Hides or shows the editor's characters.
void setObscured(kit::TavroloDenseTextField *field, bool obscured);

/// The heading of a form.
QLabel *formHeading(const QString &text, QWidget *parent);

/// The full-width button, replaced by the riding bike while `loading` is on.
QStackedWidget *buttonOrBike(QWidget *button, runtime::Rx<bool> &loading, QWidget *parent);

} // namespace tavrolo::sign_in::internal
