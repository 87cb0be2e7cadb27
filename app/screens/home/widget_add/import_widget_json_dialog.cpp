/*
 * Shows a dialog, or a bottom sheet on a mobile-size window, where widget JSON can be typed or
 * pasted and applied. The form holds the text and the error; the field only displays them. Typing
 * and pasting change the form first, and sync() then brings the field into line with it. Applying
 * text that parses closes the surface with the map, which show() returns to its caller; otherwise
 * the surface stays open with the error.
 */
#include "screens/home/widget_add/import_widget_json_dialog.h"

#include "l10n/l10n.h"
#include "platform/clipboard.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/window_metrics.h"

#include <QBoxLayout>
#include <QLabel>

namespace tavrolo::home_widget_add {

namespace {
using l10n::L10n;
constexpr kit::Icon pasteIcon{0xE3E8};
constexpr int desktopWidth = 600;
constexpr int desktopMaxHeight = 520;
constexpr int phoneFieldHeight = 240;
constexpr int desktopFieldHeight = 300;
// Used as both minimum and maximum, so the field does not grow with its text.
constexpr int fieldLines = 10;
} // namespace

ImportWidgetJsonContent::ImportWidgetJsonContent(bool phone,
                                                 std::shared_ptr<platform::Clipboard> clipboard,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_clipboard(std::move(clipboard))
{
    setObjectName(QStringLiteral("import-widget-json"));
    // Only the desktop form fixes its own size; on the phone the width is left to the surrounding
    // sheet.
    if (!phone) {
        setFixedWidth(desktopWidth);
        setMaximumHeight(desktopMaxHeight);
    }
    auto *column = new QVBoxLayout(this);
    // The phone sheet has no padding of its own.
    const int sides = phone ? 16 : 0;
    column->setContentsMargins(sides, 0, sides, phone ? 16 : 0);
    column->setSpacing(12);
    auto *intro = new QLabel(L10n::pick(u"Paste a widget JSON object to load it into the editor.",
                                        u"Liitä widgetin JSON-objekti ladataksesi sen editoriin."),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    // The box has a fixed height and the stretch below the field takes up the slack, so the
    // buttons stay in place when the field's height changes.
    auto *box = new QWidget(this);
    box->setFixedHeight(phone ? phoneFieldHeight : desktopFieldHeight);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    m_field = new kit::TavroloTextField(
        {.field = {.hint = QStringLiteral("TavroloWidgetSpecV2 JSON"),
                   .lines = {.minLines = fieldLines, .maxLines = fieldLines},
                   .onChanged =
                       [this](const QString &text) {
                           // The form takes the new text before sync() compares, so the two are
                           // equal and the field is not written to while the user types; only the
                           // cleared error reaches it.
                           m_form.editText(text);
                           sync();
                       }}},
        box);
    m_field->setObjectName(QStringLiteral("import-widget-json-field"));
    boxColumn->addWidget(m_field, 0, Qt::AlignTop);
    boxColumn->addStretch(1);
    column->addWidget(box);
    auto *buttons = new QHBoxLayout;
    // Neither button is given a parent here; they get this widget as parent when their row is
    // added to the column, which already belongs to it.
    auto *paste = new kit::TavroloOutlinedIconButton(
        pasteIcon,
        {.onPressed = [this] { pasteFromClipboard(); },
         .label = L10n::pick(u"Paste from clipboard", u"Liitä leikepöydältä")});
    paste->setObjectName(QStringLiteral("import-widget-json-paste"));
    auto *applyButton = new kit::TavroloButton(L10n::pick(u"Apply JSON", u"Käytä JSON"),
                                               {.onPressed = [this] { apply(); }});
    applyButton->setObjectName(QStringLiteral("import-widget-json-apply"));
    buttons->addWidget(paste);
    buttons->addStretch(1);
    buttons->addWidget(applyButton);
    column->addLayout(buttons);
}

// The clipboard must not be null. When it holds only blanks, the form keeps its text and sets an
// error, so sync() changes just the error line.
void ImportWidgetJsonContent::pasteFromClipboard()
{
    m_form.paste(m_clipboard->text());
    sync();
}

void ImportWidgetJsonContent::apply()
{
    if (auto map = m_form.apply()) {
        // Ends the dialog with the map as its result. There is nothing left to show, so sync() is
        // left to the failing path.
        kit::OverlayHost::finish(this, std::move(*map));
        return;
    }
    sync();
}

void ImportWidgetJsonContent::sync()
{
    // Writing only a differing text avoids needless resets of the field, and ends the round if
    // setting the text reports a change back through onChanged.
    if (m_field->text() != m_form.text())
        m_field->setText(m_form.text());
    // An empty string stands for no error, which is how an earlier message is taken away.
    m_field->setErrorText(m_form.error().value_or(QString()));
}

QCoro::Task<std::optional<nlohmann::ordered_json>>
ImportWidgetJsonDialog::show(QPointer<QWidget> context)
{
    // The window may have gone before the coroutine starts; that gives the same result as a
    // dismissed dialog.
    if (!context)
        co_return std::nullopt;
    // One decision drives both the surface and the content's layout, so the two cannot disagree.
    const bool phone = kit::WindowMetrics::of(context)->isMobileSize();
    // Built before the co_await: g++ 12 destroys temporaries made inside it twice.
    kit::TavroloDialogOptions<nlohmann::ordered_json> options{
        .title = L10n::pick(u"Import from JSON", u"Tuo JSON:sta"), .useBottomSheet = phone};
    auto *content = new ImportWidgetJsonContent(phone, platform::clipboard());
    co_return co_await kit::TavroloDialog::show<nlohmann::ordered_json>(
        context, content, std::move(options));
}

} // namespace tavrolo::home_widget_add
