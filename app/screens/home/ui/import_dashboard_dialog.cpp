/*
 * Lets the user bring in dashboards from JSON text, a file or the pre-made list, and hands them to
 * a callback. One form object holds the whole state: the widgets' handlers change it and then call
 * sync(), which writes it back to all the widgets. A successful import finishes the overlay with
 * the dashboards, which resumes the waiting show() and reaches the callback. A failed one leaves
 * the dialog open and shows the form's error.
 */
#include "screens/home/ui/import_dashboard_dialog.h"

#include "common/ui_util.h"
#include "features/integrations/integration_services.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "platform/file_picker.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "screens/home/ui/premade_dashboard_picker.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using l10n::L10n;
constexpr int importContentWidth = 600;
constexpr kit::Icon selectFileIcon{0xE32A};

// Falls back to the English texts when no localizations are set, so callers always get a usable
// value.
l10n::AppLocalizations displayTexts()
{
    return l10n::AppLocalizations::of().value_or(l10n::AppLocalizations::english());
}

} // namespace

ImportDashboardContent::ImportDashboardContent(bool narrow, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("import-dashboard-content"));
    // A narrow dialog takes the width it is given; otherwise the content is held at 600.
    if (!narrow)
        setFixedWidth(importContentWidth);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    using Tab = ImportDashboardForm::Tab;
    m_tabSwitch = new kit::TavroloSegmentedControl<Tab>(
        {.segments = {{Tab::Json, QStringLiteral("Import JSON")},
                      {Tab::Premade, QStringLiteral("Pre-made")}},
         .value = Tab::Json,
         .onChanged = [this](const Tab &tab) {
             m_form.switchTab(tab);
             sync();
         }});
    column->addWidget(m_tabSwitch);
    m_tabs = new QStackedWidget(this);
    // The order of the pages matters: sync() selects the JSON page as index 0 and the pre-made
    // page as index 1.
    m_tabs->addWidget(buildJsonTab(narrow));
    auto *premadeTab = new QWidget;
    auto *premadeColumn = new QVBoxLayout(premadeTab);
    premadeColumn->setContentsMargins(0, 0, 0, 0);
    m_picker = new PremadeDashboardPicker(
        {.trainingLabel = L10n::pick(u"Training integration", u"Harjoitusintegraatio"),
         .recoveryLabel = L10n::pick(u"Recovery integration", u"Palautumisintegraatio"),
         .sourceName = integrations::getIntegrationDisplayName,
         .listHeight = narrow ? 150 : 200,
         .stacked = narrow},
        PremadeDashboardPicker::editing(m_form, [this] { sync(); }));
    premadeColumn->addWidget(m_picker);
    auto *importSelected =
        new kit::TavroloButton(QStringLiteral("Import Selected"),
                               {.onPressed = [this] { importPremade(); }, .shrinkWrap = !narrow});
    importSelected->setObjectName(QStringLiteral("import-selected"));
    // An empty alignment lets the button fill the width in the narrow form, matching shrinkWrap
    // being off there.
    premadeColumn->addWidget(importSelected, 0, narrow ? Qt::Alignment() : Qt::AlignRight);
    m_tabs->addWidget(premadeTab);
    column->addWidget(m_tabs);
    // Has to be last, since it uses the picker, the editor and both switches without a null check.
    sync();
}

