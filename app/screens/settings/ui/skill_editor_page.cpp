/*
 * Edits a skill's name, description and instructions, as a page with its own header or embedded in
 * another surface such as a sheet. The constructor creates the widgets first, then load fills them
 * from the store and brings the directory line and the preview up to date. Whichever save button
 * the layout offers, the press ends in save, which passes the fields to saveSkillFromEditor and
 * calls onSaved on success. A standalone page then closes itself, while in a sheet the onSaved
 * made by showSkillEditorSheet closes it.
 */
#include "screens/settings/ui/skill_editor_page.h"

#include "common/ui_util.h"
#include "features/agent/store/skill_store.h"
#include "l10n/l10n.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "screens/settings/ui/internal/ai_page_parts.h"
#include "screens/settings/ui/skill_edits.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using internal::TextRole;
using l10n::L10n;

namespace {

// One height for both views, so switching between edit and preview does not move what lies below.
constexpr int instructionsBoxHeight = 300;

// Only the presence of a name decides: an empty optional means a new skill.
QString editorTitle(const std::optional<QString> &skillName)
{
    return skillName ? L10n::pick(u"Edit skill", u"Muokkaa taitoa")
                     : L10n::pick(u"New skill", u"Uusi taito");
}

QFont monospaceFont()
{
    QFont font{QString(kit::monoFamily)};
    font.setPointSizeF(10.5);
    return font;
}

} // namespace

// An embedded editor gets neither the header nor a scroll area of its own, so its host has to
// provide the scrolling, as showSkillEditorSheet does.
SkillEditorPage::SkillEditorPage(SkillEditorOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("skillEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_options.embedded)
        layout->addWidget(buildPageHeader());
    QWidget *content = buildContent();
    if (m_options.embedded) {
        layout->addWidget(content);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        // Measured once, while building: resizing the window later does not change the inset.
        const int inset = common::isMobileSize(window()->width()) ? 16 : 24;
        content->setContentsMargins(inset, inset, inset, inset);
        scroll->setWidget(content);
        layout->addWidget(scroll, 1);
    }
    // Has to come last, as it writes into fields that buildContent creates.
    load();
}

QWidget *SkillEditorPage::buildPageHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(24, 12, 24, 0);
    row->addWidget(
        internal::themedText(editorTitle(m_options.skillName), TextRole::title, 1.0, header, true),
        1);
    auto *save = new kit::TavroloButton(
        L10n::pick(u"Save", u"Tallenna"),
        {.onPressed = [this] { this->save(); }, .icon = internal::glyphs::saveButton});
    save->setObjectName(QStringLiteral("skillEditorSave"));
    // Listed so that syncSaveButtons can disable it while a save runs.
    m_saveButtons.push_back(save);
    row->addWidget(save);
    return header;
}

