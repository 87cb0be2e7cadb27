// The AI provider form's Tavrolo Cloud tab and its API provider sub-tab.
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/internal/agent_form_parts.h"
#include "screens/settings/ui/internal/rx_section.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::settings_ui::internal {

namespace {

using l10n::L10n;

using settings::LocalAgentProviderType;

// Declared ahead because the save button's handler further up uses it, while the body stands at
// the end of this namespace. Both arguments are guarded pointers taken by value, since the
// coroutine goes on after the click that started it and either object may be gone by then.
QCoro::Task<void> askNameAndSave(QPointer<QWidget> context,
                                 QPointer<AgentSettingsController> controller);

/// The model the discovery dropdown shows: the one the model field names, else the first.
std::optional<agent::LmStudioModel> shownModel(const AgentSettingsController &controller)
{
    // An empty list is the only case that gives no value, so a caller that has checked for models
    // may dereference the result.
    const auto &models = controller.discoveredModels();
    if (models.empty()) {
        return std::nullopt;
    }
    // The typed text is trimmed and then compared exactly with the model ids. With the ids "a" and
    // "b", typing " b " shows "b", while typing "c" matches nothing and shows "a". This only
    // decides what is displayed; the model field keeps its text.
    const QString typed = controller.modelText().trimmed();
    const auto found = std::ranges::find(models, typed, &agent::LmStudioModel::id);
    return found != models.end() ? *found : models.front();
}

QString wireFormatName(LocalAgentProviderType kind)
{
    // Every kind other than anthropic is shown as OpenAI, so a new wire format would need its own
    // case here.
    return kind == LocalAgentProviderType::anthropic ? QStringLiteral("Anthropic")
                                                     : QStringLiteral("OpenAI");
}

// Adds a section that stays empty until showRestoredNotice is set. The notice can so come and go
// without the rest of the tab, and the text the user is typing, being rebuilt.
void addRestoredNotice(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    column->addWidget(new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            if (!form.controller->showRestoredNotice()) {
                return;
            }
            const QColor primary = kit::ThemeService::current().app.scheme.primary;
            auto *row = new QHBoxLayout;
            // The gap above the notice belongs to the row itself, so a hidden notice leaves no
            // empty space in the form.
            row->setContentsMargins(0, 12, 0, 0);
            row->setSpacing(8);
            if (!form.mobile()) {
                row->addWidget(
                    new kit::IconGlyph(kit::icons::info, primary, 16, content), 0, Qt::AlignTop);
            }
            auto *notice = smallText(
                L10n::pick(u"Restored your last API provider settings. Press Save to use them.",
                           u"Viimeksi käyttämäsi API-palveluntarjoajan asetukset palautettiin. Ota "
                           u"ne käyttöön painamalla Tallenna."),
                primary,
                content);
            notice->setObjectName(QStringLiteral("agent-restored-notice"));
            row->addWidget(notice, 1);
            inner->addLayout(row);
        },
        {&controller->showRestoredNotice},
        parent));
}

