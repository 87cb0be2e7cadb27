/*
 * Wraps a dense multi-line text field for metric expressions and adds colouring, whole-name
 * deletion and a completion box. An edit runs through onTextChanged, which refreshes
 * m_suggestions, lets syncSurface open, update or close the box, and then reports the text to the
 * owner. Keys and focus changes arrive through an event filter on the editor, so the box can be
 * driven while the focus stays in the text. m_suggestions, m_highlighted and m_suppressed are the
 * shared state: change them first, then call syncSurface to bring the box in line.
 */
#include "screens/custom_metrics/ui/custom_metric_text_input.h"

#include "features/custom_metrics/custom_metrics_notifier.h"
#include "runtime/service_registry.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/custom_metrics/ui/expression_suggestions.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tavrolo::custom_metrics_ui {

namespace {

bool isDark()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

// Starts from the kit's dense look and replaces the text style and borders, so whatever is not set
// here still follows the kit. The disabled border copies the enabled one, so both states share an
// outline colour.
kit::FieldLook expressionLook(const kit::ThemeTokens &tokens,
                              kit::FormFactor formFactor,
                              const kit::TavroloFieldOptions &options)
{
    kit::FieldLook look = kit::denseFieldLook(tokens, formFactor, options);
    const bool dark = tokens.brightness() == kit::Brightness::Dark;
    look.inputStyle = tokens.app.text.bodySmall.withColor(dark ? Qt::white : Qt::black);
    look.enabledBorder = kit::withOpacity(tokens.app.scheme.onSurface, 0.8);
    look.disabledBorder = look.enabledBorder;
    look.focusedBorder = tokens.app.scheme.primary;
    return look;
}

} // namespace

// Keeps the pointer to the variable set without copying it, so the set must outlive the
// highlighter; the text input passes the one in the static catalogue.
ExpressionHighlighter::ExpressionHighlighter(const QSet<QString> *variables,
                                             int longestVariable,
                                             QTextDocument *doc)
    : QSyntaxHighlighter(doc)
    , m_variables(variables)
    , m_longest(longestVariable)
    , m_dark(isDark())
{}

void ExpressionHighlighter::setDark(bool dark)
{
    // Rehighlighting runs over the whole document, so an unchanged brightness stops here.
    if (dark == m_dark)
        return;
    m_dark = dark;
    rehighlight();
}

void ExpressionHighlighter::highlightBlock(const QString &text)
{
    // Qt calls this for one text block at a time, so span positions count from the start of the
    // block and a name split over two lines is not coloured.
    for (const VariableSpan &span : findVariableSpans(text, *m_variables, m_longest)) {
        const QColor color =
            variableHighlightColor(QStringView(text).mid(span.start, span.length), m_dark);
        // An invalid colour marks a variable of another domain, which keeps the field's plain text
        // colour.
        if (!color.isValid())
            continue;
        QTextCharFormat format;
        format.setForeground(color);
        setFormat(span.start, span.length, format);
    }
}

CustomMetricTextInput::CustomMetricTextInput(CustomMetricTextInputOptions options, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(options.onChanged))
    , m_phone(options.phone)
{
    setObjectName(QStringLiteral("customMetricTextInput"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    kit::TavroloFieldOptions field{
        .text = options.expression,
        .label = options.showLabel ? QStringLiteral("Expression") : QString(),
        .hint = options.showLabel ? QString()
                                  : QStringLiteral("e.g. sleep.sleepScore + training.duration"),
        .errorText = options.errorText,
        .lines = {.minLines = 2, .maxLines = m_phone ? 3 : 5},
        .autofocus = !m_phone && options.autofocus};
    // The lambda captures its own copy of field, taken before decoration is assigned, so it stays
    // usable after field is moved into the widget below.
    field.decoration = [field](const kit::ThemeTokens &tokens, kit::FormFactor formFactor) {
        return expressionLook(tokens, formFactor, field);
    };
    m_input = new kit::TavroloDenseTextField({.field = std::move(field)}, this);
    m_edit = qobject_cast<QPlainTextEdit *>(m_input->editor());
    Q_ASSERT(m_edit);
    m_edit->setObjectName(QStringLiteral("customMetricExpression"));
    m_field = m_input->field();
    m_field->setProperty("hasError", !options.errorText.isEmpty());
    column->addWidget(m_input);
    const ExpressionCatalogue &catalogue = expressionCatalogue();
    m_highlighter =
        new ExpressionHighlighter(&catalogue.set, catalogue.longest, m_edit->document());
    auto *help = kit::makeStyledLabel(
        QStringLiteral("You can build expressions with metric names like (sleep.sleepScore, "
                       "training.duration) and math operators (+, -, *, /). The expression is "
                       "case sensitive."),
        kit::ThemeService::current().app.text.labelSmall,
        this);
    help->setObjectName(QStringLiteral("customMetricExpressionHelp"));
    column->addWidget(help);

    // onTextChanged compares against this, so it must hold the starting text before the signal is
    // connected; otherwise the first recolouring would count as an edit.
    m_lastText = options.expression;
    m_edit->installEventFilter(this);
    // Connected after the starting text is in: that text is not reported.
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CustomMetricTextInput::onTextChanged);
    // Without a registered notifier the box offers catalogue names alone. A change of the custom
    // metrics updates the names and the box but does not call m_onChanged, as the text is the
    // same.
    if (const auto notifier =
            runtime::ServiceRegistry::instance().tryFind<custom_metrics::CustomMetricsNotifier>())
        connect(notifier.get(), &custom_metrics::CustomMetricsNotifier::changed, this, [this] {
            refreshSuggestions();
            syncSurface();
        });
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            m_highlighter->setDark(isDark());
        });
    refreshSuggestions();
}

