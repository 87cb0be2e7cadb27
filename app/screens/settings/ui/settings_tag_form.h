#pragma once

#include "data/database/abstract_tags_table.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::kit {
class HsvColorPicker;
class TavroloTextField;
} // namespace tavrolo::kit

namespace tavrolo::settings_ui {

/// "0x" and the lower-case ARGB hex digits without leading zeros: the colour text the settings'
/// tag form writes.
[[nodiscard]] QString settingsTagColorText(std::uint32_t argb);

/// The colour of a stored text, or the opaque standard blue when it names none.
[[nodiscard]] std::uint32_t settingsTagColor(const std::optional<QString> &text);

/// What the form writes for the name as typed: "custom_" and the name as id, the name as type
/// code and custom name, the edited tag's integration ("tavrolo" for a new tag).
[[nodiscard]] database::AbstractTag settingsFormTag(
    const QString &name, std::uint32_t color, const std::optional<database::AbstractTag> &edited);

/// The id a new tag of the name is stored under: "custom_" and the name, unless a stored tag
/// holds that id under another name (a renamed tag keeps the id of its first name); then a
/// fresh one, so the renamed tag is not overwritten. A stored tag of the same name is
/// overwritten: it takes the new colour.
[[nodiscard]] QString settingsNewTagId(const QString &name,
                                       const std::vector<database::AbstractTag> &stored);

struct AddOrUpdateTagViewOptions
{
    /// None: a new tag.
    std::optional<database::AbstractTag> tag{};
    std::function<void(const database::AbstractTag &)> onSaved{};
    std::function<void()> onCancel{};
    bool showTitle = true;
    bool hideActions = false;
};

/// The settings' tag form: the name, the note for another integration's tag, the colour and,
/// unless hidden, "Cancel" and "Create" or "Update". Saving writes through the tags notifier.
class AddOrUpdateTagView final : public QWidget
{
    Q_OBJECT

public:
    explicit AddOrUpdateTagView(AddOrUpdateTagViewOptions options, QWidget *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_options.tag.has_value(); }

    [[nodiscard]] QString name() const;

    [[nodiscard]] std::uint32_t color() const { return m_color; }

    void setColor(std::uint32_t argb);

    [[nodiscard]] const QString &errorText() const { return m_errorText; }

    /// Writes the tag; onSaved runs after a write, an error stays under the name.
    QCoro::Task<void> save();

private:
    AddOrUpdateTagViewOptions m_options;
    std::uint32_t m_color;
    QString m_errorText;
    kit::TavroloTextField *m_name = nullptr;
    kit::HsvColorPicker *m_picker = nullptr;
    bool m_saving = false;
};

} // namespace tavrolo::settings_ui