// Adds the provider choice, kept up to date in a different way per layout. The phone row takes its
// value as finished text and is rebuilt when the preset changes; the desktop dropdown lives on and
// is given the new value.
void addProviderChoice(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    const QString title = L10n::pick(u"Select provider", u"Valitse palveluntarjoaja");
    if (form.mobile()) {
        column->addWidget(new RxSection(
            [controller, title](QVBoxLayout *inner, QWidget *content) {
                inner->addWidget(
                    sheetChoiceRow({.rowTitle = L10n::pick(u"Provider", u"Palveluntarjoaja"),
                                    .value = controller->selectedPreset().displayName,
                                    .sheetTitle = title,
                                    .labels = labelsOf(&byokPresets, &ByokPreset::displayName),
                                    .onPicked =
                                        [controller](int index) {
                                            // The index counts in byokPresets(), the same list the
                                            // labels were made from, so position 2 in the sheet is
                                            // element 2 here. Both must keep the same order.
                                            controller->onPresetChanged(
                                                byokPresets()[static_cast<std::size_t>(index)]);
                                        },
                                    .objectName = QStringLiteral("agent-provider")},
                                   content));
            },
            {&controller->selectedPresetId},
            parent));
        return;
    }
    auto *presets = new kit::TavroloDropdownButton<ByokPreset>(
        {.value = controller->selectedPreset(),
         .onChanged =
             [controller](const ByokPreset &preset) { controller->onPresetChanged(preset); },
         .items = byokPresets(),
         .itemLabel = [](const ByokPreset &preset) { return preset.displayName; },
         .look = {.placeholder = title, .label = L10n::pick(u"Provider", u"Palveluntarjoaja")}},
        parent);
    presets->setObjectName(QStringLiteral("agent-provider"));
    // The preset id can also change by other routes than this dropdown, so the shown value is read
    // back from the controller at each change. The dropdown is the context object, which ends the
    // connection together with the widget.
    QObject::connect(&controller->selectedPresetId,
                     &runtime::RxNotifier::changed,
                     presets,
                     [presets, controller] { presets->setValue(controller->selectedPreset()); });
    column->addSpacing(12);
    column->addWidget(presets);
}

// Adds the choice between the OpenAI and Anthropic request formats. It is offered for the custom
// preset only; with any other preset the section builds nothing and takes no space from its own
// spacing.
void addWireFormat(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    column->addWidget(new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            AgentSettingsController *controller = form.controller;
            // The test is made inside the builder, and selectedPresetId is among the section's
            // values, so the control appears and disappears as the user moves to and from the
            // custom preset.
            if (controller->selectedPreset().id != u"custom") {
                return;
            }
            const QString title = L10n::pick(u"Wire format", u"Rajapintamuoto");
            if (form.mobile()) {
                inner->addWidget(sheetChoiceRow(
                    {.rowTitle = title,
                     .value = wireFormatName(controller->wireFormat()),
                     .sheetTitle = title,
                     .labels =
                         [] {
                             // The order of these two names is tied to the handler below, which
                             // reads index 1 as Anthropic and any other index as OpenAI. Swap or
                             // insert a name and the handler has to change with it.
                             return QStringList{QStringLiteral("OpenAI"),
                                                QStringLiteral("Anthropic")};
                         },
                     .onPicked =
                         [controller](int index) {
                             controller->onProviderTypeChanged(
                                 index == 1 ? LocalAgentProviderType::anthropic
                                            : LocalAgentProviderType::openAICompatible);
                         },
                     .objectName = QStringLiteral("agent-wire-format")},
                    content));
                return;
            }
            inner->addSpacing(12);
            inner->addWidget(caption(title, content));
            inner->addSpacing(6);
            // The desktop control carries the enum value in each segment, so the order of the
            // segments has no effect on what is stored.
            auto *wire = new kit::TavroloSegmentedControl<LocalAgentProviderType>(
                {.segments = {{LocalAgentProviderType::openAICompatible, QStringLiteral("OpenAI")},
                              {LocalAgentProviderType::anthropic, QStringLiteral("Anthropic")}},
                 .value = controller->wireFormat(),
                 .onChanged =
                     [controller](const LocalAgentProviderType &kind) {
                         controller->onProviderTypeChanged(kind);
                     }},
                content);
            wire->setObjectName(QStringLiteral("agent-wire-format"));
            inner->addWidget(wire);
        },
        {&controller->selectedPresetId, &controller->wireFormat},
        parent));
}

