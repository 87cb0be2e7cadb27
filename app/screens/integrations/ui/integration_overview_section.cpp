/*
 * Lays out a provider's overview as one fixed column: title, access box, data heading, data text
 * and a muted note. Everything happens in the constructor, with fonts and colours read from the
 * current theme at that point. The bottom margin of 16 separates the section from what follows.
 */
#include "screens/integrations/ui/integration_overview_section.h"

#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::integrations {

IntegrationOverviewSection::IntegrationOverviewSection(Texts texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("integration_overview_section"));
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto &text = tokens.app.text;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(kit::makeStyledLabel(m_texts.title, text.titleMedium, this));
    column->addSpacing(12);
    column->addWidget(kit::makeTavroloTextInfoBox(m_texts.accessLabel, m_texts.accessText, this));
    column->addSpacing(16);
    column->addWidget(kit::makeStyledLabel(m_texts.dataTitle, text.titleSmall, this));
    column->addSpacing(8);
    column->addWidget(kit::makeStyledLabel(m_texts.dataText, text.bodySmall, this));
    column->addSpacing(10);
    // The colour is copied before its alpha is lowered to 0.72, so the shared theme tokens stay
    // unchanged and only the note is dimmed.
    QColor quiet = tokens.app.scheme.onSurface;
    quiet.setAlphaF(0.72F);
    column->addWidget(
        kit::makeStyledLabel(m_texts.overviewNote, text.bodySmall.withColor(quiet), this));
}

} // namespace tavrolo::integrations
