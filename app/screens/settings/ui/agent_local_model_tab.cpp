// The AI provider form's on-device model sub-tab: engine, model source, and the catalogue
// model's card with its download, or the user's own model file.
#include "features/agent/local_model_catalogue.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/internal/agent_form_parts.h"
#include "screens/settings/ui/internal/rx_section.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::settings_ui::internal {

namespace {

using l10n::L10n;

using settings::LocalAgentProviderType;

// Only onDevice gets the llama.cpp name; any other kind falls through to Cactus. The desktop
// engine dropdown uses this as its item label, and the phone tile calls it with onDevice fixed.
QString engineName(LocalAgentProviderType kind)
{
    return kind == LocalAgentProviderType::onDevice ? QStringLiteral("llama.cpp (Metal)")
                                                    : QStringLiteral("Cactus");
}

// Gives one text per catalogue model, the name followed by the approximate size in brackets. The
// phone sheet and the desktop dropdown both use it, so a model reads the same in either layout.
QString entryLabel(const agent::BundledModel &model)
{
    return model.displayName + QStringLiteral(" (") + agent::approxSizeLabel(model) + u')';
}

/// "Downloading…" while the size cannot be told, else with the whole percentage.
QString downloadingText(const std::optional<double> &progress)
{
    // An empty progress means the size is unknown, which is different from 0.0: that one goes on
    // and reads as 0 %.
    if (!progress) {
        return L10n::pick(u"Downloading…", u"Ladataan…");
    }
    // Progress is a fraction from 0 to 1, rounded to the nearest whole percent: 0.426 gives 42.6
    // and shows 43. Rounding also means 0.996 already reads 100 while the download is still
    // running.
    const int percent = static_cast<int>(std::lround(*progress * 100.0));
    // The percent sign is picked per language too, because Finnish puts a space before it: "43%"
    // against "43 %".
    return L10n::pick(u"Downloading… ", u"Ladataan… ") + QString::number(percent)
           + L10n::pick(u"%", u" %");
}

// Adds the bottom row of the model card in one of three states: downloading with a cancel button,
// downloaded with a delete button, or a download button. It reads the controller once and
// subscribes to nothing, so it relies on the section around it being built again when the state
// changes. The button handlers keep the raw controller pointer, so the controller has to outlive
// these widgets.
void addModelStatus(AgentSettingsController *controller, QVBoxLayout *card, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const agent::BundledModel &model = controller->bundledModel();
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Downloading is tested first, so a running download shows its progress and Cancel even if the
    // model also counts as downloaded.
    if (controller->isDownloading()) {
        auto *bar = new QProgressBar(parent);
        bar->setObjectName(QStringLiteral("agent-download-progress"));
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        // Taken once, so that the bar's range, its value and the text below it all describe the
        // same moment.
        const auto progress = controller->downloadProgress();
        // No range moves the bar without a value.
        bar->setRange(0, progress ? 1000 : 0);
        // The bar counts in thousandths, finer than the whole percent in the text: 0.426 sets 426
        // of 1000. The range has to be set before this, since QProgressBar ignores a value outside
        // its range and the default maximum is 100.
        if (progress) {
            bar->setValue(static_cast<int>(std::lround(*progress * 1000.0)));
        }
        card->addWidget(bar);
        card->addSpacing(6);
        // The text shares the object name agent-download-status with the "Downloaded" text further
        // down. Only one of the two branches runs, so the name stays unique within the card.
        auto *text = smallText(downloadingText(progress), tokens.app.scheme.onSurface, parent);
        text->setObjectName(QStringLiteral("agent-download-status"));
        row->addWidget(text, 1, Qt::AlignVCenter);
        auto *cancel = new kit::TavroloOutlinedButton(
            L10n::pick(u"Cancel", u"Peruuta"),
            [controller] { controller->cancelDownload(); },
            parent);
        cancel->setObjectName(QStringLiteral("agent-cancel-download"));
        row->addWidget(cancel);
    } else if (controller->isBundledDownloaded()) {
        row->addWidget(
            new kit::IconGlyph(checkCircleIcon, kit::getGreen(tokens.brightness()), 16, parent),
            0,
            Qt::AlignVCenter);
        auto *text =
            smallText(L10n::pick(u"Downloaded", u"Ladattu"), tokens.app.scheme.onSurface, parent);
        text->setObjectName(QStringLiteral("agent-download-status"));
        row->addWidget(text, 1, Qt::AlignVCenter);
        auto *remove = new kit::TavroloOutlinedButton(
            L10n::pick(u"Delete", u"Poista"),
            [controller] { controller->deleteBundledModel(); },
            parent);
        remove->setObjectName(QStringLiteral("agent-delete-model"));
        row->addWidget(remove);
    } else {
        // The size is part of the button text, so the user sees the cost before starting. The
        // click handler cannot wait for the task, so the download is handed to fireAndForget along
        // with a name for it.
        auto *download = new kit::TavroloButton(
            L10n::pick(u"Download ", u"Lataa ") + agent::approxSizeLabel(model),
            {.onPressed =
                 [controller] {
                     runtime::fireAndForget(controller->downloadBundledModel(),
                                            QStringLiteral("On-device model download"));
                 },
             .icon = kit::icons::download},
            parent);
        download->setObjectName(QStringLiteral("agent-download"));
        row->addWidget(download);
        row->addStretch(1);
    }
    card->addLayout(row);
}

// Adds the model selector and, under it, the card for the model chosen now. Picking a model only
// tells the controller; the card follows when the enclosing section is rebuilt on a change of
// bundledModelId.
void addBundledModel(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    const QString title = L10n::pick(u"Select model", u"Valitse malli");
    if (form.mobile()) {
        // The sheet reports a position, not a model. Labels come from agent::bundledModels() in
        // its own order, and the handler indexes the same list, so the two must not be sorted or
        // filtered separately.
        column->addWidget(sheetChoiceRow(
            {.rowTitle = L10n::pick(u"Model", u"Malli"),
             .value = controller->bundledModel().displayName,
             .sheetTitle = title,
             .labels = labelsOf(&agent::bundledModels, &entryLabel),
             .onPicked =
                 [controller](int index) {
                     runtime::fireAndForget(
                         controller->onBundledModelChanged(
                             agent::bundledModels()[static_cast<std::size_t>(index)].id),
                         QStringLiteral("On-device model choice"));
                 },
             .objectName = QStringLiteral("agent-bundled-model")},
            parent));
    } else {
        // The desktop dropdown works on model ids instead of positions. The handler can pass the
        // picked id straight to the controller, and the label is looked up from the id when
        // needed.
        std::vector<QString> ids;
        for (const auto &model : agent::bundledModels()) {
            ids.push_back(model.id);
        }
        auto *models = new kit::TavroloDropdownButton<QString>(
            {.value = controller->bundledModel().id,
             .onChanged =
                 [controller](const QString &id) {
                     runtime::fireAndForget(controller->onBundledModelChanged(id),
                                            QStringLiteral("On-device model choice"));
                 },
             .items = ids,
             .itemLabel = [](const QString &id) { return entryLabel(agent::bundledModelById(id)); },
             .look = {.placeholder = title, .label = L10n::pick(u"Model", u"Malli")}},
            parent);
        // The phone row carries the same object name, so a lookup by name finds the selector in
        // either layout.
        models->setObjectName(QStringLiteral("agent-bundled-model"));
        column->addWidget(models);
    }
    column->addSpacing(8);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const agent::BundledModel &model = controller->bundledModel();
    QFrame *card = kit::makeOutlinedFrame(QStringLiteral("agent-model-card"), parent);
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(4);
    inner->addWidget(
        kit::makeStyledLabel(model.displayName, tokens.app.text.titleSmall, card, true));
    // The sentence is joined from three parts because the size falls in a different place in each
    // language. English puts it before "download"; Finnish has its lead-in words in the first part
    // and goes on with a comma after the size. A change to one part has to be read together with
    // the other two.
    inner->addWidget(
        dimmedText(L10n::pick(u"Runs fully on-device via llama.cpp. ",
                              u"Toimii kokonaan laitteella llama.cpp:n kautta. Latauksen koko ")
                       + agent::approxSizeLabel(model)
                       + L10n::pick(u" download, kept in app storage.",
                                    u", säilytetään sovelluksen tallennustilassa."),
                   card));
    inner->addSpacing(8);
    // The card is passed as the parent, so the status widgets belong to it and go away with it.
    addModelStatus(controller, inner, card);
    column->addWidget(card);
}

// Adds the text field for the user's own model file with a file picker button beside it. The
// button does not write to the field itself: it starts the controller's picker task, while the
// field is bound to modelPathText.
void addModelPath(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    const QString label = L10n::pick(u"Model path", u"Mallin polku");
    // On phones the field gets an empty label, because the same text is placed above it as a
    // caption.
    auto *path = boundField(
        controller->modelPathText,
        {.field = {.label = form.mobile() ? QString() : label,
                   .hint = QStringLiteral("/Users/you/models/LFM2.5-1.2B-Instruct-Q4_K_M.gguf")}},
        QStringLiteral("agent-model-path"),
        parent);
    auto *pick = new kit::TavroloOutlinedIconButton(
        folderOpenIcon,
        {.onPressed =
             [controller] {
                 runtime::fireAndForget(controller->pickCustomModelFile(),
                                        QStringLiteral("Model file choice"));
             },
         .tooltip = L10n::pick(u"Choose GGUF model file", u"Valitse GGUF-mallitiedosto")},
        parent);
    pick->setObjectName(QStringLiteral("agent-pick-model"));
    if (form.mobile()) {
        column->addWidget(caption(label, parent));
        column->addSpacing(4);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(path, 1);
    // The path takes all the spare width, and the button sits at the bottom of the row so that it
    // stays level with the input when the field is taller.
    row->addWidget(pick, 0, Qt::AlignBottom);
    column->addLayout(row);
}

} // namespace

// Builds the sub-tab from two kinds of parts. The introduction, the engine and the source switch
// are made once, while the model part below them sits in an RxSection that is built again when one
// of its listed values changes. This keeps the switch itself alive when the user flips it.
void addLocalModelTab(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    column->addWidget(
        dimmedText(L10n::pick(u"Run a model directly on your device. No internet needed.",
                              u"Suorita malli suoraan laitteellasi. Internet-yhteyttä ei "
                              u"tarvita."),
                   parent));
    column->addSpacing(12);
    const QString engine = L10n::pick(u"Engine", u"Moottori");
    if (form.mobile()) {
        // With a single engine there is nothing to pick on a phone, so the row is plain
        // information and names onDevice directly instead of reading localEngine.
        auto *row = new kit::IosSettingsListTile(
            {.title = engine,
             .type = kit::IosSettingsListTileType::Info,
             .valueText = engineName(LocalAgentProviderType::onDevice)},
            parent);
        row->setObjectName(QStringLiteral("agent-local-engine"));
        column->addWidget(row);
    } else {
        auto *engines = new kit::TavroloDropdownButton<LocalAgentProviderType>(
            {.value = controller->localEngine(),
             .onChanged =
                 [controller](const LocalAgentProviderType &kind) {
                     controller->localEngine.set(kind);
                 },
             .items = {LocalAgentProviderType::onDevice},
             .itemLabel = &engineName,
             .look = {.placeholder = L10n::pick(u"Select engine", u"Valitse moottori"),
                      .label = engine}},
            parent);
        engines->setObjectName(QStringLiteral("agent-local-engine"));
        column->addWidget(engines);
        column->addSpacing(6);
        auto *note = dimmedText(
            QStringLiteral("Cactus is hidden until the native provider is wired for this app."),
            parent);
        note->setObjectName(QStringLiteral("agent-engine-note"));
        column->addWidget(note);
        column->addSpacing(12);
        column->addWidget(caption(L10n::pick(u"Model source", u"Mallin lähde"), parent));
        column->addSpacing(6);
    }
    // The segment values are the setting itself: true stands for the bundled model and false for
    // the custom path, so the handler stores the value without mapping it.
    auto *source = new kit::TavroloSegmentedControl<bool>(
        {.segments = {{true, L10n::pick(u"Bundled", u"Sisällytetty")},
                      {false, L10n::pick(u"Custom path", u"Mukautettu polku")}},
         .value = controller->useBundledModel(),
         .onChanged =
             [controller](const bool &bundled) { controller->useBundledModel.set(bundled); }},
        parent);
    source->setObjectName(QStringLiteral("agent-model-source"));
    column->addWidget(source);
    column->addSpacing(12);
    // The builder runs again after this function has returned, so it captures the form context by
    // value; a reference to the parameter would dangle. The list must name each value the builder
    // and its helpers depend on. Leave out downloadProgress, for example, and the bar stops moving
    // until something else triggers a rebuild.
    column->addWidget(new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            if (form.controller->useBundledModel()) {
                addBundledModel(form, inner, content);
            } else {
                addModelPath(form, inner, content);
            }
        },
        {&controller->useBundledModel,
         &controller->bundledModelId,
         &controller->isDownloading,
         &controller->downloadProgress,
         &controller->isBundledDownloaded},
        parent));
    // The switch stands outside the section above, so it needs its own connection to follow
    // changes of useBundledModel made elsewhere. Passing the switch as the context object ends the
    // connection when the widget is destroyed, so the captured pointer is not used after that.
    QObject::connect(&controller->useBundledModel,
                     &runtime::RxNotifier::changed,
                     source,
                     [source, controller] { source->setValue(controller->useBundledModel()); });
}

} // namespace tavrolo::settings_ui::internal