// Adds the saved configurations dropdown, when there is anything to choose, and the button that
// saves the current settings under a name. Saving a configuration, choosing one or finishing a
// save changes one of the listed values, and the section is then built again with a fresh list and
// button state.
void addSavedConfigurations(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    column->addWidget(new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            AgentSettingsController *controller = form.controller;
            const auto &saved = controller->savedApiProviders();
            // The naming dialog can stay open for as long as the user likes, so the save handler
            // keeps guarded pointers to the controller and to this section's content. If either is
            // gone when the answer arrives, nothing is saved.
            const QPointer<AgentSettingsController> guarded(controller);
            const QPointer<QWidget> context(content);
            const bool busy = controller->isSavingConfig();
            // While a configuration is being saved the button gets an empty handler and is also
            // disabled. The coroutine checks isSavingConfig once more, so a second save does not
            // start from a click that slipped in before the rebuild.
            auto *save = new kit::TavroloOutlinedIconButton(
                kit::icons::save,
                {.onPressed = busy ? std::function<void()>()
                                   : [guarded, context] {
                                         runtime::fireAndForget(askNameAndSave(context, guarded),
                                                                QStringLiteral("Save configuration"));
                                     },
                 .label = L10n::pick(u"Save configuration", u"Tallenna asetus")},
                content);
            save->setObjectName(QStringLiteral("agent-save-config"));
            save->setEnabled(!busy);
            // Stays null when nothing has been saved yet; both layouts below test it before
            // placing it.
            QWidget *dropdown = nullptr;
            if (!saved.empty()) {
                std::vector<QString> ids;
                for (const auto &config : saved) {
                    ids.push_back(config.id);
                }
                // The selected id is passed on only if it is still in the list. With the ids "a"
                // and "b" and a selection of "c", the value stays empty and the dropdown has no
                // item selected.
                std::optional<QString> value;
                if (const auto selected = controller->selectedSavedConfigId();
                    selected && std::ranges::find(ids, *selected) != ids.end()) {
                    value = selected;
                }
                auto *configs = new kit::TavroloDropdownButton<QString>(
                    {.value = value,
                     .onChanged =
                         [controller](const QString &id) {
                             // The configuration is looked up by id in the controller's current
                             // list, not in the one the dropdown was built from. If it has been
                             // removed in the meantime, the loop ends without a match and the
                             // choice does nothing.
                             for (const auto &config : controller->savedApiProviders()) {
                                 if (config.id == id) {
                                     runtime::fireAndForget(
                                         controller->onSavedApiProviderChanged(config),
                                         QStringLiteral("Saved configuration choice"));
                                     return;
                                 }
                             }
                         },
                     .items = ids,
                     .itemLabel =
                         [saved](const QString &id) {
                             // The list is captured by value although saved is a reference, so
                             // this function has its own copy and its names stay valid if the
                             // controller's list changes. An id that is not found is shown as it
                             // is.
                             const auto found = std::ranges::find(
                                 saved, id, &settings::SavedApiProviderConfig::id);
                             return found != saved.end() ? found->name : id;
                         },
                     .look = {.placeholder = L10n::pick(u"Select saved configuration",
                                                        u"Valitse tallennettu asetus"),
                              .label =
                                  L10n::pick(u"Saved configurations", u"Tallennetut asetukset")}},
                    content);
                configs->setObjectName(QStringLiteral("agent-saved-configs"));
                dropdown = configs;
            }
            inner->addSpacing(12);
            // Phones stack the two, with the button under the dropdown at the right edge; the
            // desktop puts them side by side.
            if (form.mobile()) {
                if (dropdown) {
                    inner->addWidget(dropdown);
                    inner->addSpacing(8);
                }
                inner->addWidget(save, 0, Qt::AlignRight);
                return;
            }
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            if (dropdown) {
                row->addWidget(dropdown, 1, Qt::AlignBottom);
            } else {
                // With no dropdown the stretch fills its place, so the save button stays at the
                // right end of the row.
                row->addStretch(1);
            }
            row->addWidget(save, 0, Qt::AlignBottom);
            inner->addLayout(row);
        },
        {&controller->savedApiProviders,
         &controller->selectedSavedConfigId,
         &controller->isSavingConfig},
        parent));
}

