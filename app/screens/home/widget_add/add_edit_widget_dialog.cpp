/*
 * Shows the add or edit widget editor, as a framed dialog or a pushed page, and lays it out by
 * width. The frame is built once; the body between title and save row is replaced by rebuildBody()
 * when the layout mode, tab, AI column or view changes. Other changes of the definition are passed
 * to the manual section in place, so its fields survive. Edits flow from that section to the
 * controller, whose notifications come back here. The pointers to the manual section, wizard and
 * preview belong to the current body and are null when it lacks them.
 */
#include "screens/home/widget_add/add_edit_widget_dialog.h"

#include "common/ui_util.h"
#include "features/agent/agent.h"
#include "l10n/l10n.h"
#include "runtime/rx_changes.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/home/widget_add/editor_divider.h"
#include "screens/home/widget_add/mobile_widget_editor_frame.h"
#include "screens/home/widget_add/widget_editor_extensions.h"
#include "screens/home/widget_add/widget_manual_edit_section.h"
#include "screens/home/widget_add/widget_preview.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <nlohmann/json.hpp>

namespace tavrolo::home_widget_add {

using l10n::L10n;
using widget_spec::WidgetView;

namespace {

constexpr kit::Icon importIcon{0xE32A};
constexpr kit::Icon collapseIcon{0xE21C};
constexpr kit::Icon expandIcon{0xE21D};
constexpr kit::Icon aiIcon{0xE1BB};
constexpr int padding = 16;
constexpr int typeSelectorWidth = 240;
constexpr int typeSelectorMaxWidth = 320;
constexpr int narrowEditorMaxWidth = 400;
constexpr int aiChatMaxHeight = 600;
constexpr double phoneEditPreviewHeight = 260.0;
constexpr int collapsedAiWidth = 44;
constexpr double frameRadius = 8.0;

// Plain text keeps QLabel from rendering a text that looks like markup as rich text.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// Centres child at most maxWidth wide.
QWidget *centred(QWidget *child, int maxWidth, QWidget *parent)
{
    // The stretches of 1, 100 and 1 give the child nearly the whole width until it reaches
    // maxWidth; the sides then share the rest. At 600 px with a maximum of 400, 100 px stay free
    // on each side, while at 300 px the child gets about 294.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    child->setParent(box);
    child->setMaximumWidth(maxWidth);
    row->addWidget(child, 100);
    row->addStretch(1);
    return box;
}

// The content is kept as wide as the viewport and there is no horizontal bar, so whatever is put
// in must be able to shrink to the available width.
QScrollArea *verticalScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

AddEditWidgetDialog::AddEditWidgetDialog(AddEditWidgetInputs inputs,
                                         AddEditWidgetServices services,
                                         QWidget *parent)
    : QWidget(parent)
    , m_controller(
          std::make_unique<AddEditWidgetController>(std::move(inputs), std::move(services)))
{
    setObjectName(m_controller->isDialog() ? QStringLiteral("addEditWidgetDialog")
                                           : QStringLiteral("addEditWidgetPage"));
    AddEditWidgetController &editor = *m_controller;
    // Covers changes that keep the view: the section takes the new definition without being
    // rebuilt. It is null while the wizard or the narrow or wide layout's AI tab is shown.
    connect(&editor.currentWidget, &runtime::RxNotifier::changed, this, [this] {
        if (m_manual)
            m_manual->setSpec(m_controller->currentWidget());
        syncSplit();
    });
    // The tab, the AI column and the view pick what the body holds.
    runtime::connectChanges(
        {&editor.editorTab, &editor.isAiChatCollapsed}, this, [this] { rebuildBody(); });
    // The creation wizard follows a new view itself and keeps its step.
    connect(&editor.selectedView, &runtime::RxNotifier::changed, this, [this] {
        if (m_wizard)
            return;
        // The assistant's own changes may change the view: its conversation goes on.
        m_keepAiChat = true;
        // The flag matters only inside this call, since rebuildBody() reads it while it runs. It
        // is cleared right after, so that a change of tab or layout builds a new chat.
        rebuildBody();
        m_keepAiChat = false;
    });
    buildFrame();
}

// The body is deleted by hand because QWidget would delete its children only after m_controller is
// gone, and the preview and other views hold references to that controller.
AddEditWidgetDialog::~AddEditWidgetDialog()
{
    // Views first: their tiles let go of the controllers the editor then removes.
    delete m_body;
    m_controller->close();
}

// Goes by the width of the whole window, whereas the layout mode goes by the dialog's own width. A
// narrow dialog in a large window is therefore narrow without being phone size.
bool AddEditWidgetDialog::isPhoneSize() const
{
    const QWidget *shown = window();
    return common::isMobileSize(shown ? shown->width() : width());
}

// The order of the calls fixes the column: title row, body, save row. The page has neither row, so
// its body stands alone.
void AddEditWidgetDialog::buildFrame()
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(12);
    if (m_controller->isDialog()) {
        auto *titleRow = new QHBoxLayout;
        auto *title =
            plainLabel(m_controller->isAdding() ? L10n::pick(u"Add widget", u"Lisää widgetti")
                                                : L10n::pick(u"Edit widget", u"Muokkaa widgettiä"),
                       this);
        title->setObjectName(QStringLiteral("widgetEditorTitle"));
        title->setFont(kit::ThemeService::current().app.text.titleLarge.font());
        titleRow->addWidget(title, 1);
        // Closing goes through the controller to the caller's onCancel; the dialog does not close
        // itself.
        auto *close = new kit::TavroloIconButton(
            kit::icons::close,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [this] { m_controller->cancel(); }, .tooltip = QStringLiteral("Close")},
            this);
        close->setObjectName(QStringLiteral("widgetEditorClose"));
        titleRow->addWidget(close);
        m_column->addLayout(titleRow);
    }
    // Called while the column holds only the title row, or nothing on the page, so that the index
    // used by rebuildBody() is right the first time as well.
    rebuildBody();
    if (m_controller->isDialog()) {
        auto *saveRow = new QHBoxLayout;
        saveRow->addStretch(1);
        // The local variable hides the method of the same name, even within its own initialiser,
        // which is why the handler says this->save().
        auto *save = new kit::TavroloButton(
            L10n::pick(u"Save", u"Tallenna"), {.onPressed = [this] { this->save(); }}, this);
        save->setObjectName(QStringLiteral("widgetEditorSave"));
        saveRow->addWidget(save);
        m_column->addLayout(saveRow);
    }
}

