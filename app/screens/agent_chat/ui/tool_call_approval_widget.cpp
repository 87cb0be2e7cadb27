/*
 * Builds the card that asks the user about pending tool calls, and rebuilds it whole whenever its
 * data changes. The calls in m_toolCalls and the per-id view state in m_state are the source; the
 * setters and toggles change one of them and then call rebuild(), which replaces the old body with
 * a header, a count sentence and one card per pending call. Buttons carry the call's id and look
 * up the state when pressed. A decision leaves through a callback and does not touch the list, so
 * a decided call stays on the card until setToolCalls() brings a new list.
 */
#include "screens/agent_chat/ui/tool_call_approval_widget.h"

#include "agent_core/tool_aliases.h"
#include "l10n/l10n.h"
#include "screens/agent_chat/ui/copy_with_notice.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/agent_chat/ui/tool_approval_icons.h"
#include "screens/agent_chat/ui/tool_parameter_visualizer_widget.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace tavrolo::agent_chat {

namespace {

using L10n = l10n::L10n;

// The fields point at string literals, which last for the whole run, so the table can be
// constexpr. A name must be written in lower case, because knownTool() compares it with lowered
// text.
struct KnownTool
{
    const char16_t *name;
    const char16_t *english;
    const char16_t *finnish;
};

constexpr std::array<KnownTool, 16> knownTools{{
    {u"tavrolo_query_tool", u"Tavrolo data query", u"Tavrolo-datakysely"},
    {u"get_users_sport_types_tool", u"Get sport types", u"Hae lajityypit"},
    {u"sqlite_query_tool", u"Database query", u"Tietokantakysely"},
    {u"show_widget_tool", u"Show widget", u"Näytä widgetti"},
    {u"create_training_template_tool", u"Create training template", u"Luo treenimalli"},
    {u"schedule_training_session_tool", u"Schedule training session", u"Ajasta treenisessio"},
    // The tools that change stored data, each of which the card asks about.
    {u"update_training_template", u"Change training template", u"Muokkaa treenimallia"},
    {u"delete_training_template", u"Delete training template", u"Poista treenimalli"},
    {u"schedule_training_session", u"Schedule training session", u"Ajoita harjoitus"},
    {u"update_planned_session", u"Change planned session", u"Muokkaa suunniteltua harjoitusta"},
    {u"delete_planned_session", u"Delete planned session", u"Poista suunniteltu harjoitus"},
    {u"create_tag", u"Create tag", u"Luo tunniste"},
    {u"assign_tag", u"Add tag", u"Lisää tunniste"},
    {u"remove_tag", u"Remove tag", u"Poista tunniste"},
    {u"create_or_update_dashboard_widget",
     u"Save dashboard widget",
     u"Tallenna koontinäytön widgetti"},
    {u"create_training_template", u"Create training template", u"Luo treenimalli"},
}};

// Looks for the lowered name and its canonical form in one pass, so an entry is found whichever of
// the two the table lists. The first row that matches either form wins, which makes the row order
// matter when both have a row. The result points into the static table and is null for an unknown
// tool.
const KnownTool *knownTool(const QString &toolName)
{
    // An older name of a tool is shown by the tool's own.
    const QString lower = toolName.toLower();
    // Lowered again because the comparison below is case-sensitive and the canonical name may
    // bring its own capitals.
    const QString canonical = agent_core::toCanonicalToolName(lower).toLower();
    for (const KnownTool &tool : knownTools) {
        if (lower == QStringView(tool.name) || canonical == QStringView(tool.name))
            return &tool;
    }
    return nullptr;
}

/// A header that runs an action when clicked anywhere on it.
class ClickableRow final : public QFrame
{
public:
    // The action must not be empty: it is called without a check, and an empty std::function
    // throws when called.
    explicit ClickableRow(std::function<void()> onClick)
        : m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on release, and only while the pointer is still over the row, so a press can be taken
    // back by dragging off before letting go. The action may rebuild the card and so retire this
    // very row; the row outlives the handler because rebuild() uses deleteLater() instead of
    // delete.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Passing the owner to the constructor installs the row as that widget's layout and hands it over
// to the widget. A widget can go through here only once, since Qt refuses a second layout.
QHBoxLayout *approvalRow(QWidget *owner, int spacing)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// In English the verb takes the "s" that the noun drops: 1 gives "1 tool requires", 2 gives "2
// tools require". The Finnish sentence is worded the same for every count.
QString approvalCountSentence(int pendingCount)
{
    const QString n = QString::number(pendingCount);
    if (L10n::isFinnish()) {
        return QStringLiteral("Seuraava ") + n
               + QStringLiteral(" työkalu vaatii hyväksyntäsi ennen suoritusta.");
    }
    const bool one = pendingCount == 1;
    return QStringLiteral("The following ") + n + QStringLiteral(" tool")
           + (one ? QString() : QStringLiteral("s")) + QStringLiteral(" require")
           + (one ? QStringLiteral("s") : QString())
           + QStringLiteral(" your approval before execution.");
}

QString toolDisplayName(const QString &toolName)
{
    if (const KnownTool *tool = knownTool(toolName))
        return L10n::pick(tool->english, tool->finnish);
    // A copy, because replace() edits the string in place. A name without a table row, such as
    // "foo_bar", comes out as "FOO BAR".
    QString shown = toolName;
    return shown.replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

// The first rebuild() finds no calls and hides the widget explicitly, so it stays hidden when its
// parent is shown, until setToolCalls() brings a pending call.
ToolCallApprovalWidget::ToolCallApprovalWidget(ToolCallApprovalCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("tool_approval_card"));
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Replaces the list but leaves m_state alone, so an opened card or a half-typed instruction
// survives each sync for as long as the call keeps its id. Entries of calls that left the list
// stay too, and apply again if the id returns.
void ToolCallApprovalWidget::setToolCalls(std::vector<PendingToolCall> toolCalls)
{
    m_toolCalls = std::move(toolCalls);
    rebuild();
}

void ToolCallApprovalWidget::toggleExpanded(const QString &toolCallId)
{
    // operator[] adds a default entry for an id not seen before, so the first toggle of a call
    // opens it.
    m_state[toolCallId].expanded = !m_state[toolCallId].expanded;
    rebuild();
}

void ToolCallApprovalWidget::toggleRawJson(const QString &toolCallId)
{
    m_state[toolCallId].rawJson = !m_state[toolCallId].rawJson;
    rebuild();
}

bool ToolCallApprovalWidget::isExpanded(const QString &toolCallId) const
{
    // value() returns a default state for an unknown id without adding an entry, which lets this
    // stay const; such a call reads as collapsed. The two getters below work the same way.
    return m_state.value(toolCallId).expanded;
}

bool ToolCallApprovalWidget::isRejecting(const QString &toolCallId) const
{
    return m_state.value(toolCallId).rejecting;
}

QString ToolCallApprovalWidget::instructions(const QString &toolCallId) const
{
    return m_state.value(toolCallId).instructions;
}

// Only the flag changes. The typed instructions stay in m_state, so cancelling and pressing Reject
// again brings the text back.
void ToolCallApprovalWidget::setRejecting(const QString &toolCallId, bool rejecting)
{
    m_state[toolCallId].rejecting = rejecting;
    rebuild();
}

// Derives the whole card from m_toolCalls and m_state, so any change to either must be followed by
// a call to this to be seen. Widgets of the old body are not reused; what has to survive, such as
// typed text, must therefore live in m_state.
void ToolCallApprovalWidget::rebuild()
{
    // The old body may hold the button whose press asked for this; it goes once that returns.
    if (m_body) {
        // deleteLater() frees the body only once control is back in the event loop. Hiding it now
        // takes it out of the layout, or the old and new cards would stand one above the other
        // until then. m_body is a QPointer and turns null by itself when the body goes, also when
        // no new card is made below.
        m_body->hide();
        m_body->deleteLater();
    }
    // These pointers reach into m_toolCalls and hold only until this function returns. Nothing
    // below may change that vector, and no button may keep one of them.
    std::vector<const PendingToolCall *> pending;
    for (const PendingToolCall &call : m_toolCalls) {
        if (call.status == ToolCallApprovalStatus::pending)
            pending.push_back(&call);
    }
    // Set before the early return, so shownCallCount() gives 0 once nothing is pending.
    m_shownCalls = static_cast<int>(pending.size());
    setVisible(!pending.empty());
    if (pending.empty())
        return;

    const auto &theme = currentTheme();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addWidget(buildHeader(m_shownCalls));
    column->addSpacing(12);
    QLabel *sentence =
        makeSurfaceLabel(approvalCountSentence(m_shownCalls), theme.app.text.bodySmall, 0.8);
    sentence->setObjectName(QStringLiteral("tool_approval_sentence"));
    column->addWidget(sentence);
    column->addSpacing(16);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (i > 0)
            column->addSpacing(12);
        column->addWidget(buildCallCard(*pending[i]));
    }
    // The column already has margins of 12, so the card adds no padding of its own.
    auto *card = new display_blocks::TavroloAdaptiveCard(content, {.padding = 0});
    m_body = card;
    m_column->addWidget(card);
}

// The buttons for all calls appear from two pending calls on; a lone call is decided with the
// buttons on its own card.
QWidget *ToolCallApprovalWidget::buildHeader(int pendingCount)
{
    const auto &theme = currentTheme();
    auto *header = new QWidget;
    auto *layout = approvalRow(header, 0);
    layout->addWidget(new kit::IconGlyph(tool_icons::approval, theme.kit.colors.primary, 20));
    layout->addSpacing(8);
    layout->addWidget(
        makePlainLabel(L10n::pick(u"Tool approval required", u"Työkalun hyväksyntä vaaditaan"),
                       theme.app.text.titleMedium.withWeight(600),
                       theme.kit.colors.primary));
    layout->addStretch(1);
    if (pendingCount > 1) {
        auto *rejectAll =
            new kit::TavroloButtonDestructive(L10n::pick(u"Reject all", u"Hylkää kaikki"), [this] {
                // Each callback may be left unset by the owner, so it is tested before the call.
                // The captured this outlives the button, which is a descendant of this widget.
                if (m_callbacks.onRejectAll)
                    m_callbacks.onRejectAll();
            });
        rejectAll->setObjectName(QStringLiteral("tool_reject_all"));
        // Maximum makes the size hint the upper limit, so spare width goes to the stretch before
        // the button and not into it.
        rejectAll->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        layout->addWidget(rejectAll);
        layout->addSpacing(8);
        auto *approveAll = new kit::TavroloButton(L10n::pick(u"Approve all", u"Hyväksy kaikki"),
                                                  {.onPressed = [this] {
                                                      if (m_callbacks.onApproveAll)
                                                          m_callbacks.onApproveAll();
                                                  }});
        approveAll->setObjectName(QStringLiteral("tool_approve_all"));
        layout->addWidget(approveAll);
    }
    return header;
}

// Parameters are built only for an opened call, so a collapsed one costs no JSON formatting. The
// decision row is added in both cases, so a call can be answered without opening it.
QWidget *ToolCallApprovalWidget::buildCallCard(const PendingToolCall &call)
{
    const auto &theme = currentTheme();
    QFrame *card = kit::makeOutlinedFrame(QStringLiteral("tool_call_card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCallHeader(call));
    if (isExpanded(call.id)) {
        auto *divider = new QFrame;
        divider->setFixedHeight(1);
        // HexArgb keeps the alpha in the colour's name; the default format of name() drops it, and
        // the faint line would turn opaque.
        divider->setStyleSheet(
            QStringLiteral("background: %1;")
                .arg(kit::withOpacityScaled(theme.app.scheme.outline, 0.2).name(QColor::HexArgb)));
        column->addWidget(divider);
        column->addWidget(buildParameters(call));
    }
    column->addWidget(buildDecision(call));
    return card;
}

QWidget *ToolCallApprovalWidget::buildCallHeader(const PendingToolCall &call)
{
    const auto &theme = currentTheme();
    // Copied for the lambda, because call refers into m_toolCalls, which setToolCalls() may
    // replace while this row still exists.
    const QString id = call.id;
    auto *header = new ClickableRow([this, id] { toggleExpanded(id); });
    header->setObjectName(QStringLiteral("tool_call_header_") + id);
    auto *layout = approvalRow(header, 0);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *iconBox = new QFrame;
    iconBox->setObjectName(QStringLiteral("tool_icon_box"));
    iconBox->setFixedSize(32, 32);
    // The selector names this one box, so the background and rounded corners do not spread to the
    // frames inside it.
    iconBox->setStyleSheet(
        QStringLiteral("QFrame#tool_icon_box { background: %1; border-radius: 8px; }")
            .arg(kit::withOpacityScaled(theme.kit.colors.primary, 0.1).name(QColor::HexArgb)));
    auto *iconLayout = approvalRow(iconBox, 0);
    iconLayout->addWidget(new kit::IconGlyph(toolIcon(call.toolName), theme.kit.colors.primary, 16),
                          0,
                          Qt::AlignCenter);
    layout->addWidget(iconBox);
    layout->addSpacing(12);
    auto *texts = new QWidget;
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    QLabel *name = makePlainLabel(toolDisplayName(call.toolName),
                                  theme.app.text.bodyMedium.withWeight(600),
                                  theme.app.scheme.onSurface);
    name->setObjectName(QStringLiteral("tool_display_name"));
    textColumn->addWidget(name);
    // A missing description and an empty one are treated alike: no second line, and no blank label
    // taking up room.
    if (call.description && !call.description->isEmpty())
        textColumn->addWidget(makeSurfaceLabel(*call.description, theme.app.text.bodySmall, 0.7));
    layout->addWidget(texts, 1);
    layout->addWidget(
        new kit::IconGlyph(isExpanded(id) ? kit::icons::chevronUp : kit::icons::chevronDown,
                           kit::withOpacityScaled(theme.app.scheme.onSurface, 0.6),
                           20));
    return header;
}

// Shows the arguments either formatted or as raw JSON, as the call's rawJson flag says. The flag
// is read once here; pressing the toggle flips it and rebuilds the card, so the icon, the tooltip
// and the view change together.
QWidget *ToolCallApprovalWidget::buildParameters(const PendingToolCall &call)
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    // Null, {} and [] count as no arguments and leave out the title row, both buttons and the
    // view. A bare value such as 0 or "" is still shown.
    const bool empty =
        call.arguments.is_null()
        || ((call.arguments.is_object() || call.arguments.is_array()) && call.arguments.empty());
    if (empty)
        return section;
    const auto &theme = currentTheme();
    const QString id = call.id;
    const bool raw = m_state.value(id).rawJson;
    auto *titleRow = new QWidget;
    auto *layout = approvalRow(titleRow, 0);
    layout->addWidget(makePlainLabel(L10n::pick(u"Parameters:", u"Parametrit:"),
                                     theme.app.text.labelMedium.withWeight(600),
                                     theme.app.scheme.onSurface));
    layout->addStretch(1);
    // Icon and tooltip name the view that a press leads to, not the current one: while raw JSON is
    // shown, the button offers the formatted view.
    auto *toggle = new kit::TavroloIconButton(
        raw ? tool_icons::formattedView : tool_icons::rawJson,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this, id] { toggleRawJson(id); },
         .tooltip = raw ? L10n::pick(u"Show formatted view", u"Näytä muotoiltu näkymä")
                        : L10n::pick(u"Show raw JSON", u"Näytä raaka JSON")});
    toggle->setObjectName(QStringLiteral("tool_raw_json_") + id);
    layout->addWidget(toggle);
    layout->addSpacing(4);
    // The button keeps its own copy of the call, so what lands on the clipboard matches the
    // arguments shown here even if m_toolCalls has been replaced by the time it is pressed.
    const PendingToolCall copied = call;
    auto *copy = new kit::TavroloIconButton(
        tool_icons::copy,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this, copied] { copyArguments(copied); },
         .tooltip = L10n::pick(u"Copy arguments", u"Kopioi argumentit")});
    copy->setObjectName(QStringLiteral("tool_copy_arguments_") + id);
    layout->addWidget(copy);
    column->addWidget(titleRow);
    column->addSpacing(8);
    column->addWidget(new ToolParameterVisualizerWidget(call.toolName, call.arguments, raw));
    return section;
}

