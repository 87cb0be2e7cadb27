#pragma once

#include "ui_kit/kit/icons.h"

#include <QMargins>
#include <QString>

#include <memory>

class QLabel;
class QLayout;
class QVBoxLayout;
class QHBoxLayout;
class QWidget;

namespace tavrolo::agent {
class SkillStore;
}

namespace tavrolo::settings_ui::internal {

/// The glyphs of the AI settings and skills pages.
namespace glyphs {
inline constexpr kit::Icon copy{0xE09E};
inline constexpr kit::Icon manageSkills{0xE29A};
inline constexpr kit::Icon more{0xE0B6};
inline constexpr kit::Icon saveHeader{0xE14D};
inline constexpr kit::Icon saveButton{0xE06C};
inline constexpr kit::Icon newSkill{0xE13D};
inline constexpr kit::Icon importSkill{0xE0B2};
inline constexpr kit::Icon back{0xE048};
inline constexpr kit::Icon edit{0xE1F9};
inline constexpr kit::Icon share{0xE156};
inline constexpr kit::Icon remove{0xE18E};
inline constexpr kit::Icon close{0xE1B2};
} // namespace glyphs

enum class TextRole { title, heading, body, small };

/// The registered skill store; null while the application has none.
[[nodiscard]] std::shared_ptr<agent::SkillStore> registeredSkillStore();

/// A plain-text label whose style and colour (the surface's text at `opacity`) follow the theme.
QLabel *themedText(const QString &text,
                   TextRole role,
                   double opacity = 1.0,
                   QWidget *parent = nullptr,
                   bool singleLine = false);

/// Keeps a wrapping label to `lines` lines at every width, the last one cut with an ellipsis.
void limitToLines(QLabel *label, int lines);

/// A plain box with a column of `spacing`.
QWidget *columnBox(QVBoxLayout *&layout, int spacing = 0, QMargins margins = {});

/// The widget right-aligned in a row of its own.
QWidget *rightAligned(QWidget *widget);

} // namespace tavrolo::settings_ui::internal