/// The field under its caption on phones, or with its label inside on the desktop.
void addField(const AgentFormContext &form,
              QVBoxLayout *column,
              QWidget *parent,
              const QString &label,
              QWidget *field,
              QWidget *captionEnd = nullptr)
{
    // Only the phone layout uses the label and captionEnd. On the desktop the caller must have
    // given the field its own label and must place any extra widget itself, or that widget ends up
    // in no layout.
    if (form.mobile()) {
        auto *row = new QHBoxLayout;
        row->addWidget(caption(label, parent), 1, Qt::AlignVCenter);
        if (captionEnd) {
            row->addWidget(captionEnd);
        }
        column->addLayout(row);
        column->addSpacing(4);
    }
    column->addWidget(field);
}

// Adds the key field with its show and hide button. Both are rebuilt when the visibility or the
// preset changes. The typed key is kept across that, because the field is bound to apiKeyText in
// the controller and holds no state of its own that matters.
void addApiKeyField(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    column->addWidget(new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            AgentSettingsController *controller = form.controller;
            const bool shown = controller->showApiKey();
            const QString label = L10n::pick(u"API key", u"API-avain");
            // Whether a key is required comes from the preset, which is why selectedPresetId is
            // among the section's values. The hint only informs; nothing here stops an empty key.
            const QString hint = controller->selectedPreset().apiKeyRequired
                                     ? L10n::pick(u"Required", u"Pakollinen")
                                     : L10n::pick(u"Optional for local servers",
                                                  u"Valinnainen paikallisille palvelimille");
            auto *key =
                boundField(controller->apiKeyText,
                           {.field = {.label = form.mobile() ? QString() : label, .hint = hint},
                            .obscureText = !shown},
                           QStringLiteral("agent-api-key"),
                           content);
            // The icon and tooltip describe what a click will do next, not the present state: a
            // visible key gets the crossed-out eye and "Hide". The handler flips the controller's
            // current value instead of the one read at build time.
            auto *toggle = new kit::TavroloIconButton(
                shown ? eyeOffIcon : eyeIcon,
                kit::IconButtonFrame::Borderless,
                {.onPressed =
                     [controller] { controller->showApiKey.set(!controller->showApiKey()); },
                 .tooltip = shown ? L10n::pick(u"Hide API key", u"Piilota API-avain")
                                  : L10n::pick(u"Show API key", u"Näytä API-avain"),
                 .iconSize = 18},
                content);
            toggle->setObjectName(QStringLiteral("agent-api-key-toggle"));
            inner->addSpacing(12);
            // On phones the button goes to the end of the caption row above the field. The desktop
            // has no such row, so there the field and the button share one.
            if (form.mobile()) {
                addField(form, inner, content, label, key, toggle);
                return;
            }
            auto *row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(key, 1);
            row->addWidget(toggle, 0, Qt::AlignBottom);
            inner->addLayout(row);
        },
        {&controller->showApiKey, &controller->selectedPresetId},
        parent));
}

