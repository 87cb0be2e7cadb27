#pragma once

#include "features/settings/ui/agent_settings_form.h"
#include "tavrolo_ui_library/kit/icons.h"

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
/// The phone form's row that shows a value and opens a choice when tapped.
[[nodiscard]] QWidget *navigationRow(const QString &title,
                                     const QString &value,
                                     std::function<void()> onTap,
                                     const QString &objectName,
                                     QWidget *parent);
/// The phone form's row that runs an action; inactive rows ignore taps.
[[nodiscard]] QWidget *actionRow(const QString &title,
                                 std::function<void()> onTap,
                                 const QString &objectName,
                                 QWidget *parent);
/// Opens the phone sheet titled so with one row per label and hands the picked index on.
void pickFromSheet(QWidget *context,
                   const QString &title,
                   const QStringList &labels,
                   std::function<void(int)> onPicked);

} // namespace tavrolo::settings_ui::internal