CustomMetricTextInput::~CustomMetricTextInput()
{
    // The card is handed to the overlay host, not parented to this widget, so it is dismissed here
    // rather than left to outlast the field it is anchored to.
    closeSurface();
}

QString CustomMetricTextInput::text() const
{
    return m_edit->toPlainText();
}

void CustomMetricTextInput::setErrorText(const QString &errorText)
{
    m_field->setProperty("hasError", !errorText.isEmpty());
    m_input->setErrorText(errorText);
}

filter_editor::FilterSuggestionList *CustomMetricTextInput::suggestionList() const
{
    return m_list;
}

QStringList CustomMetricTextInput::customNames() const
{
    QStringList names;
    if (const auto notifier =
            runtime::ServiceRegistry::instance().tryFind<custom_metrics::CustomMetricsNotifier>()) {
        for (const custom_metrics::CustomMetric &metric : notifier->customMetrics())
            names << metric.name;
    }
    return names;
}

void CustomMetricTextInput::onTextChanged()
{
    // The highlighter's colouring reports a change too; only a new text counts.
    const QString current = text();
    if (current == m_lastText)
        return;
    m_lastText = current;
    // A real edit lifts the suppression left by Escape or a pick; this has to come before
    // syncSurface reads the flag.
    m_suppressed = false;
    refreshSuggestions();
    syncSurface();
    if (m_onChanged)
        m_onChanged(current);
}

void CustomMetricTextInput::refreshSuggestions()
{
    m_suggestions = expressionSuggestions(text(), expressionCatalogue().variables, customNames());
    // -1 means no highlighted row. An index past the end of a shorter list falls back to it: row 4
    // with 3 names left becomes -1.
    if (m_highlighted >= m_suggestions.size())
        m_highlighted = -1;
}

void CustomMetricTextInput::chooseSuggestion(const QString &suggestion)
{
    // Worked out before setPlainText, because that call runs onTextChanged at once and replaces
    // m_suggestions, which the suggestion reference may point into.
    const ChosenSuggestion chosen = applyExpressionSuggestion(text(), suggestion);
    m_edit->setPlainText(chosen.text);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(chosen.caret);
    m_edit->setTextCursor(cursor);
    m_highlighted = -1;
    // Set after setPlainText, whose onTextChanged clears the flag; in the other order the box
    // would stay open on the name just picked.
    m_suppressed = true;
    syncSurface();
}

void CustomMetricTextInput::syncSurface()
{
    // The box is open exactly when this holds and an overlay host is found. It is checked again on
    // every call, so callers need not know whether the box is open already.
    const bool wanted = !m_suppressed && !m_suggestions.isEmpty() && m_edit->hasFocus()
                        && m_edit->isEnabled() && isVisible();
    if (!wanted) {
        closeSurface();
        return;
    }
    if (!m_surface)
        openSurface();
    // Still null when openSurface found no overlay host; the field then works without a box.
    if (!m_list)
        return;
    m_list->suggestionModel()->setSuggestions(m_suggestions, true, m_highlighted);
    if (m_highlighted >= 0)
        m_list->scrollTo(m_list->suggestionModel()->index(m_highlighted));
    // The field may have grown or shrunk by a line, so the box is placed under it again.
    if (kit::OverlayHost *host = kit::OverlayHost::of(this))
        host->relayout();
}

