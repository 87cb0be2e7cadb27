/*
 * Small building blocks for the AI settings page: labels that take their look from the theme
 * tokens, and plain boxes for layout. A TextRole is turned into a text style by styleOf() when the
 * label's styling callback runs. The box helpers return widgets without a parent, so the caller
 * must place each one in a layout or give it a parent.
 */
#include "features/settings/ui/internal/ai_page_parts.h"

#include "features/agent/store/skill_store.h"
#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/text_style.h"
#include "tavrolo_ui_library/kit/theme_tokens.h"
#include "tavrolo_ui_library/kit/themed_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::settings_ui::internal {

namespace {

kit::TextStyle styleOf(const kit::AppTextTheme &text, TextRole role)
{
    switch (role) {
    case TextRole::title:
        return text.titleMedium;
    case TextRole::heading:
        return text.titleSmall;
    case TextRole::body:
        return text.bodyMedium;
    case TextRole::small:
        return text.bodySmall;
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a style.
    return text.bodyMedium;
}

} // namespace

std::shared_ptr<agent::SkillStore> registeredSkillStore()
{
    return runtime::ServiceRegistry::instance().tryFind<agent::SkillStore>();
}

QLabel *
themedText(const QString &text, TextRole role, double opacity, QWidget *parent, bool singleLine)
{
    return kit::makeThemedLabel(
        text,
        [role, opacity](const kit::ThemeTokens &tokens) {
            QColor color = tokens.app.scheme.onSurface;
            // Replaces the alpha of onSurface rather than multiplying it, so opacity must lie
            // between 0 and 1.
            color.setAlphaF(static_cast<float>(opacity));
            return styleOf(tokens.app.text, role).withColor(color);
        },
        parent,
        singleLine);
}

// The caller's `layout` pointer is overwritten with the new column, which the box owns.
QWidget *columnBox(QVBoxLayout *&layout, int spacing, QMargins margins)
{
    auto *box = new QWidget;
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return box;
}

QWidget *rightAligned(QWidget *widget)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch has to come before the widget: it takes the spare width and pushes the widget
    // right.
    layout->addStretch(1);
    layout->addWidget(widget);
    return row;
}

} // namespace tavrolo::settings_ui::internal