// Builds the new body completely while the old one still exists, then swaps them. A chat that is
// kept moves over when the new layout takes it in, and so is no longer a child of the old body
// when that is deleted. Does nothing before buildFrame() has made the column.
void AddEditWidgetDialog::rebuildBody()
{
    if (!m_column)
        return;
    QWidget *old = m_body;
    // A chat that is not carried over goes now, before the next one takes its state key.
    if (!m_keepAiChat)
        delete m_aiChat;
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("widgetEditorBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // These point into the old body. They are cleared first because not every layout sets all of
    // them again.
    m_manual = nullptr;
    m_manualColumn = nullptr;
    m_wizard = nullptr;
    m_preview = nullptr;
    switch (m_mode) {
    case LayoutMode::Narrow:
        buildNarrow(layout);
        break;
    case LayoutMode::Wide:
        buildWide(layout);
        break;
    case LayoutMode::ExtraWide:
        buildExtraWide(layout);
        break;
    }
    // The dialog's title row is item 0, so its body goes to 1; the page's body is the first item.
    const int index = m_controller->isDialog() ? 1 : 0;
    if (old) {
        old->hide();
        m_column->removeWidget(old);
        // Deleted later, not now: the rebuild may have been started by a control inside the old
        // body, such as the tab bar, whose handler is still running.
        old->deleteLater();
    }
    m_column->insertWidget(index, body, 1);
    m_body = body;
    // The new manual section knows nothing yet of the split its predecessor was given.
    syncSplit();
}

// Needs an available agent and an extension that can build a chat. The extension's own
// offersAiChat test may still refuse; if it is not set, the chat is offered.
bool AddEditWidgetDialog::offersAiChat() const
{
    const auto extensions = m_controller->registry().tryFind<WidgetEditorExtensions>();
    return agent::isAgentAvailable(m_controller->registry()) && extensions && extensions->aiChat
           && (!extensions->offersAiChat || extensions->offersAiChat(*m_controller));
}

// The chosen tab alone is not enough: if the chat is not offered, the manual editor is shown even
// with the AI tab selected.
bool AddEditWidgetDialog::showsAiTab() const
{
    return offersAiChat() && m_controller->editorTab() == EditorTab::AiChat;
}

// Full width returns the control itself; otherwise it sits at the left of a box whose stretch
// takes up the rest. Choosing a tab only sets the controller's value, and the change of that value
// rebuilds the body.
QWidget *AddEditWidgetDialog::makeTabBar(bool fullWidth)
{
    auto *tabs = new kit::TavroloSegmentedControl<EditorTab>(
        {.segments = {{EditorTab::Manual, L10n::pick(u"Manual edit", u"Manuaalinen muokkaus")},
                      {EditorTab::AiChat, L10n::pick(u"AI chat", u"AI-keskustelu")}},
         .value = m_controller->editorTab(),
         .onChanged = [this](const EditorTab &tab) { m_controller->setEditorTab(tab); }});
    tabs->setObjectName(QStringLiteral("widgetEditorTabs"));
    if (fullWidth)
        return tabs;
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    tabs->setParent(box);
    row->addWidget(tabs);
    row->addStretch(1);
    return box;
}

// With fillWidth the selector has no width of its own and grows with its row up to 320 px; without
// it, it asks for 240.
QWidget *AddEditWidgetDialog::makeTypeSelector(bool fillWidth)
{
    const WidgetView view = m_controller->selectedView();
    auto *selector = new kit::TavroloDropdownButton<WidgetView>(
        {.value = view,
         .onChanged =
             [this](const WidgetView &chosen) {
                 // The selector is rebuilt by the change: leave its handler first. A title
                 // typed and not yet saved goes into the widget before its editor is rebuilt.
                 QMetaObject::invokeMethod(
                     this,
                     [this, chosen] {
                         // Must come before the type change, because handleTypeChanged() builds
                         // the new widget from the current definition and title.
                         commitPendingFieldEdits(this);
                         m_controller->handleTypeChanged(chosen);
                     },
                     Qt::QueuedConnection);
             },
         .items = renderableWidgetViews(m_controller->registry(), view),
         .itemLabel = [](const WidgetView &item) { return widgetTypeDisplayName(item); },
         .look = {.placeholder = L10n::pick(u"Select type", u"Valitse tyyppi"),
                  .label = QStringLiteral("Type"),
                  .width = fillWidth ? std::nullopt : std::optional(typeSelectorWidth),
                  .decoration = kit::DropdownDecoration{
                      .border = kit::ThemeService::current().kit.colors.border}}});
    selector->setObjectName(QStringLiteral("widget_type_dropdown_")
                            + QString::fromLatin1(widget_spec::enumName(view).data()));
    selector->setMaximumWidth(typeSelectorMaxWidth);
    return selector;
}

QWidget *AddEditWidgetDialog::makeJsonButtons()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *copy = new kit::TavroloIconButton(
        kit::icons::copy,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { copyJson(); },
         .tooltip = L10n::pick(u"Copy widget JSON", u"Kopioi widgetin JSON")},
        box);
    copy->setObjectName(QStringLiteral("widgetEditorCopyJson"));
    // Without an import extension the button stays visible but disabled, so the row looks the same
    // in both cases.
    const auto extensions = m_controller->registry().tryFind<WidgetEditorExtensions>();
    auto *import =
        new kit::TavroloIconButton(importIcon,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [this] { importJson(); },
                                    .tooltip = L10n::pick(u"Import from JSON", u"Tuo JSON:sta"),
                                    .enabled = extensions && extensions->importJson},
                                   box);
    import->setObjectName(QStringLiteral("widgetEditorImportJson"));
    row->addWidget(copy);
    row->addWidget(import);
    return box;
}

