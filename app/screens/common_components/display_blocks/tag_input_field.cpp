/*
 * Turns an add button into a small inline text field with a floating list of matching tags, and
 * hands the entered name to a callback. m_expanded decides which half is visible, and syncLayout
 * applies it together with the field's width. Each text change looks up suggestions and rebuilds
 * the list in the window's overlay. Return, the save button and a picked suggestion all end in
 * submit, which calls the callback, clears the field and collapses. Losing focus collapses too,
 * after a short delay and only while no list is shown.
 */
#include "screens/common_components/display_blocks/tag_input_field.h"

#include "features/tags/tags_notifier.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::display_blocks {
namespace {

constexpr int submitDelayMs = 50;
// Also the wait before expand() focuses the field.
constexpr int collapseDelayMs = 100;
constexpr int suggestionListWidth = 300;
constexpr int suggestionListMaxHeight = 200;
constexpr int suggestionListOffset = 35;
constexpr kit::Icon saveTagIcon{0xE06C};

/// One suggestion: the tag as a squared chip; a press picks its name.
class SuggestionRow final : public kit::TapArea
{
public:
    SuggestionRow(const QString &name, const QString &color, std::function<void()> onPick)
        : kit::TapArea(std::move(onPick))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->addWidget(new kit::TagChipSquared(color, name, 0.9));
        layout->addStretch(1);
    }
};

/// The floating card around the suggestion rows.
class SuggestionCard final : public QScrollArea
{
public:
    explicit SuggestionCard(QWidget *parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const auto &scheme = kit::ThemeService::current().app.scheme;
        // A scroll area receives the paint events of its viewport here, so the painter must open
        // on viewport() and not on the card itself.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        QColor border = scheme.outline;
        border.setAlphaF(0.2F);
        painter.setPen(QPen(border, 1));
        painter.setBrush(scheme.surface);
        // Half a pixel of inset keeps the 1 px border inside the viewport and centred on whole
        // pixels.
        painter.drawRoundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QScrollArea::paintEvent(event);
    }
};

} // namespace

int tagFieldButtonReserve(bool narrowWindow)
{
    return narrowWindow ? 82 : 58;
}

int tagFieldWidth(int expandedWidth, std::optional<int> availableWidth, bool narrow)
{
    if (!availableWidth)
        return expandedWidth;
    // With an expanded width of 120 on a wide window, 150 available gives 150 - 58 = 92, 400 gives
    // the full 120, and 40 gives 0 instead of -18. std::clamp needs expandedWidth to be 0 or more.
    return std::clamp(*availableWidth - tagFieldButtonReserve(narrow), 0, expandedWidth);
}

TagInputField::TagInputField(TagInputFieldOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_field(new QLineEdit(this))
{
    m_field->setPlaceholderText(QStringLiteral("Tag name"));
    m_field->setFrame(false);
    // The application's style sheet would draw the outlined field.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    m_field->setTextMargins(8, 0, 8, 0);
    // The filter is how this widget learns that the field lost focus.
    m_field->installEventFilter(this);
    // textChanged also fires for setText() and clear(), not just for typing; collapse() and
    // selectSuggestion() order their steps around that.
    connect(m_field, &QLineEdit::textChanged, this, &TagInputField::onTextChanged);
    connect(m_field, &QLineEdit::returnPressed, this, &TagInputField::submit);
    m_saveButton = new kit::TavroloIconButton(
        saveTagIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { submit(); }, .tooltip = QStringLiteral("Save tag")},
        this);
    m_cancelButton = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { collapse(); }, .tooltip = QStringLiteral("Cancel")},
        this);
    m_addButton = new kit::TavroloIconButton(
        m_options.icon.value_or(kit::icons::plus),
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { expand(); }, .tooltip = QStringLiteral("Add tag")},
        this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_field);
    row->addSpacing(4);
    row->addWidget(m_saveButton);
    row->addSpacing(2);
    row->addWidget(m_cancelButton);
    row->addWidget(m_addButton);
    syncLayout();
}

TagInputField::~TagInputField()
{
    // The card is created without this widget as its parent, and its rows call back into this
    // object, so it has to be closed here.
    hideSuggestions();
}

void TagInputField::expand()
{
    m_expanded = true;
    syncLayout();
    // The field may have been collapsed again during the delay, hence the second look at
    // m_expanded. With this as context, the timer does nothing once the widget is destroyed.
    QTimer::singleShot(collapseDelayMs, this, [this] {
        if (m_expanded)
            m_field->setFocus();
    });
}

void TagInputField::collapse()
{
    if (!m_expanded)
        return;
    // Reset before clear(), because clearing fires onTextChanged, which returns at once when the
    // field is not expanded.
    m_expanded = false;
    m_field->clear();
    hideSuggestions();
    syncLayout();
}