// Adds the model discovery for servers that can list their models: a refresh action, the list of
// models found, and the last error. The controller does the fetching and stores the results; this
// section draws whatever it holds, and loading, results and errors each trigger a new build.
void addDiscovery(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    column->addWidget(new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            AgentSettingsController *controller = form.controller;
            // The answer depends on both the preset and the wire format, so both are in the
            // section's list. When the server cannot list models the whole block is left out,
            // including results from an earlier refresh.
            if (!listsServerModels(controller->selectedPreset(), controller->wireFormat())) {
                return;
            }
            const bool loading = controller->isLoadingModels();
            // The loading state is read again at the moment of the click. The phone row keeps this
            // handler during a refresh, so without the check a second tap would start another one
            // alongside it.
            const auto refresh = [controller] {
                if (!controller->isLoadingModels()) {
                    runtime::fireAndForget(controller->refreshLocalServerModels(),
                                           QStringLiteral("Model discovery"));
                }
            };
            const QString refreshText =
                loading
                    ? L10n::pick(u"Loading models...", u"Ladataan malleja...")
                    : L10n::pick(u"Refresh available models", u"Päivitä saatavilla olevat mallit");
            const QString modelsTitle =
                L10n::pick(u"Available models", u"Saatavilla olevat mallit");
            inner->addSpacing(12);
            if (form.mobile()) {
                inner->addWidget(actionRow(
                    refreshText, refresh, QStringLiteral("agent-refresh-models"), content));
            } else {
                // On the desktop the button is disabled as well and loses its handler while
                // loading. Its text changes at the same time, as it is picked from the same
                // loading value.
                auto *button = new kit::TavroloOutlinedButton(
                    refreshText,
                    loading ? std::function<void()>() : std::function<void()>(refresh),
                    content);
                button->setObjectName(QStringLiteral("agent-refresh-models"));
                button->setEnabled(!loading);
                inner->addWidget(button, 0, Qt::AlignLeft);
            }
            const auto &models = controller->discoveredModels();
            if (!models.empty() && form.mobile()) {
                // The list was just found not to be empty, so shownModel returns a model and can
                // be dereferenced.
                inner->addWidget(sheetChoiceRow(
                    {.rowTitle = modelsTitle,
                     .value = shownModel(*controller)->displayName,
                     .sheetTitle = modelsTitle,
                     .labels = labelsOf(
                         [controller]() -> const auto & { return controller->discoveredModels(); },
                         &agent::LmStudioModel::displayName),
                     .onPicked =
                         [controller](int index) {
                             // A refresh may replace the list while the sheet is open, so the
                             // picked position is checked against the present size. If the sheet
                             // showed five models and three are left, picking the last gives index
                             // 4 and is ignored.
                             const auto &found = controller->discoveredModels();
                             if (index < static_cast<int>(found.size())) {
                                 controller->onDiscoveredModelChanged(
                                     found[static_cast<std::size_t>(index)]);
                             }
                         },
                     .objectName = QStringLiteral("agent-available-models")},
                    content));
            } else if (!models.empty()) {
                // The desktop dropdown hands over the whole model, so it needs no position and no
                // check against the list.
                auto *available = new kit::TavroloDropdownButton<agent::LmStudioModel>(
                    {.value = shownModel(*controller),
                     .onChanged =
                         [controller](const agent::LmStudioModel &model) {
                             controller->onDiscoveredModelChanged(model);
                         },
                     .items = models,
                     .itemLabel =
                         [](const agent::LmStudioModel &model) { return model.displayName; },
                     .look = {.placeholder =
                                  L10n::pick(u"Select a local model", u"Valitse paikallinen malli"),
                              .label = modelsTitle}},
                    content);
                available->setObjectName(QStringLiteral("agent-available-models"));
                // modelText is deliberately not one of the section's values: rebuilding this block
                // at each keystroke in the model field would be wasteful. Only the shown value is
                // updated instead. The dropdown is the context object, so the connection ends when
                // a rebuild replaces it.
                QObject::connect(
                    &controller->modelText,
                    &runtime::RxNotifier::changed,
                    available,
                    [available, controller] { available->setValue(shownModel(*controller)); });
                inner->addSpacing(8);
                inner->addWidget(available);
            }
            // The error is independent of the list, so models found earlier can stay on screen
            // above the message of a refresh that failed.
            if (const auto error = controller->discoveryError()) {
                auto *text =
                    smallText(*error, kit::ThemeService::current().app.scheme.error, content);
                text->setObjectName(QStringLiteral("agent-discovery-error"));
                inner->addSpacing(6);
                inner->addWidget(text);
            }
        },
        {&controller->selectedPresetId,
         &controller->wireFormat,
         &controller->isLoadingModels,
         &controller->discoveredModels,
         &controller->discoveryError},
        parent));
}