QWidget *AddEditWidgetDialog::makeManualColumn()
{
    // The views' editors scroll themselves (the graph editor as asked), so the column only
    // gives them its height.
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("widgetManualEditColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_manual = new WidgetManualEditSection(
        m_controller->currentWidget(),
        [this](const widget_spec::TavroloWidgetSpecV2 &spec) {
            m_controller->onWidgetChanged(spec);
        },
        {.graphEditorScrollable = true},
        m_controller->registry(),
        column);
    layout->addWidget(m_manual, 1);
    // Remembered for syncSplit(), which measures this column. The narrow layouts do not go through
    // here, so the pointer stays null for them.
    m_manualColumn = column;
    return column;
}

// Returns the chat that was kept, else a new one from the extension, else a text saying there is
// none. The caller has to put the result into a layout or give it a parent, since a new widget
// comes without one.
QWidget *AddEditWidgetDialog::makeAiChat()
{
    const auto extensions = m_controller->registry().tryFind<WidgetEditorExtensions>();
    if (m_aiChat)
        return m_aiChat;
    if (extensions && extensions->aiChat) {
        // The extension may also return null; the placeholder then takes its place. It is not
        // stored in m_aiChat, so the next rebuild asks the extension again.
        if (QWidget *chat = extensions->aiChat(*m_controller, nullptr)) {
            m_aiChat = chat;
            return chat;
        }
    }
    auto *placeholder =
        plainLabel(L10n::pick(u"The AI assistant is not available here yet.",
                              u"Tekoälyavustaja ei ole vielä käytettävissä täällä."),
                   nullptr);
    placeholder->setObjectName(QStringLiteral("widgetEditorAiUnavailable"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setWordWrap(true);
    QPalette palette = placeholder->palette();
    palette.setColor(QPalette::WindowText, kit::ThemeService::current().kit.colors.mutedForeground);
    placeholder->setPalette(palette);
    placeholder->setMinimumHeight(120);
    return placeholder;
}

// Collapsed, the column is a 44 px strip with a button and no chat is built. Collapsing rebuilds
// the body without keeping the chat, so its widget is deleted and expanding makes another.
QWidget *AddEditWidgetDialog::makeAiColumn()
{
    const QColor iconColor = kit::ThemeService::current().app.iconColor;
    if (m_controller->isAiChatCollapsed()) {
        auto *strip = new QWidget;
        strip->setFixedWidth(collapsedAiWidth);
        auto *column = new QVBoxLayout(strip);
        column->setContentsMargins(0, 0, 0, 0);
        auto *expand = new kit::TavroloIconButton(
            expandIcon,
            kit::IconButtonFrame::Borderless,
            {.onPressed = [this] { m_controller->isAiChatCollapsed.set(false); },
             .tooltip = L10n::pick(u"Show AI chat", u"Näytä tekoälykeskustelu")},
            strip);
        expand->setObjectName(QStringLiteral("widgetEditorShowAiChat"));
        column->addWidget(expand, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return strip;
    }
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addWidget(new kit::IconGlyph(aiIcon, iconColor, 18, box));
    header->addWidget(plainLabel(QStringLiteral("Tavrolo AI"), box), 1);
    auto *collapse = new kit::TavroloIconButton(
        collapseIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { m_controller->isAiChatCollapsed.set(true); },
         .tooltip = L10n::pick(u"Hide AI chat", u"Piilota tekoälykeskustelu")},
        box);
    collapse->setObjectName(QStringLiteral("widgetEditorHideAiChat"));
    header->addWidget(collapse);
    column->addLayout(header);
    column->addWidget(divider(box, Qt::Horizontal));
    QWidget *chat = makeAiChat();
    chat->setParent(box);
    column->addWidget(chat, 1);
    return box;
}

// For the layouts without the frame's save row, and for the AI tab while adding. With shrinkWrap
// off the button is not reduced to the size of its label.
QWidget *AddEditWidgetDialog::makePhoneSaveButton()
{
    auto *save = new kit::TavroloButton(
        m_controller->isAdding() ? L10n::pick(u"Create widget", u"Luo widget")
                                 : L10n::pick(u"Save changes", u"Tallenna muutokset"),
        {.onPressed = [this] { this->save(); }, .shrinkWrap = false});
    save->setObjectName(QStringLiteral("widget_editor_mobile_save_button"));
    return save;
}

QHBoxLayout *AddEditWidgetDialog::addColumns(QVBoxLayout *body)
{
    // The framed form's type selector and JSON buttons stand above the columns.
    if (m_controller->isDialog()) {
        auto *tools = new QHBoxLayout;
        tools->addWidget(makeTypeSelector(false));
        tools->addWidget(makeJsonButtons(), 0, Qt::AlignBottom);
        tools->addStretch(1);
        body->addLayout(tools);
    }
    auto *columns = new QHBoxLayout;
    columns->setSpacing(padding);
    // The stretch gives the columns all the height the tools row leaves.
    body->addLayout(columns, 1);
    return columns;
}

// Manual editor and chat share the left half, one at a time, and the preview keeps the right half.
// The tab bar appears only if there is a chat to switch to.
void AddEditWidgetDialog::buildWide(QVBoxLayout *body)
{
    QHBoxLayout *columns = addColumns(body);
    auto *left = new QVBoxLayout;
    if (offersAiChat())
        left->addWidget(makeTabBar(false));
    if (!showsAiTab()) {
        left->addWidget(makeManualColumn(), 1);
    } else {
        QWidget *chat = makeAiChat();
        chat->setMaximumHeight(aiChatMaxHeight);
        left->addWidget(chat, 1);
    }
    columns->addLayout(left, 1);
    m_preview = new WidgetPreview(*m_controller);
    columns->addWidget(m_preview, 1);
}

// Wide enough for chat, editor and preview side by side, so there are no tabs and the chosen tab
// plays no part.
void AddEditWidgetDialog::buildExtraWide(QVBoxLayout *body)
{
    QHBoxLayout *columns = addColumns(body);
    if (offersAiChat()) {
        QWidget *ai = makeAiColumn();
        // Collapsed, the AI strip has stretch 0 and keeps its 44 px while editor and preview halve
        // the rest; expanded, all three columns have the same stretch.
        columns->addWidget(ai, m_controller->isAiChatCollapsed() ? 0 : 1);
    }
    columns->addWidget(makeManualColumn(), 1);
    m_preview = new WidgetPreview(*m_controller);
    columns->addWidget(m_preview, 1);
}

// The cases are tried in a fixed order: the AI tab, the creation wizard for a new widget, the
// phone frame for editing on the page, and last one scrolled column for everything else. The tab
// comes first so that the chat can also be reached while adding with the wizard.
void AddEditWidgetDialog::buildNarrow(QVBoxLayout *body)
{
    const bool phone = isPhoneSize();
    if (showsAiTab()) {
        body->addWidget(makeTabBar(phone));
        m_preview = new WidgetPreview(*m_controller, narrowChatPreviewHeight(height()));
        body->addWidget(m_preview);
        body->addWidget(divider(nullptr, Qt::Horizontal));
        body->addWidget(centred(makeAiChat(), narrowEditorMaxWidth, nullptr), 1);
        if (m_controller->isAdding())
            body->addWidget(makePhoneSaveButton());
        return;
    }
    const auto extensions = m_controller->registry().tryFind<WidgetEditorExtensions>();
    if (m_controller->isAdding() && extensions && extensions->creationWizard) {
        if (offersAiChat())
            body->addWidget(makeTabBar(phone));
        // The wizard fills the body alone, so m_manual and m_preview stay null. While m_wizard is
        // set, a change of view does not rebuild the body.
        m_wizard = extensions->creationWizard(*m_controller, nullptr);
        body->addWidget(m_wizard, 1);
        return;
    }
    // Only the page on a phone gets this frame; a framed dialog of the same size falls through to
    // the scrolled column.
    if (!m_controller->isAdding() && !m_controller->isDialog() && phone) {
        buildPhoneEditFrame(body);
        return;
    }
    // Without the wizard, narrow adding and the framed narrow form use one scrolled column.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 24);
    column->setSpacing(12);
    // On a phone the tabs head the column at full width; in a larger window they stand below the
    // preview, directly above the editor they switch.
    if (phone && offersAiChat())
        column->addWidget(makeTabBar(true));
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(makeTypeSelector(true), 1);
    if (m_controller->isDialog())
        typeRow->addWidget(makeJsonButtons(), 0, Qt::AlignBottom);
    // Beyond the selector's 320 px the row stays empty on the right.
    typeRow->addStretch(0);
    column->addLayout(typeRow);
    const QWidget *shown = window();
    // The height comes from the window if there is one, since this preview scrolls with the column
    // instead of taking a share of the dialog.
    m_preview = new WidgetPreview(*m_controller,
                                  narrowPreviewHeight(phone, shown ? shown->height() : height()));
    column->addWidget(m_preview);
    column->addWidget(divider(content, Qt::Horizontal));
    if (!phone && offersAiChat())
        column->addWidget(makeTabBar(false));
    // The whole column scrolls here, so the graph editor must not scroll by itself inside it.
    m_manual = makeUnscrolledManualSection();
    column->addWidget(centred(m_manual, narrowEditorMaxWidth, content));
    // The framed dialog already has Save in its bottom row.
    if (!m_controller->isDialog())
        column->addWidget(makePhoneSaveButton());
    column->addStretch(1);
    QScrollArea *scroll = verticalScroll(content, nullptr);
    scroll->setObjectName(QStringLiteral("widgetEditorNarrowScroll"));
    body->addWidget(scroll, 1);
}

WidgetManualEditSection *AddEditWidgetDialog::makeUnscrolledManualSection()
{
    return new WidgetManualEditSection(
        m_controller->currentWidget(),
        [this](const widget_spec::TavroloWidgetSpecV2 &spec) {
            m_controller->onWidgetChanged(spec);
        },
        {.graphEditorScrollable = false},
        m_controller->registry());
}

// The editor goes into a scroll area that is handed to the frame along with the preview and the
// save button. The selector and the fields scroll; the tabs stand above the frame.
void AddEditWidgetDialog::buildPhoneEditFrame(QVBoxLayout *body)
{
    if (offersAiChat())
        body->addWidget(makeTabBar(true));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 24);
    column->setSpacing(12);
    column->addWidget(makeTypeSelector(true));
    m_manual = makeUnscrolledManualSection();
    column->addWidget(m_manual);
    column->addStretch(1);
    QScrollArea *scroll = verticalScroll(content, nullptr);
    scroll->setObjectName(QStringLiteral("widgetEditorPhoneScroll"));
    auto *frame = new MobileWidgetEditorFrame;
    // m_preview stays null until the frame calls this builder. The builder captures the dialog, so
    // the frame must not outlive it; as part of the body it is deleted with or before the dialog.
    frame->setInputs({.previewBuilder = [this](double height) -> QWidget * {
                          m_preview = new WidgetPreview(*m_controller, static_cast<int>(height));
                          return m_preview;
                      },
                      .previewHeight = phoneEditPreviewHeight,
                      .content = scroll,
                      .scroll = scroll,
                      .primaryButton = makePhoneSaveButton()});
    body->addWidget(frame, 1);
}

// Tells the manual section whether the metrics of a chart get a column of their own, from the view
// and the column's present width. It has to run after anything that changes either: a rebuild, a
// resize or a new definition. Narrow layouts are left out.
void AddEditWidgetDialog::syncSplit()
{
    if (!m_manual || !m_manualColumn || m_mode == LayoutMode::Narrow)
        return;
    const int editorWidth = m_manualColumn->width();
    m_manual->setSplitGraphMetrics(
        shouldSplitChartMetrics(m_controller->currentWidget().view(), editorWidth));
}

void AddEditWidgetDialog::save()
{
    // Text still being typed in a field has not reached the controller yet. It is committed first,
    // as handleSave() reads only the controller's title and definition.
    commitPendingFieldEdits(this);
    m_controller->handleSave();
}

void AddEditWidgetDialog::copyJson()
{
    m_controller->copyCurrentWidgetJson();
    kit::showTavroloSuccessSnackbar(
        this,
        L10n::pick(u"Widget JSON copied to clipboard", u"Widgetin JSON kopioitu leikepöydälle"));
}

namespace {

// Both arguments are taken by value, so they live in the coroutine while it waits. The extension
// object thus stays alive until its import has finished, while the dialog is only watched and may
// disappear in the meantime.
QCoro::Task<void> importInto(QPointer<AddEditWidgetDialog> dialog,
                             std::shared_ptr<WidgetEditorExtensions> extensions)
{
    const std::optional<nlohmann::ordered_json> map =
        co_await extensions->importJson(QPointer<QWidget>(dialog.data()));
    // Everything is checked after the wait: no map ends the import without a message, and a dialog
    // that was destroyed or closed must not be touched.
    if (!map || !dialog || dialog->controller().isClosed())
        co_return;
    // A returned text means that the map was refused and the widget is unchanged; no text means
    // that the preview already shows the imported widget, which still has to be saved.
    if (const std::optional<QString> error = dialog->controller().importWidgetMap(*map)) {
        kit::showTavroloErrorSnackbar(
            dialog, L10n::pick(u"Invalid widget JSON: ", u"Virheellinen widgetin JSON: ") + *error);
        co_return;
    }
    kit::showTavroloSuccessSnackbar(dialog,
                                    L10n::pick(u"Widget loaded from JSON. Click Save to apply.",
                                               u"Widget ladattu JSON:sta. Tallenna muutokset "
                                               u"painamalla Tallenna."));
}

} // namespace

void AddEditWidgetDialog::importJson()
{
    // importInto() calls importJson without testing it, so both the extension and its function are
    // checked here.
    const auto extensions = m_controller->registry().tryFind<WidgetEditorExtensions>();
    if (!extensions || !extensions->importJson)
        return;
    runtime::fireAndForget(importInto(QPointer(this), extensions),
                           QStringLiteral("Widget JSON import"));
}

void AddEditWidgetDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int margins = m_column ? m_column->contentsMargins().left() * 2 : 0;
    // The mode is chosen by the width inside the margins: with 16 px on each side, a dialog 1000
    // px wide counts as 968.
    const LayoutMode mode = layoutModeForWidth(width() - margins);
    // The body is rebuilt only when the mode changes, because a rebuild replaces the editor's
    // widgets and the chat. Within a mode just the split of the chart metrics is looked at again;
    // rebuildBody() does that itself, hence the early return.
    if (mode != m_mode) {
        m_mode = mode;
        rebuildBody();
        return;
    }
    syncSplit();
}

// The page fills its whole area with the page background; the dialog draws a rounded card with a
// border instead.
void AddEditWidgetDialog::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    if (!m_controller->isDialog()) {
        painter.fillRect(rect(), tokens.app.pageBackground);
        return;
    }
    // Moving the edges in by half a pixel puts a one-pixel outline on the pixel centres, so it
    // stays sharp and is not cut off at the widget's edge.
    kit::paintSurface(painter,
                      QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                      {.fill = tokens.kit.colors.card,
                       .border = tokens.kit.colors.border,
                       .radius = frameRadius});
}

} // namespace tavrolo::home_widget_add