QWidget *SkillEditorPage::buildContent()
{
    QVBoxLayout *column = nullptr;
    QWidget *content = internal::columnBox(column, 0);
    // The callback reaches m_directoryLine, which is created only further down, so nothing may set
    // the name before that.
    m_name = new kit::TavroloTextField(
        {.field = {.label = L10n::pick(u"Name", u"Nimi"),
                   .hint = L10n::pick(u"kebab-case, e.g. my-custom-skill",
                                      u"Pieni kirjaimin, esim. oma-taito"),
                   .onChanged = [this](const QString &) { syncDirectoryLine(); }}},
        content);
    m_name->setObjectName(QStringLiteral("skillEditorName"));
    column->addWidget(m_name);
    column->addSpacing(16);
    m_directoryLine = internal::themedText({}, TextRole::small, 0.6, content);
    m_directoryLine->setObjectName(QStringLiteral("skillEditorDirectory"));
    m_directoryLine->setContentsMargins(0, 0, 0, 16);
    column->addWidget(m_directoryLine);
    m_description = new kit::TavroloTextField(
        {.field = {.label = L10n::pick(u"Description", u"Kuvaus"),
                   .hint = L10n::pick(u"One-line summary of what it does",
                                      u"Yksirivinen yhteenveto taidosta")}},
        content);
    m_description->setObjectName(QStringLiteral("skillEditorDescription"));
    column->addWidget(m_description);
    column->addSpacing(16);
    column->addWidget(
        internal::themedText(L10n::pick(u"Instructions", u"Ohjeet"), TextRole::heading, 1.0));
    column->addSpacing(8);
    // The segment values are the preview flag itself: false shows the editor, true the preview.
    // The control starts on false, and load shows the matching view through syncPreview.
    auto *mode = new kit::TavroloSegmentedControl<bool>(
        {.segments = {{false, L10n::pick(u"Edit", u"Muokkaa")},
                      {true, L10n::pick(u"Preview", u"Esikatselu")}},
         .value = false,
         .onChanged = [this](const bool &preview) { setPreviewShown(preview); }},
        content);
    mode->setObjectName(QStringLiteral("skillEditorMode"));
    column->addWidget(mode, 0, Qt::AlignLeft);
    column->addSpacing(12);

    // The order of the pages matters: the editor is added first and gets index 0, the preview
    // index 1, and syncPreview selects them by these numbers.
    m_instructionsBox = new QStackedWidget(content);
    m_instructionsBox->setObjectName(QStringLiteral("skillEditorInstructionsBox"));
    m_instructionsBox->setFixedHeight(instructionsBoxHeight);
    m_instructions = new QPlainTextEdit(m_instructionsBox);
    m_instructions->setObjectName(QStringLiteral("skillEditorInstructions"));
    m_instructions->setFrameShape(QFrame::NoFrame);
    m_instructions->document()->setDocumentMargin(16);
    // The Tab key types a tab into the instructions instead of moving on to the next field.
    m_instructions->setTabChangesFocus(false);
    m_instructionsBox->addWidget(m_instructions);
    auto *previewScroll = new QScrollArea(m_instructionsBox);
    previewScroll->setFrameShape(QFrame::NoFrame);
    previewScroll->setWidgetResizable(true);
    previewScroll->viewport()->setAutoFillBackground(false);
    m_previewText = new QLabel;
    m_previewText->setObjectName(QStringLiteral("skillEditorPreview"));
    // Shows the source exactly as typed. Left to its default, a QLabel guesses the format and
    // could render text such as <b>x</b> as bold instead of showing the tags.
    m_previewText->setTextFormat(Qt::PlainText);
    m_previewText->setWordWrap(true);
    m_previewText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_previewText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_previewText->setContentsMargins(16, 16, 16, 16);
    m_previewText->setFont(monospaceFont());
    previewScroll->setWidget(m_previewText);
    m_instructionsBox->addWidget(previewScroll);
    auto *card = new kit::TavroloCard(m_instructionsBox, {});
    column->addWidget(card);

    // Places a save button here only when no other spot has one: a standalone page has it in its
    // header, and a sheet has an icon in its title bar.
    if (m_options.embedded && !m_options.savedFromSheet) {
        column->addSpacing(16);
        auto *save = new kit::TavroloButton(
            L10n::pick(u"Save", u"Tallenna"),
            {.onPressed = [this] { this->save(); }, .icon = internal::glyphs::saveButton});
        save->setObjectName(QStringLiteral("skillEditorSave"));
        m_saveButtons.push_back(save);
        column->addWidget(internal::rightAligned(save));
    }
    column->addStretch(1);
    return content;
}

// For a new skill, a missing store or a name the store does not know, the fields simply stay
// empty. The two sync calls run in any case, so the directory line and the stack start in a
// defined state.
void SkillEditorPage::load()
{
    const auto store = internal::registeredSkillStore();
    if (m_options.skillName && store) {
        if (const auto skill = store->skillByName(*m_options.skillName)) {
            m_name->setText(skill->name);
            m_description->setText(skill->description);
            m_instructions->setPlainText(skill->body);
            m_directoryName = skill->name;
            // The editor has no field for this value, so it is kept aside and passed along again
            // by save.
            m_keptWhenToUse = skill->whenToUse;
        }
    }
    syncDirectoryLine();
    syncPreview();
}

// Shows the directory name only when it differs from what was typed. The text is trimmed before
// the comparison, so spaces at the ends alone do not count as a difference. A name of which
// nothing is left after sanitizing hides the line as well.
void SkillEditorPage::syncDirectoryLine()
{
    const QString typed = m_name->text().trimmed();
    m_directoryName = agent::sanitizeSkillName(typed);
    const bool differs = !m_directoryName.isEmpty() && m_directoryName != typed;
    m_directoryLine->setText(QStringLiteral("Directory name: ") + m_directoryName);
    m_directoryLine->setVisible(differs);
}

void SkillEditorPage::setPreviewShown(bool preview)
{
    m_preview = preview;
    syncPreview();
}

// Copies the text only when the preview is about to show. That is enough because the editor is
// hidden meanwhile, so its text cannot be typed into behind the preview.
void SkillEditorPage::syncPreview()
{
    if (m_preview) {
        const QString text = m_instructions->toPlainText();
        QColor color = kit::ThemeService::current().app.scheme.onSurface;
        // The hint for empty instructions is drawn at 40 % opacity so it does not pass for real
        // content. The colour is set on each switch, which brings back full strength once there is
        // text.
        color.setAlphaF(text.isEmpty() ? 0.4F : 1.0F);
        QPalette palette = m_previewText->palette();
        palette.setColor(QPalette::WindowText, color);
        m_previewText->setPalette(palette);
        m_previewText->setText(text.isEmpty() ? QStringLiteral("Start typing your instructions...")
                                              : text);
    }
    m_instructionsBox->setCurrentIndex(m_preview ? 1 : 0);
}