// Adds the free text field for the model id and, on the desktop, a note for Ollama. They are two
// sections because they depend on different values: the field's hint on the wire format, the note
// on the preset.
void addModelField(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    column->addWidget(new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            AgentSettingsController *controller = form.controller;
            const QString label = L10n::pick(u"Model", u"Malli");
            // The hint is an example id in the style of the chosen format. It is fixed when the
            // field is made, so a change of format makes a new field; the text itself is bound to
            // modelText and carries over.
            const QString hint = controller->wireFormat() == LocalAgentProviderType::anthropic
                                     ? QStringLiteral("claude-sonnet-4-5-20251001")
                                     : QStringLiteral("llama3.2");
            inner->addSpacing(12);
            addField(
                form,
                inner,
                content,
                label,
                boundField(controller->modelText,
                           {.field = {.label = form.mobile() ? QString() : label, .hint = hint}},
                           QStringLiteral("agent-model"),
                           content));
        },
        {&controller->wireFormat},
        parent));
    // The phone layout ends here, so the Ollama note is not shown there.
    if (form.mobile()) {
        return;
    }
    column->addWidget(new RxSection(
        [controller](QVBoxLayout *inner, QWidget *content) {
            // Checked on each rebuild, so the note follows the preset; its spacing is added only
            // together with the text.
            if (controller->selectedPreset().id != u"ollama") {
                return;
            }
            auto *note = dimmedText(
                L10n::pick(u"Ollama loads the selected model on first use. Context Size controls "
                           u"Tavrolo prompt trimming; configure Ollama num_ctx separately in a "
                           u"Modelfile.",
                           u"Ollama lataa valitun mallin ensimmäisellä käyttökerralla. Kontekstin "
                           u"koko ohjaa Tavrolon kehotteen rajausta; määritä Ollaman num_ctx "
                           u"erikseen Modelfile-tiedostossa."),
                content);
            note->setObjectName(QStringLiteral("agent-ollama-note"));
            inner->addSpacing(8);
            inner->addWidget(note);
        },
        {&controller->selectedPresetId},
        parent));
}

// Asks for a name in a dialog and then saves the current provider settings under it. The steps run
// in one coroutine that is suspended twice, once for the user and once for the save. Whatever it
// touches after the first wait must be guarded or owned by the coroutine, because the form can
// close in between.
QCoro::Task<void> askNameAndSave(QPointer<QWidget> context,
                                 QPointer<AgentSettingsController> controller)
{
    // The task may start with a pointer already cleared or a save already running; it then ends
    // without opening a dialog.
    if (!context || !controller || controller->isSavingConfig()) {
        co_return;
    }
    // The name is shared between the field's change handler and this coroutine. It is read after
    // the dialog has been answered, when the text field may no longer exist, so it cannot be
    // fetched from the widget then.
    const auto name = std::make_shared<QString>();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    // The native dialog gets no extra margin around the field, the kit's own one gets 16 on each
    // side.
    const int inset = kit::TavroloDialog::useNativePresentation(context) ? 0 : 16;
    layout->setContentsMargins(inset, inset, inset, inset);
    auto *field = new kit::TavroloDenseTextField(
        {.field = {.label = L10n::pick(u"Configuration name", u"Asetuksen nimi"),
                   .hint = L10n::pick(u"e.g. Work OpenAI", u"esim. Työ OpenAI"),
                   .autofocus = true,
                   .onChanged = [name](const QString &typed) { *name = typed; }}},
        box);
    field->setObjectName(QStringLiteral("agent-config-name"));
    layout->addWidget(field);
    using Action = kit::TavroloDialogAction<bool>;
    // The bool in each action is the answer the dialog returns for it, so only Save leads to true.
    std::vector<Action> actions{
        {L10n::pick(u"Cancel", u"Peruuta"), false, kit::TavroloDialogActionStyle::Cancel},
        {L10n::pick(u"Save", u"Tallenna"), true, kit::TavroloDialogActionStyle::Primary}};
    auto asking = kit::TavroloDialog::show<bool>(
        context.data(),
        box,
        {.title = L10n::pick(u"Save configuration", u"Tallenna asetus"),
         .actions = std::move(actions)});
    // An empty answer means the dialog closed without either action. It counts as false below, so
    // it is treated like Cancel.
    const std::optional<bool> answer = co_await std::move(asking);
    // The form that asked must still be shown.
    if (!context || !controller || !answer.value_or(false)) {
        co_return;
    }
    // The name goes on exactly as typed, without trimming, and is empty if the user entered
    // nothing. It stays alive until the save is done, since this coroutine holds it while it
    // waits.
    auto saving = controller->saveCurrentApiProviderConfigNamed(*name);
    co_await std::move(saving);
}

} // namespace

