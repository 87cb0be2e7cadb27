#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavrolo::settings_ui {

/// The page sheet a phone zone editor is shown in: the title and a save button in its header,
/// no close button. A save runs once at a time; a failing one keeps the sheet open with
/// "Save failed: Error saving: " and the error.
class ZoneSelectionBottomSheet final
{
public:
    /// Throws the save's error.
    using SaveAction = std::function<QCoro::Task<void>()>;

    /// True after a successful save; nothing when dismissed. The sheet takes the editor.
    static QCoro::Task<std::optional<bool>>
    show(QWidget *context, QWidget *editor, SaveAction onSave, QString title);
};

} // namespace tavrolo::settings_ui