// Covers the buttons the editor made itself. The icon in a sheet's header is not in the list and
// stays enabled.
void SkillEditorPage::syncSaveButtons()
{
    for (kit::TavroloButton *button : m_saveButtons)
        button->setEnabled(!m_saving);
}

void SkillEditorPage::save()
{
    const auto store = internal::registeredSkillStore();
    // Drops a call that arrives while a save is running, which also covers the sheet's icon, since
    // that is never disabled. Without a store nothing is saved and no message appears.
    if (m_saving || !store)
        return;
    m_saving = true;
    syncSaveButtons();
    // The name goes in as typed, not in its sanitized form. editedName stays the name the editor
    // was opened with, so changing "a" to "b" passes both and the two can be told apart.
    const SkillEditOutcome outcome =
        saveSkillFromEditor(*store,
                            {.editedName = m_options.skillName,
                             .name = m_name->text(),
                             .description = m_description->text(),
                             .instructions = m_instructions->toPlainText(),
                             .keptWhenToUse = m_keptWhenToUse});
    // Reset before the outcome is looked at, so that after an error the buttons work again and the
    // user can retry with the text still in place.
    m_saving = false;
    syncSaveButtons();
    if (!outcome.skill) {
        kit::showTavroloErrorSnackbar(this,
                                      kit::formatTavroloSnackbarMessage(
                                          L10n::pick(u"Error", u"Virhe"), outcome.errorMessage));
        return;
    }
    // The callback may take this editor away: nothing of it is used afterwards.
    const QPointer<SkillEditorPage> self(this);
    // A copy, because the callback may destroy the editor and m_options with it; calling the
    // member directly would destroy the function while it runs. closesItself is read ahead for the
    // same reason.
    const std::function<void()> onSaved = m_options.onSaved;
    const bool closesItself = !m_options.embedded;
    if (onSaved)
        onSaved();
    // Skipped when the callback has already removed the editor, and for embedded editors, whose
    // host decides when to close.
    if (self && closesItself)
        navigation::TavroloNavigator::close(self);
}

// Arguments come by value so that they live in the coroutine frame for as long as the sheet is
// shown.
QCoro::Task<void> showSkillEditorSheet(QWidget *context,
                                       std::function<void()> onSaved,
                                       std::optional<QString> skillName)
{
    // Links the header's icon with the editor, which exists only after the builder has run. The
    // slot is null before that and again once the editor is destroyed, and a press then does
    // nothing.
    const auto editor = std::make_shared<QPointer<SkillEditorPage>>();
    kit::PageSheetOptions options{
        .title = editorTitle(skillName),
        .trailing =
            [editor] {
                auto *save =
                    new kit::TavroloIconButton(internal::glyphs::saveHeader,
                                               kit::IconButtonFrame::Borderless,
                                               {.onPressed =
                                                    [editor] {
                                                        if (*editor)
                                                            (*editor)->save();
                                                    },
                                                .tooltip = L10n::pick(u"Save", u"Tallenna"),
                                                .iconSize = 20.0});
                save->setObjectName(QStringLiteral("skillEditorSheetSave"));
                return static_cast<QWidget *>(save);
            },
        .headerAtEveryWidth = true};
    // Wraps the editor in a scroll area, since an embedded one has none, and gives it an onSaved
    // that also ends the sheet.
    const kit::SurfaceBuilder builder = [editor, onSaved, skillName] {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("skillEditorSheetBody"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        // The caller's callback first, then the sheet closes.
        auto *page = new SkillEditorPage({.skillName = skillName,
                                          .onSaved =
                                              [editor, onSaved] {
                                                  if (onSaved)
                                                      onSaved();
                                                  // Checked only after the caller's callback, which
                                                  // may itself have taken the sheet down.
                                                  if (*editor)
                                                      kit::OverlayHost::finish(*editor);
                                              },
                                          .embedded = true,
                                          .savedFromSheet = true});
        *editor = page;
        // Carries the margins around the editor and becomes the scroll area's single widget; its
        // layout also takes over the editor, which was created without a parent.
        auto *box = new QWidget;
        box->setAutoFillBackground(false);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(16, 8, 16, 24);
        layout->addWidget(page);
        scroll->setWidget(box);
        return static_cast<QWidget *>(scroll);
    };
    // Waits until the sheet closes and drops the result, as the caller hears of a save through
    // onSaved.
    co_await kit::TavroloDialog::showPageSheet<bool>(context, builder, std::move(options));
}

} // namespace tavrolo::settings_ui
