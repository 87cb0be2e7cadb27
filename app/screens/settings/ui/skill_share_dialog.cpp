/*
 * Builds one widget in either of two forms, fixed by the constructor used. The share form reads a
 * skill from the store, shows its SKILL.md text and copies it. The import form hands pasted text
 * to importSkillMarkdown, then shows a bad text under the field and a store failure as a notice.
 * The import field and the error label are created only in the import form. Button handlers hold a
 * QPointer to the widget and check it before they use it.
 */
#include "screens/settings/ui/skill_share_dialog.h"

#include "common/ui_util.h"
#include "features/agent/store/skill_store.h"
#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "runtime/service_registry.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "screens/settings/ui/skill_edits.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using internal::TextRole;
using l10n::L10n;

namespace {

// The stretch goes in first, so buttons added later are pushed to the end of the row. The column
// owns the row once it is added.
QHBoxLayout *buttonRow(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    column->addLayout(row);
    return row;
}

} // namespace

SkillShareDialog::SkillShareDialog(const QString &skillName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skillShareDialog"));
    buildShare(skillName);
}

SkillShareDialog::SkillShareDialog(std::function<void()> onImported)
    : m_onImported(std::move(onImported))
{
    setObjectName(QStringLiteral("skillImportDialog"));
    buildImport();
}

SkillShareDialog *SkillShareDialog::importMode(std::function<void()> onImported)
{
    // Created without a parent, so the caller has to give it an owner.
    return new SkillShareDialog(std::move(onImported));
}

void SkillShareDialog::buildShare(const QString &skillName)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto store = internal::registeredSkillStore();
    // A missing store and an unknown name both end in nullopt, and so in the same "Skill not
    // found" line, after which no card or buttons are built.
    const auto skill = store ? store->skillByName(skillName) : std::nullopt;
    if (!skill) {
        auto *gone =
            internal::themedText(QStringLiteral("Skill not found: ") + skillName, TextRole::body);
        gone->setObjectName(QStringLiteral("skillShareNotFound"));
        column->addWidget(gone);
        return;
    }
    // Serialised once: the label and the Copy handler use this same string, so a later change to
    // the skill does not show until a new dialog is built.
    const QString text = agent_core::serializeSkillMarkdown(
        skill->body, skill->description, skill->name, skill->version, skill->whenToUse);
    column->addWidget(internal::themedText(
        QStringLiteral("Copy this SKILL.md content to share:"), TextRole::body, 0.8));
    column->addSpacing(16);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the label follow the viewport's width, so long lines wrap and the text grows downwards
    // within the fixed height.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *markdown = new QLabel(text);
    markdown->setObjectName(QStringLiteral("skillShareText"));
    // By default QLabel guesses the format and could render a skill body that holds HTML tags;
    // plain text shows the characters that Copy puts on the clipboard.
    markdown->setTextFormat(Qt::PlainText);
    markdown->setWordWrap(true);
    markdown->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    markdown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    markdown->setFont(QFont(QString(kit::monoFamily)));
    kit::followThemeTextColor(
        markdown, [](const kit::ThemeTokens &tokens) { return tokens.app.scheme.onSurface; });
    scroll->setWidget(markdown);
    scroll->setFixedHeight(300);
    auto *card = new kit::TavroloCard(scroll, {.padding = 12});
    // Measured once while building, on the window this widget belongs to at that moment; later
    // resizing does not change the card.
    if (!common::isMobileSize(window()->width()))
        card->setFixedWidth(600);
    column->addWidget(card);
    column->addSpacing(16);
    QHBoxLayout *row = buttonRow(column);
    const QPointer<SkillShareDialog> self(this);
    auto *copy =
        new kit::TavroloButton(L10n::pick(u"Copy to clipboard", u"Kopioi leikepöydälle"),
                               {.onPressed =
                                    [self, text] {
                                        // Copies before checking self, as the text is captured by
                                        // value and needs no dialog; only the notice does.
                                        platform::clipboard()->setText(text);
                                        if (self)
                                            kit::showTavroloSuccessSnackbar(
                                                self,
                                                kit::formatTavroloSnackbarMessage(
                                                    L10n::pick(u"Success", u"Onnistui"),
                                                    L10n::pick(u"Skill copied to clipboard",
                                                               u"Taito kopioitu leikepöydälle")));
                                    },
                                .icon = internal::glyphs::copy});
    copy->setObjectName(QStringLiteral("skillShareCopy"));
    row->addWidget(copy);
    auto *close = new kit::TavroloOutlinedButton(L10n::pick(u"Close", u"Sulje"), [self] {
        if (self)
            kit::OverlayHost::finish(self);
    });
    close->setObjectName(QStringLiteral("skillShareClose"));
    row->addWidget(close);
}

