#pragma once

#include "screens/settings/ui/agent_settings_form.h"
#include "ui_kit/kit/icons.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::settings_ui::internal {

inline constexpr kit::Icon alertIcon{0xE077};
inline constexpr kit::Icon checkCircleIcon{0xE07C};
inline constexpr kit::Icon eyeIcon{0xE0BA};
inline constexpr kit::Icon eyeOffIcon{0xE0BB};
inline constexpr kit::Icon folderOpenIcon{0xE247};

/// What every part of the AI provider form is built from.
struct AgentFormContext
{
    AgentSettingsController *controller = nullptr;
    AgentSettingsFormLayout layout = AgentSettingsFormLayout::desktop;

    [[nodiscard]] bool mobile() const { return layout == AgentSettingsFormLayout::mobile; }
};

/// The Tavrolo Cloud tab: what it does and whether the account is signed in.
void addCloudTab(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent);
/// The API provider sub-tab: preset, wire format, saved configurations and the HTTP fields.
void addApiProviderTab(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent);
/// The on-device model sub-tab: engine, model source, the catalogue model's card or the path.
void addLocalModelTab(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent);

/// A small text in the dimmed colour, wrapping.
[[nodiscard]] QLabel *dimmedText(const QString &text, QWidget *parent);
/// A small text in the colour, wrapping.
[[nodiscard]] QLabel *smallText(const QString &text, const QColor &color, QWidget *parent);
/// A caption above a control (the phone form's field captions).
[[nodiscard]] QLabel *caption(const QString &text, QWidget *parent);

/// A choice on the phone form: a row showing the current value that, when tapped, opens a
/// sheet of the labels (read at that moment) and hands the picked index on.
struct SheetChoice
{
    QString rowTitle;
    QString value;
    QString sheetTitle;
    std::function<QStringList()> labels;
    std::function<void(int)> onPicked;
    QString objectName;
};

/// The phone form's row of the choice; its sheet opens over `parent`.
[[nodiscard]] QWidget *sheetChoiceRow(SheetChoice choice, QWidget *parent);

/// A choice's labels: one per item that `items()` gives when the sheet opens.
template<typename Items, typename Label>
[[nodiscard]] std::function<QStringList()> labelsOf(Items items, Label label)
{
    return [items, label] {
        QStringList labels;
        for (const auto &item : std::invoke(items)) {
            labels << std::invoke(label, item);
        }
        return labels;
    };
}

/// The phone form's row that runs an action; inactive rows ignore taps.
[[nodiscard]] QWidget *actionRow(const QString &title,
                                 std::function<void()> onTap,
                                 const QString &objectName,
                                 QWidget *parent);

} // namespace tavrolo::settings_ui::internal
