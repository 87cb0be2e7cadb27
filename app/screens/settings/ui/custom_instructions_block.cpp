/*
 * Lets the user edit the AI instructions and writes them into the shared settings. The constructor
 * fills the field from the settings state, and each edit compares the trimmed text with the last
 * saved value to switch the Save button. A save takes the current settings, replaces the
 * instructions and awaits the store; if the widget still exists afterwards, it adopts the trimmed
 * text as its new saved value. The awaiting part works on its own copies, so the widget may be
 * destroyed meanwhile.
 */
#include "screens/settings/ui/custom_instructions_block.h"

#include "common/navigation_context.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

using l10n::L10n;

namespace {

QString titleText()
{
    return L10n::pick(u"Custom instructions", u"Mukautetut ohjeet");
}

QString descriptionText()
{
    return L10n::pick(u"Preferences sent to the AI on every chat and widget request.",
                      u"Mieltymykset, jotka lähetetään AI:lle jokaisessa chat- ja "
                      u"widget-pyynnössä.");
}

void putCursorAtEnd(QWidget *editor)
{
    // A multi-line editor and a single-line one place their cursors through different calls; any
    // other widget, or null, is left alone.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        plain->moveCursor(QTextCursor::End);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setCursorPosition(static_cast<int>(line->text().size()));
}

} // namespace

CustomInstructionsBlock::CustomInstructionsBlock(std::shared_ptr<settings::SettingsNotifier> state,
                                                 Form form,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_state(std::move(state))
{
    setObjectName(QStringLiteral("customInstructions"));
    // Without a settings state the field starts empty, and a later save ends without storing
    // anything.
    if (m_state)
        m_saved = m_state->settings().localAgent().customInstructions;
    const auto &theme = kit::ThemeService::current().app;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // The mobile form brings its own margins; on the desktop they stay zero because the card below
    // adds a padding of 16.
    column->setContentsMargins(form == Form::mobileSection ? QMargins(16, 12, 16, 12) : QMargins());
    column->setSpacing(12);
    // The mobile form shows the title as the header of its section instead.
    if (form == Form::desktopCard) {
        column->addWidget(kit::makeStyledLabel(titleText(), theme.text.titleMedium, content));
    }
    QColor dimmed = theme.scheme.onSurfaceVariant;
    column->addWidget(
        kit::makeStyledLabel(descriptionText(), theme.text.bodySmall.withColor(dimmed), content));
    m_field = new kit::TavroloTextField(
        {.field = {.text = m_saved,
                   .label = titleText(),
                   .hint = L10n::pick(u"Example: Always prefer Oura for sleep data when multiple "
                                      u"integrations are available.",
                                      u"Esimerkki: Suosi aina Ouran unitietoja, kun "
                                      u"käytettävissä on useita integraatioita."),
                   .lines = {.minLines = 4, .maxLines = 8},
                   .onChanged = [this](const QString &) { syncSave(); }}},
        content);
    m_field->setObjectName(QStringLiteral("customInstructionsField"));
    column->addWidget(m_field);
    m_save = new kit::TavroloButton(
        L10n::pick(u"Save", u"Tallenna"),
        {.onPressed =
             [this] { runtime::fireAndForget(save(), QStringLiteral("custom instructions")); }},
        content);
    m_save->setObjectName(QStringLiteral("customInstructionsSave"));
    column->addWidget(m_save, 0, Qt::AlignRight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (form == Form::desktopCard) {
        layout->addWidget(new display_blocks::TavroloAdaptiveCard(content, {.padding = 16}));
    } else {
        layout->addWidget(
            new kit::IosSettingsSection({.header = titleText(), .children = {content}}));
    }
    syncSave();
}

QCoro::Task<void> CustomInstructionsBlock::save()
{
    // Not a coroutine itself: it reads the field at once and passes on a guarded pointer, a shared
    // state and the text, so nothing after the await depends on this object being alive.
    return saveFrom(QPointer(this), m_state, m_field->text().trimmed());
}

QCoro::Task<void>
CustomInstructionsBlock::saveFrom(QPointer<CustomInstructionsBlock> block,
                                  std::shared_ptr<settings::SettingsNotifier> state,
                                  QString trimmed)
{
    if (!state)
        co_return;
    // Built before the await: g++ 12 mishandles temporaries inside a co_await expression.
    const settings::SettingsModel current = state->settings();
    // The text is copied here, not moved, because takeSaved() needs it after the await.
    const settings::LocalAgentSettings agent =
        current.localAgent().copyWith({.customInstructions = trimmed});
    settings::SettingsModel changed = current.copyWith({.localAgent = agent});
    auto context = runtime::ServiceRegistry::instance().tryFind<common::NavigationContext>();
    co_await state->saveSettings(std::move(changed), std::move(context));
    // The settings state tells a failed save itself; the text counts as saved either way.
    if (block)
        block->takeSaved(trimmed);
}

void CustomInstructionsBlock::takeSaved(const QString &trimmed)
{
    // The field gets the trimmed text as well, so "  Use km " turns into "Use km" on screen, and
    // the cursor goes to the end so that typing can go on from there.
    m_saved = trimmed;
    m_field->setText(trimmed);
    putCursorAtEnd(m_field->editor());
    syncSave();
}

void CustomInstructionsBlock::syncSave()
{
    // With "Use km" saved, typing a space after it leaves Save disabled, while "Use km/h" enables
    // it. Clearing the field enables it too, so saved instructions can be removed. Needs both
    // m_field and m_save, which is why the constructor calls it last.
    m_save->setEnabled(m_field->text().trimmed() != m_saved);
}

} // namespace tavrolo::settings_ui
