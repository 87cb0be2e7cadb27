#pragma once

#include "data/database/abstract_tags_table.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace tavrolo::kit {
class TavroloTextField;
}

namespace tavrolo::tags_ui {

/// The form that creates a catalogue tag, or edits `editedTag`. It never closes a window:
/// `onDone` runs on "Cancel" and after a successful save, and the host removes the form.
class AddTagView final : public QWidget
{
    Q_OBJECT

public:
    AddTagView(std::function<void()> onDone,
               std::optional<database::AbstractTag> editedTag = std::nullopt,
               QWidget *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_editedTag.has_value(); }

    [[nodiscard]] std::uint32_t selectedColor() const { return m_color; }

    void setSelectedColor(std::uint32_t argb);

    [[nodiscard]] QString errorText() const { return m_error; }

    /// Validates and writes; the error shows under the name field, else `onDone` runs.
    QCoro::Task<void> save();

private:
    void setError(QString error);

    std::function<void()> m_onDone;
    std::optional<database::AbstractTag> m_editedTag;
    std::uint32_t m_color;
    QString m_error;
    kit::TavroloTextField *m_name = nullptr;
    bool m_saving = false;
};

} // namespace tavrolo::tags_ui
