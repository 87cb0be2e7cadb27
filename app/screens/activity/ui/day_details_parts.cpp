/*
 * Builds the small parts that detail pages share: a heading, two analysis buttons and the open
 * analysis panel. Nothing here remembers whether the analysis is open; the buttons just run the
 * caller's toggle. Two functions append to the caller's layout, and the other two return a widget
 * for the caller to place.
 */
#include "screens/activity/ui/day_details_parts.h"

#include "l10n/l10n.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::activity_ui {

using l10n::L10n;

QLabel *boldSectionHeading(const QString &text)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QLabel *label =
        training_details_view::styledLabel(text, theme.text.titleSmall, theme.scheme.onSurface);
    // Changing a copy of the label's font and setting it back adds the weight and keeps the family
    // and size of the style.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

kit::TavroloIconButton *analysisToggleButton(std::function<void()> toggle,
                                             const QString &objectName)
{
    auto *button = new kit::TavroloIconButton(
        kit::icons::sparkles,
        kit::IconButtonFrame::Bordered,
        {.onPressed = std::move(toggle), .tooltip = L10n::pick(u"AI analysis", u"AI-analyysi")});
    button->setObjectName(objectName);
    return button;
}

void addAskAnalysisRow(QVBoxLayout *body, std::function<void()> toggle, const QString &objectName)
{
    body->addSpacing(12);
    auto *ask =
        new kit::TavroloButton(L10n::pick(u"Ask Tavrolo AI", u"Kysy Tavrolo AI:lta"),
                               {.onPressed = std::move(toggle), .icon = kit::icons::sparkles});
    ask->setObjectName(objectName);
    auto *askRow = new QHBoxLayout;
    askRow->addWidget(ask);
    // The stretch takes the rest of the row, so the button is not widened to the full page.
    askRow->addStretch(1);
    body->addLayout(askRow);
}

void addOpenAnalysisPanel(QVBoxLayout *body,
                          runtime::ServiceRegistry &registry,
                          agent::AnalysisPanelOptions options,
                          QWidget *parent)
{
    QWidget *panel = agent::buildAnalysisPanel(registry, std::move(options), parent);
    // Leaving before the spacing is added means a missing panel leaves no 12 px gap behind.
    if (!panel)
        return;
    body->addSpacing(12);
    body->addWidget(panel);
}

} // namespace tavrolo::activity_ui