void TagInputField::submit()
{
    const QString name = m_field->text().trimmed();
    // A blank entry leaves the field open and calls nothing. A late call after collapse() also
    // ends here, since collapsing has emptied the text.
    if (name.isEmpty())
        return;
    if (m_options.onSubmit)
        m_options.onSubmit(name);
    m_field->clear();
    collapse();
}

void TagInputField::selectSuggestion(const QString &name)
{
    // Setting the text runs onTextChanged, which can open the list again for the picked name.
    // Hiding must therefore come second.
    m_field->setText(name);
    hideSuggestions();
    // If the field collapses before the delay ends, its text is gone and submit() does nothing.
    QTimer::singleShot(submitDelayMs, this, &TagInputField::submit);
}

bool TagInputField::eventFilter(QObject *watched, QEvent *event)
{
    // While the list is shown, losing focus is ignored, so that pressing a suggestion does not
    // close the field under it.
    if (watched == m_field && event->type() == QEvent::FocusOut && m_expanded
        && !suggestionsShown()) {
        // Both conditions are tested again after the delay: focus that has returned, or a list
        // that has opened meanwhile, keeps the field open.
        QTimer::singleShot(collapseDelayMs, this, [this] {
            if (!m_field->hasFocus() && !suggestionsShown())
                collapse();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TagInputField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncLayout();
}

void TagInputField::onTextChanged(const QString &text)
{
    if (!m_expanded)
        return;
    // Without a registered notifier the list of matches stays empty, and the field works as plain
    // text entry.
    const auto notifier = runtime::ServiceRegistry::instance().tryFind<tags::TagsNotifier>();
    std::vector<std::pair<QString, QString>> shown;
    if (notifier)
        for (const database::AbstractTag &tag : notifier->getAbstractTagSuggestions(text))
            shown.emplace_back(tags::abstractTagName(tag), tag.color);
    // Empty text hides the list even if the notifier returns tags for it.
    if (!text.isEmpty() && !shown.empty())
        showSuggestions(shown);
    else
        hideSuggestions();
}

void TagInputField::showSuggestions(const std::vector<std::pair<QString, QString>> &tags)
{
    // At most one card is open: the old one goes before a new one is built for the changed text.
    hideSuggestions();
    auto *card = new SuggestionCard(nullptr);
    auto *rows = new QWidget;
    // The rows fill the card: their background is the card's.
    QPalette palette = rows->palette();
    palette.setColor(QPalette::Window, kit::ThemeService::current().app.scheme.surface);
    rows->setPalette(palette);
    rows->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    // Each row copies its name into the callback, because the vector belongs to onTextChanged and
    // is gone by the time a row is pressed.
    for (const auto &[name, color] : tags)
        column->addWidget(new SuggestionRow(name, color, [this, name] { selectSuggestion(name); }));
    card->setWidget(rows);
    // Rows wanting 90 px give a card 92 high; rows wanting 400 are cut to 200 and scroll.
    const int height = std::min(rows->sizeHint().height() + 2, suggestionListMaxHeight);
    // A surface of the window's overlay, which is hidden while it shows none: the list stays
    // above the page and follows the field, and typing goes on in the field.
    kit::SurfaceOptions options;
    options.passThrough = true;
    options.anchor = m_field;
    // The top is measured from the field's top edge, so a field at y = 100 puts the list at y =
    // 135. The list is 300 wide whatever the field's width.
    options.place = [height](const kit::PlacementInput &input) {
        const QRect anchor = input.anchor.value_or(QRect());
        return QRect(
            anchor.left(), anchor.top() + suggestionListOffset, suggestionListWidth, height);
    };
    kit::OverlayHost::of(this)->open(card, std::move(options));
    m_suggestions = card;
}

void TagInputField::hideSuggestions()
{
    if (m_suggestions)
        kit::OverlayHost::finish(m_suggestions);
    // Cleared at once, so that suggestionsShown() is false from here on, whether or not the card
    // object still exists.
    m_suggestions = nullptr;
}

void TagInputField::syncLayout()
{
    const bool narrow = kit::isPhone(kit::WindowMetrics::of(this)->width());
    // The room is the parent's width, since this widget's own width depends on the field being
    // sized here. Without a parent the field gets its full expanded width.
    const std::optional<int> room =
        parentWidget() ? std::optional(parentWidget()->width()) : std::nullopt;
    m_field->setFixedWidth(tagFieldWidth(m_options.expandedWidth, room, narrow));
    for (QWidget *part : {static_cast<QWidget *>(m_field), m_saveButton, m_cancelButton})
        part->setVisible(m_expanded);
    m_addButton->setVisible(!m_expanded);
}

} // namespace tavrolo::display_blocks