QWidget *ImportDashboardContent::buildJsonTab(bool narrow)
{
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Paste dashboard JSON or select a file"), tab));
    m_modeSwitch = new kit::TavroloSegmentedControl<bool>(
        {.segments = {{false, QStringLiteral("Edit")}, {true, QStringLiteral("Preview")}},
         .value = false,
         .onChanged = [this](const bool &preview) {
             m_form.preview = preview;
             sync();
         }});
    column->addWidget(m_modeSwitch);
    m_editOrPreview = new QStackedWidget(tab);
    m_editOrPreview->setFixedHeight(narrow ? 300 : 400);
    auto *editPage = new QWidget;
    auto *editColumn = new QVBoxLayout(editPage);
    editColumn->setContentsMargins(0, 0, 0, 0);
    m_editor = new QPlainTextEdit(editPage);
    m_editor->setObjectName(QStringLiteral("import-json-editor"));
    // The comparison breaks a loop: sync() itself may set the editor's text, which raises this
    // signal again. Once the form holds the same text there is nothing left to do.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_editor->toPlainText() != m_form.jsonText()) {
            m_form.editText(m_editor->toPlainText());
            sync();
        }
    });
    // A changed selection dismisses a shown error. The test keeps ordinary selecting from running
    // a full sync() each time.
    connect(m_editor, &QPlainTextEdit::selectionChanged, this, [this] {
        if (m_form.error()) {
            m_form.clearError();
            sync();
        }
    });
    m_error = new QLabel(editPage);
    m_error->setObjectName(QStringLiteral("import-json-error"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: #E53935;"));
    editColumn->addWidget(m_editor, 1);
    editColumn->addWidget(m_error);
    m_editOrPreview->addWidget(editPage);
    // Stays empty until sync() puts a view into it with the preview on.
    m_previewHolder = new QWidget;
    new QVBoxLayout(m_previewHolder);
    m_previewHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_editOrPreview->addWidget(m_previewHolder);
    column->addWidget(m_editOrPreview);
    auto *buttons = new QHBoxLayout;
    auto *selectFileButton = new kit::TavroloOutlinedIconButton(
        selectFileIcon,
        {.onPressed =
             [self = QPointer(this)] {
                 if (self)
                     runtime::fireAndForget(self->selectFile(), QStringLiteral("import file"));
             },
         .label = QStringLiteral("Select File")});
    selectFileButton->setObjectName(QStringLiteral("import-select-file"));
    auto *import =
        new kit::TavroloButton(QStringLiteral("Import"), {.onPressed = [this] { importJson(); }});
    import->setObjectName(QStringLiteral("import-json"));
    buttons->addWidget(selectFileButton);
    buttons->addStretch(1);
    buttons->addWidget(import);
    column->addLayout(buttons);
    return tab;
}

void ImportDashboardContent::sync()
{
    using Tab = ImportDashboardForm::Tab;
    // The members are plain widgets, so these casts must name the very types that the constructor
    // and buildJsonTab() created. They are not checked at run time.
    static_cast<kit::TavroloSegmentedControl<Tab> *>(m_tabSwitch)->setValue(m_form.tab);
    static_cast<kit::TavroloSegmentedControl<bool> *>(m_modeSwitch)->setValue(m_form.preview);
    m_tabs->setCurrentIndex(m_form.tab == Tab::Json ? 0 : 1);
    // Setting the text resets the cursor and the undo history, so it is done only when the form's
    // text really differs, for example after a file was read.
    if (m_editor->toPlainText() != m_form.jsonText())
        m_editor->setPlainText(m_form.jsonText());
    m_error->setText(m_form.error().value_or(QString()));
    m_error->setVisible(m_form.error().has_value());
    if (m_form.preview) {
        // The old view is removed first, otherwise each sync() in preview mode would add another
        // below it. Blank text, such as two spaces, is shown as "{}".
        kit::deleteLayoutItems(m_previewHolder->layout());
        const QString shown =
            m_form.jsonText().trimmed().isEmpty() ? QStringLiteral("{}") : m_form.jsonText();
        m_previewHolder->layout()->addWidget(
            new display_blocks::JsonHighlightedView(shown, m_editOrPreview->height()));
    }
    m_editOrPreview->setCurrentIndex(m_form.preview ? 1 : 0);
    // The picker gets the error only while its tab is chosen, so a JSON error does not appear
    // among the pre-made dashboards.
    m_picker->sync(m_form.premade,
                   m_form.tab == Tab::Premade ? m_form.error() : std::optional<QString>());
}

void ImportDashboardContent::importJson()
{
    // Without a result the content stays open, and sync() shows whatever error the form now holds.
    auto dashboards = m_form.importJson();
    if (!dashboards) {
        sync();
        return;
    }
    kit::OverlayHost::finish(this, std::move(*dashboards));
}

void ImportDashboardContent::importPremade()
{
    // Follows the same path as importJson(), but the form also needs the display texts.
    auto dashboards = m_form.importPremade(displayTexts());
    if (!dashboards) {
        sync();
        return;
    }
    kit::OverlayHost::finish(this, std::move(*dashboards));
}

QCoro::Task<void> ImportDashboardContent::selectFile()
{
    const QPointer self(this);
    const auto picker = platform::filePicker();
    const auto path = co_await picker->pickFileToOpen(QStringLiteral("Select dashboard JSON"),
                                                      dashboardFileExtensions());
    // The content may have been destroyed while the file picker was open, so no member may be
    // touched before this test.
    if (!self)
        co_return;
    // A cancelled picker is reported to the form too, and both outcomes end in the sync() below.
    if (!path)
        m_form.fileNotChosen();
    else
        m_form.fileRead(readDashboardFile(*path));
    sync();
}

QCoro::Task<void> ImportDashboardDialog::show(QWidget *context,
                                              std::function<void(NamedDashboards)> onImport)
{
    const QWidget *frame = context->window();
    // Decided once at opening: resizing the window later does not change the form of an open
    // dialog.
    const bool narrow = common::isMobileSize(frame->width());
    auto *content = new ImportDashboardContent(narrow);
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto shown = kit::TavroloDialog::show<NamedDashboards>(
        context,
        content,
        {.barrierDismissible = true, .useBottomSheet = narrow, .useKitDialog = !narrow});
    auto result = co_await std::move(shown);
    // Closing the dialog without an import gives no result, and the callback is then not called.
    if (result && onImport)
        onImport(std::move(*result));
}

} // namespace tavrolo::home