// Has two forms, chosen by the call's rejecting flag. At first Reject, Approve and "don't ask
// again" are offered; Reject then only switches to the second form, where instructions can be
// typed and a second Reject sends the refusal. Approving thus takes one press and rejecting two.
// Both reject buttons share the object name "tool_reject_" plus the id, so code that finds one by
// name must know which form is shown.
QWidget *ToolCallApprovalWidget::buildDecision(const PendingToolCall &call)
{
    const auto &theme = currentTheme();
    const QString id = call.id;
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto *buttons = new QWidget;
    if (!isRejecting(id)) {
        auto *layout = approvalRow(buttons, 8);
        auto *reject = new kit::TavroloButtonDestructive(
            L10n::pick(u"Reject", u"Hylkää"),
            [this, id] { setRejecting(id, true); },
            kit::icons::close);
        reject->setObjectName(QStringLiteral("tool_reject_") + id);
        auto *approve = new kit::TavroloButton(L10n::pick(u"Approve", u"Hyväksy"),
                                               {.onPressed =
                                                    [this, id] {
                                                        // An approval goes out without instructions, even if
                                                        // text from a cancelled rejection is still in
                                                        // m_state.
                                                        if (m_callbacks.onToolCallDecision)
                                                            m_callbacks.onToolCallDecision(
                                                                id, true, std::nullopt);
                                                    },
                                                .icon = kit::icons::check,
                                                .shrinkWrap = false});
        approve->setObjectName(QStringLiteral("tool_approve_") + id);
        layout->addWidget(reject, 1);
        layout->addWidget(approve, 1);
        column->addWidget(buttons);
        column->addSpacing(8);
        // This press reports through onApproveAndDontAskAgain alone and does not also call
        // onToolCallDecision, so the owner has to handle the approval itself there too.
        auto *always = new kit::TavroloOutlinedIconButton(
            tool_icons::approveAlways,
            {.onPressed =
                 [this, id] {
                     if (m_callbacks.onApproveAndDontAskAgain)
                         m_callbacks.onApproveAndDontAskAgain(id);
                 },
             .label = L10n::pick(u"Approve & don't ask again", u"Hyväksy äläkä kysy uudelleen"),
             .shrinkWrap = false});
        always->setObjectName(QStringLiteral("tool_approve_always_") + id);
        column->addWidget(always);
        return section;
    }
    column->addWidget(makePlainLabel(L10n::pick(u"Provide instructions to AI (optional):",
                                                u"Anna ohjeita AI:lle (valinnainen):"),
                                     theme.app.text.bodySmall,
                                     theme.app.scheme.onSurface));
    column->addSpacing(8);
    // Filled from m_state because every rebuild makes a new field. Without this, opening another
    // call's parameters would wipe what was typed here.
    auto *field = new QLineEdit(m_state.value(id).instructions);
    field->setObjectName(QStringLiteral("tool_reject_instructions_") + id);
    field->setPlaceholderText(
        L10n::pick(u"e.g., Use a different query approach...", u"esim. Käytä eri kyselytapaa..."));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px;"
                                        " padding: 10px 12px; }")
                             .arg(theme.app.scheme.outline.name(QColor::HexArgb)));
    // Stores each edit without calling rebuild(), which would replace the field, and with it the
    // cursor position, at every keystroke. The initial text was set in the constructor, before
    // this connection, so it is not written back.
    connect(field, &QLineEdit::textChanged, this, [this, id](const QString &text) {
        m_state[id].instructions = text;
    });
    column->addWidget(field);
    field->setFocus();
    column->addSpacing(12);
    auto *layout = approvalRow(buttons, 12);
    auto *cancel = new kit::TavroloOutlinedButton(L10n::pick(u"Cancel", u"Peruuta"),
                                                  [this, id] { setRejecting(id, false); });
    cancel->setObjectName(QStringLiteral("tool_reject_cancel_") + id);
    auto *reject = new kit::TavroloButtonDestructive(L10n::pick(u"Reject", u"Hylkää"), [this, id] {
        // Read when pressed, so it holds the latest edit. Blanks at the ends are dropped here and
        // not while typing: "  use dates " is sent as "use dates", and a field of blanks only is
        // sent as no instructions.
        const QString typed = m_state.value(id).instructions.trimmed();
        if (m_callbacks.onToolCallDecision)
            m_callbacks.onToolCallDecision(
                id, false, typed.isEmpty() ? std::nullopt : std::optional<QString>(typed));
    });
    reject->setObjectName(QStringLiteral("tool_reject_") + id);
    layout->addWidget(cancel, 1);
    layout->addWidget(reject, 1);
    column->addWidget(buttons);
    return section;
}

// Puts the arguments on the clipboard as JSON indented by two spaces, whichever view is open at
// the moment.
void ToolCallApprovalWidget::copyArguments(const PendingToolCall &call)
{
    copyWithNotice(
        this,
        QString::fromStdString(call.arguments.dump(2)),
        L10n::pick(u"Copied", u"Kopioitu"),
        L10n::pick(u"Arguments copied to clipboard", u"Argumentit kopioitu leikepöydälle"));
}

} // namespace tavrolo::agent_chat