void SkillShareDialog::buildImport()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(internal::themedText(
        L10n::pick(u"Paste SKILL.md content here", u"Liitä SKILL.md-sisältö tähän"),
        TextRole::body,
        0.8));
    column->addSpacing(16);
    m_importField = new kit::TavroloTextField(
        {.field = {.hint = QStringLiteral("---\nname: my-skill\ndescription: Use when ...\n---\n"
                                          "# Markdown body"),
                   .lines = {.minLines = 8, .maxLines = 12}}});
    m_importField->setObjectName(QStringLiteral("skillImportField"));
    column->addWidget(m_importField);
    m_error = kit::makeThemedLabel(
        {},
        [](const kit::ThemeTokens &tokens) {
            return tokens.app.text.bodySmall.withColor(tokens.app.scheme.error);
        },
        this);
    m_error->setObjectName(QStringLiteral("skillImportError"));
    // The gap above the message is the label's own margin, so it goes away with the hidden label
    // and leaves no empty strip.
    m_error->setContentsMargins(0, 12, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(16);
    QHBoxLayout *row = buttonRow(column);
    const QPointer<SkillShareDialog> self(this);
    auto *cancel = new kit::TavroloOutlinedButton(L10n::pick(u"Cancel", u"Peruuta"), [self] {
        if (self)
            kit::OverlayHost::finish(self);
    });
    cancel->setObjectName(QStringLiteral("skillImportCancel"));
    row->addWidget(cancel);
    auto *save = new kit::TavroloButton(L10n::pick(u"Save", u"Tallenna"),
                                        {.onPressed =
                                             [self] {
                                                 if (self)
                                                     self->importSkill();
                                             },
                                         .icon = internal::glyphs::saveButton});
    save->setObjectName(QStringLiteral("skillImportSave"));
    row->addWidget(save);
}

void SkillShareDialog::importSkill()
{
    const auto store = internal::registeredSkillStore();
    if (!m_importField || m_importing || !store)
        return;
    // Refuses a second import that starts while the call below is still running. It is cleared
    // right after that call, before the notice and the callback.
    m_importing = true;
    const SkillImportOutcome outcome = importSkillMarkdown(*store, m_importField->text());
    m_importing = false;
    // Blank text counts as no attempt: it returns before the label is touched, so an earlier error
    // stays as it was.
    if (outcome.ignored)
        return;
    // Runs on success and on a store failure as well, so a bad paste followed by a good one
    // empties and hides the label.
    m_error->setText(outcome.fieldError.value_or(QString()));
    m_error->setVisible(outcome.fieldError.has_value());
    if (outcome.noticeError)
        kit::showTavroloErrorSnackbar(this,
                                      kit::formatTavroloSnackbarMessage(
                                          L10n::pick(u"Error", u"Virhe"), *outcome.noticeError));
    // Comes last, so this method touches no member after a callback that may close the dialog.
    // Nothing here closes it on success.
    if (outcome.skill && m_onImported)
        m_onImported();
}

} // namespace tavrolo::settings_ui