void CustomMetricTextInput::openSurface()
{
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    // Checked before the card is created, so no card is left without an owner and m_surface stays
    // null.
    if (!host)
        return;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *card = new kit::SurfaceCard({.fill = tokens.app.scheme.surface,
                                       .border = kit::withOpacity(tokens.app.scheme.onSurface, 0.8),
                                       .radius = 4.0});
    card->setObjectName(QStringLiteral("customMetricSuggestions"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(1, 1, 1, 1);
    m_list = new filter_editor::FilterSuggestionList(card);
    connect(m_list, &filter_editor::FilterSuggestionList::chosen, this, [this](const QString &s) {
        chooseSuggestion(s);
    });
    layout->addWidget(m_list);
    m_surface = card;
    const int height = m_phone ? 150 : 200;
    host->open(card,
               {.place =
                    [height](const kit::PlacementInput &input) {
                        // The box takes the field's width and a fixed height; a missing anchor
                        // counts as an empty rectangle.
                        const QRect anchor = input.anchor.value_or(QRect());
                        return kit::placeUnderAnchor(
                            anchor, QSize(anchor.width(), height), input.area);
                    },
                .anchor = m_field,
                .passThrough = true});
}

void CustomMetricTextInput::closeSurface()
{
    // A QPointer, so this also reads null if the card has been deleted elsewhere.
    if (!m_surface)
        return;
    QWidget *surface = m_surface;
    // Both pointers are cleared before the dismissal, so anything it triggers already sees the box
    // as closed and a nested call returns at once.
    m_surface = nullptr;
    m_list = nullptr;
    if (kit::OverlayHost *host = kit::OverlayHost::of(surface))
        host->dismiss(surface);
}

bool CustomMetricTextInput::removeVariableBeforeCaret()
{
    QTextCursor cursor = m_edit->textCursor();
    // With a selection, Backspace keeps its usual meaning and deletes the selected text.
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    // Spans count from the start of the block, the cursor from the start of the document. With a
    // block at 20 and the caret at 36, the lookup gets 16; a span of start 0 and length 16 then
    // selects 20 to 36.
    const int inBlock = cursor.position() - block.position();
    const ExpressionCatalogue &catalogue = expressionCatalogue();
    const VariableSpan span =
        variableEndingAt(block.text(), inBlock, catalogue.set, catalogue.longest);
    if (span.length == 0)
        return false;
    cursor.setPosition(block.position() + span.start);
    cursor.setPosition(block.position() + span.start + span.length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_edit->setTextCursor(cursor);
    return true;
}

bool CustomMetricTextInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Handled before the check for an open box, since whole-name deletion works without one.
        // True swallows the key, so the editor does not delete one more character; false leaves it
        // the normal Backspace.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier)
            return removeVariableBeforeCaret();
        if (!m_surface)
            break;
        const int count = int(m_suggestions.size());
        switch (key->key()) {
        case Qt::Key_Down:
            // Wraps around, and -1 leads to the first row: with 3 names the index goes -1, 0, 1,
            // 2, 0. The count test avoids a modulo by zero.
            m_highlighted = count == 0 ? -1 : (m_highlighted + 1) % count;
            syncSurface();
            return true;
        case Qt::Key_Up:
            // Both -1 and 0 go to the last row, so Up from no highlight enters the list at its
            // end.
            m_highlighted = count == 0 ? -1 : (m_highlighted <= 0 ? count - 1 : m_highlighted - 1);
            syncSurface();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // With no highlighted row these keys fall through to the editor, so Enter still starts
            // a new line while the box is open.
            if (m_highlighted >= 0 && m_highlighted < count) {
                chooseSuggestion(m_suggestions[m_highlighted]);
                return true;
            }
            break;
        case Qt::Key_Escape:
            // Keeps the box closed through later focus changes too, until the text is edited.
            m_suppressed = true;
            syncSurface();
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // After the focus has settled: a click on the box must not close it first.
        QMetaObject::invokeMethod(
            this, [this] { syncSurface(); }, Qt::QueuedConnection);
        break;
    // The box lives in the overlay host and would not disappear along with the editor.
    case QEvent::Hide:
        closeSurface();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::custom_metrics_ui