// Adds the explanation and the sign-in status for Tavrolo Cloud. There is nothing to edit, so it
// only reads the account token, once, while building. It does not subscribe to the token, so a
// later sign-in or sign-out shows when the tab is built again.
void addCloudTab(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    column->addWidget(dimmedText(
        L10n::pick(u"Uses Tavrolo Cloud for AI responses. No API key or model selection needed, "
                   u"your account is used automatically and the best available model is selected "
                   u"for you.",
                   u"Käyttää Tavrolo Cloudia AI-vastauksiin. API-avainta tai mallin valintaa ei "
                   u"tarvita, tiliäsi käytetään automaattisesti ja paras saatavilla oleva malli "
                   u"valitaan puolestasi."),
        parent));
    column->addSpacing(12);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const auto token = form.controller->accountToken();
    // A token that is absent and one that is an empty string both count as signed out. This one
    // flag then picks the icon, its colour, the text and the text colour, which keeps them in
    // agreement.
    const bool signedIn = token && !token->isEmpty();
    const QColor color = signedIn ? kit::getGreen(tokens.brightness()) : tokens.app.scheme.error;
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new kit::IconGlyph(signedIn ? checkCircleIcon : alertIcon, color, 16, parent),
                   0,
                   Qt::AlignVCenter);
    auto *status = smallText(
        signedIn ? L10n::pick(u"Signed in, Tavrolo Cloud is ready to use.",
                              u"Kirjautunut, Tavrolo Cloud on käyttövalmis.")
                 : L10n::pick(u"You are not signed in. Sign in to use Tavrolo Cloud.",
                              u"Et ole kirjautunut sisään. Kirjaudu käyttääksesi Tavrolo Cloudia."),
        signedIn ? tokens.app.scheme.onSurface : tokens.app.scheme.error,
        parent);
    status->setObjectName(QStringLiteral("agent-cloud-status"));
    row->addWidget(status, 1);
    column->addLayout(row);
}

// Puts the API provider sub-tab together. Each helper appends to the same column, so the order of
// the calls is the order on screen. Most helpers wrap their content in a section of their own that
// watches only what it needs, so changing one choice does not rebuild the whole tab.
void addApiProviderTab(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    if (!form.mobile()) {
        column->addWidget(
            dimmedText(L10n::pick(u"Connect to your own LLM subscription or local server.",
                                  u"Yhdistä omaan LLM-tilaukseesi tai paikalliseen "
                                  u"palvelimeen."),
                       parent));
    }
    addRestoredNotice(form, column, parent);
    addProviderChoice(form, column, parent);
    addWireFormat(form, column, parent);
    addSavedConfigurations(form, column, parent);
    // The base URL field sits directly in the column, outside any section, so its gap is added
    // here. The sections around it bring their own spacing, which lets one that is empty collapse
    // without leaving a hole.
    column->addSpacing(12);
    const QString baseUrl = L10n::pick(u"Base URL", u"Perus-URL");
    // The hint is the Ollama preset's address whichever provider is chosen, as a sample of the
    // expected form. It is not a value: an empty field stays empty in baseUrlText.
    addField(form,
             column,
             parent,
             baseUrl,
             boundField(controller->baseUrlText,
                        {.field = {.label = form.mobile() ? QString() : baseUrl,
                                   .hint = byokPresetById(u"ollama").baseUrl}},
                        QStringLiteral("agent-base-url"),
                        parent));
    addApiKeyField(form, column, parent);
    // Discovery comes right before the model field because the two work on the same setting: the
    // list shows the model that modelText names, and the field below lets the user type an id the
    // server did not list.
    addDiscovery(form, column, parent);
    addModelField(form, column, parent);
}

} // namespace tavrolo::settings_ui::internal
