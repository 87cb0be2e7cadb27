/*
 * Shows a skill read-only in two frames around the same body widget: a fixed-size dialog that
 * paints its own rounded box, and a page sheet that brings its own header. Each frame adds a copy
 * action that passes the skill to copySkillBody. Both work on their own copy of the skill, taken
 * when they are opened, so later changes to the stored skill do not show in them.
 */
#include "screens/settings/ui/skill_detail_dialog.h"

#include "l10n/l10n.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "screens/settings/ui/skill_edits.h"
#include "screens/settings/ui/skill_presentation.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::settings_ui {

using internal::TextRole;
using l10n::L10n;

namespace {

constexpr int wideScreen = 700;

// Shared by the dialog's button and the sheet's tooltip, so the two always read the same.
QString copyLabel()
{
    return L10n::pick(u"Copy to clipboard", u"Kopioi leikepöydälle");
}

} // namespace

// Rounds to whole pixels: a 1920 x 1080 screen gives 760 x 950 (950.4 rounded), a 400 x 800 one
// gives 376 x 720.
QSize skillDetailDialogSize(QSize screen)
{
    const bool wide = screen.width() >= wideScreen;
    const int width = wide ? 760 : static_cast<int>(std::lround(screen.width() * 0.94));
    const int height = static_cast<int>(std::lround(screen.height() * (wide ? 0.88 : 0.90)));
    return {width, height};
}

// Reads the skill only while building, so the reference need not outlive the constructor. The
// caller picks the padding because the dialog and the sheet leave different room around the text.
SkillDetailBody::SkillDetailBody(const agent::AgentSkill &skill, QMargins padding, QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("skillDetailBody"));
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 0, padding);
    content->setAutoFillBackground(false);
    auto selectable = [](QLabel *label) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    auto *meta = selectable(internal::themedText(skillMetaLine(skill), TextRole::small, 0.6));
    meta->setObjectName(QStringLiteral("skillDetailMeta"));
    column->addWidget(meta);
    column->addSpacing(12);
    auto *description = selectable(internal::themedText(skill.description, TextRole::body, 0.8));
    // Changes a copy of the label's font, so the family and size set by the text role stay as they
    // are.
    QFont italic = description->font();
    italic.setItalic(true);
    description->setFont(italic);
    description->setObjectName(QStringLiteral("skillDetailDescription"));
    column->addWidget(description);
    column->addSpacing(16);
    column->addWidget(
        kit::makeFilledDivider(kit::ThemeService::current().app.scheme.outlineVariant, content));
    column->addSpacing(16);
    auto *markdown = new content_widgets::TavroloMarkdownBody(
        skill.body,
        content_widgets::createTavroloMarkdownStyleSheet(kit::ThemeService::current().app),
        {});
    markdown->setObjectName(QStringLiteral("skillDetailInstructions"));
    column->addWidget(markdown);
    // The content is stretched to at least the height of the view; this takes up the spare room,
    // so a short skill stays at the top.
    column->addStretch(1);

    m_scroll->setObjectName(QStringLiteral("skillDetailScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the width of the view so that long lines wrap. Without it wide text
    // would be cut off, since the horizontal bar is switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

// The size is fixed here from the given screen size and does not follow later changes of the
// screen. The header keeps its natural height and the body, with stretch 1, takes the rest.
SkillDetailDialog::SkillDetailDialog(agent::AgentSkill skill, QSize screen, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skillDetailDialog"));
    setFixedSize(skillDetailDialogSize(screen));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 16, 8);
    row->setSpacing(8);
    auto *close =
        new kit::TavroloIconButton(internal::glyphs::close,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [this] { kit::OverlayHost::finish(this); },
                                    .tooltip = L10n::pick(u"Close", u"Sulje"),
                                    .iconSize = 18.0});
    close->setObjectName(QStringLiteral("skillDetailClose"));
    row->addWidget(close);
    row->addWidget(internal::themedText(skill.name, TextRole::title, 1.0, header, true), 1);
    // Captures the skill by value: the constructor's parameter is gone by the time the button is
    // pressed.
    auto *copy =
        new kit::TavroloTextButton(copyLabel(),
                                   {.onPressed = [this, skill] { copySkillBody(this, skill); },
                                    .leading = internal::glyphs::copy});
    copy->setObjectName(QStringLiteral("skillDetailCopy"));
    row->addWidget(copy);
    layout->addWidget(header);
    layout->addWidget(new SkillDetailBody(skill, {24, 24, 24, 24}, this), 1);
}

void SkillDetailDialog::paintEvent(QPaintEvent *)
{
    // Read on each paint, so a new theme's colours appear with the next repaint.
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = scheme.outlineVariant;
    border.setAlphaF(0.5F);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(scheme.surface);
    // A 1 px pen is centred on the outline, so the box is drawn half a pixel inside: at a width of
    // 760 it runs from 0.5 to 759.5 and the stroke fills whole pixels. On the bare edge half of
    // the line would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// Takes the skill by value because the coroutine goes on after the caller's own copy may be gone.
QCoro::Task<void> showSkillDetailSheet(QWidget *context, agent::AgentSkill skill)
{
    kit::PageSheetOptions options{
        .title = skill.name,
        .trailing =
            [skill] {
                // The press copies while the sheet that holds the button is shown.
                const auto held = std::make_shared<QPointer<QWidget>>();
                // The press handler needs the button it belongs to, but that pointer exists only
                // after the constructor returns. The shared slot is therefore filled just below,
                // and it turns null once the button is destroyed.
                auto *copy = new kit::TavroloIconButton(internal::glyphs::copy,
                                                        kit::IconButtonFrame::Borderless,
                                                        {.onPressed =
                                                             [held, skill] {
                                                                 if (*held)
                                                                     copySkillBody(*held, skill);
                                                             },
                                                         .tooltip = copyLabel(),
                                                         .iconSize = 20.0});
                *held = copy;
                copy->setObjectName(QStringLiteral("skillDetailSheetCopy"));
                return static_cast<QWidget *>(copy);
            },
        .headerAtEveryWidth = true};
    // Runs when the sheet asks for its body, so it carries its own copy of the skill.
    const kit::SurfaceBuilder builder = [skill] {
        return static_cast<QWidget *>(new SkillDetailBody(skill, {16, 8, 16, 24}));
    };
    co_await kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
}

} // namespace tavrolo::settings_ui
