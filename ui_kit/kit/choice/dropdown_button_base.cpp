/*
 * Paints a dropdown button and runs its choice, as an overlay list on desktop and a picker sheet
 * on phones. A release on the control calls `open`, which starts a coroutine that waits for the
 * surface and then hands the chosen index to `pickIndex`. The button may be destroyed meanwhile,
 * so coroutines and placement hold it through a QPointer. `LookFollower` supplies the form and
 * triggers `syncLook`, and the same height helpers serve layout, painting, hit testing and
 * placement, so these agree.
 */
#include "ui_kit/kit/choice/dropdown_button_base.h"

#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/internal/popover_list.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::kit {

using internal::withOpacity;

namespace {
constexpr double phoneMinHeight = 44.0;
constexpr double chevronSize = 16.0;
// Caps the whole surface when it is placed; the scroll area inside asks for 8 less.
constexpr int listMaxHeight = 320;

/// One option of the desktop list: its label cut with an ellipsis, the whole text as tooltip.
class DropdownOptionRow final : public QWidget
{
public:
    DropdownOptionRow(QString label, int index, bool selected, QWidget *parent)
        : QWidget(parent)
        , m_label(std::move(label))
        , m_index(index)
        , m_selected(selected)
    {
        setObjectName(QStringLiteral("dropdown-option-%1").arg(index));
        setToolTip(m_label);
        setCursor(Qt::PointingHandCursor);
        // Repaints the row when the pointer enters or leaves, which the `underMouse` test in the
        // paint needs.
        setAttribute(Qt::WA_Hover);
        const KitTheme &kit = ThemeService::current().kit;
        // Rounded up so the text is not clipped: a font height of 15.2 with a vertical padding of
        // 6 gives 31.2, hence 32.
        setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(kit.option.font()).height()
                                                  + 2 * kit.optionPaddingVertical + 4)));
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const KitTheme &kit = ThemeService::current().kit;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kit.colors.accent);
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 4, 4);
        }
        const TextStyle style =
            m_selected ? kit.option.withWeight(kit.selectedOptionWeight) : kit.option;
        // The 20 on the right is kept free for the check mark in every row, so a label is cut at
        // the same width whether selected or not, apart from the heavier font.
        const QRectF text = QRectF(rect()).adjusted(
            kit.optionPaddingHorizontal, 0, -kit.optionPaddingHorizontal - 20, 0);
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(
            text,
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(style.font()).elidedText(m_label, Qt::ElideRight, text.width()));
        if (m_selected)
            paintIcon(
                painter, icons::check, QRectF(width() - 24, 0, 16, height()), 14, style.color);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the row that was pressed, so dragging off it before letting go
        // picks nothing. The index is sent as an int, the type `pickFromList` looks for.
        if (rect().contains(event->position().toPoint()))
            OverlayHost::finish(this, m_index);
    }

private:
    QString m_label;
    int m_index;
    bool m_selected;
};

QWidget *makeOptionList(const QStringList &labels, std::optional<int> selected)
{
    // Long lists (years) scroll inside the list's height cap, with the selected row in view.
    const internal::PopoverList list = internal::makePopoverList(QStringLiteral("dropdown-list"));
    QWidget *selectedRow = nullptr;
    for (int i = 0; i < labels.size(); ++i) {
        // An empty `selected` equals no index, so without a selection no row is marked and no
        // scrolling is scheduled.
        auto *row = new DropdownOptionRow(labels[i], i, selected == i, list.rows);
        list.rowLayout->addWidget(row);
        if (selected == i)
            selectedRow = row;
    }
    QScrollArea *scroll = list.scroll;
    // Short lists ask for their full height and long ones for 312: 5 rows of 30 ask for 150 if
    // nothing else adds height, 40 rows for 312.
    scroll->setMinimumHeight(std::min(list.rows->sizeHint().height(), listMaxHeight - 8));
    if (selectedRow) {
        // Waits for the event loop, since the rows have no final positions until the list is laid
        // out. With `scroll` as context, the call is dropped if the list is gone by then.
        QTimer::singleShot(
            0, scroll, [scroll, selectedRow] { scroll->ensureWidgetVisible(selectedRow, 0, 0); });
    }
    return list.surface;
}

// Takes its arguments by value, so they live in the coroutine's frame while the sheet is open,
// whatever happens to the button's own labels.
QCoro::Task<void> pickFromSheet(QPointer<DropdownButtonBase> dropdown,
                                QString title,
                                QStringList labels,
                                std::optional<int> selected)
{
    // The sheet chooses among indices, with labels only for display, so two entries with the same
    // text remain distinct.
    std::vector<int> indices(static_cast<std::size_t>(labels.size()));
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int>(i);
    // Named, not temporaries of the co_await expression: GCC 12 destroys those twice.
    const std::function<QString(const int &)> labelOf = [labels](const int &index) {
        return labels.value(index);
    };
    auto sheet = TavroloDialog::showPickerWithLabel<int>(
        dropdown.data(), title, std::move(indices), selected, labelOf);
    const std::optional<int> picked = co_await std::move(sheet);
    // The button may have died during the wait, and the result is empty when nothing was picked;
    // either way there is nothing to report.
    if (dropdown && picked)
        dropdown->pickIndex(*picked);
}

QCoro::Task<void> pickFromList(QPointer<DropdownButtonBase> dropdown,
                               std::shared_ptr<SurfaceOutcome> outcome)
{
    const std::any value = co_await awaitOutcome(std::move(outcome));
    // The pointer form of `any_cast` gives null instead of throwing when the surface ended without
    // a value or with one of another type.
    const int *index = std::any_cast<int>(&value);
    if (dropdown && index)
        dropdown->pickIndex(*index);
}

/// What the button's face shows: its text, cut with an ellipsis where too long, then the
/// chevron.
struct ButtonFace
{
    QString text;
    QRectF textBox;
    QFont font;
    QColor textColor;
    QRectF chevronBox;
    double chevronSize = 0;
    QColor chevronColor;
};

void paintFace(QPainter &painter, const ButtonFace &face)
{
    painter.setFont(face.font);
    painter.setPen(face.textColor);
    painter.drawText(
        face.textBox,
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(face.font).elidedText(face.text, Qt::ElideRight, face.textBox.width()));
    paintIcon(painter, icons::chevronDown, face.chevronBox, face.chevronSize, face.chevronColor);
}

} // namespace

DropdownButtonBase::DropdownButtonBase(DropdownLook look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_follower(new internal::LookFollower(this, [this] { syncLook(); }))
{
    setCursor(m_look.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    // Has to follow the creation of `m_follower`, because the heights ask it whether this is the
    // phone form.
    syncLook();
}

bool DropdownButtonBase::isPhoneForm() const
{
    return m_follower->isPhone();
}

QString DropdownButtonBase::shownText() const
{
    // An index outside the labels gives an empty text, not the placeholder, which stands only for
    // no selection.
    return m_selected ? m_labels.value(*m_selected) : m_look.placeholder;
}

void DropdownButtonBase::setEntries(QStringList labels, std::optional<int> selected)
{
    m_labels = std::move(labels);
    m_selected = selected;
    // On desktop the tooltip gives the whole label, which the button's face may cut short.
    setToolTip(m_selected && !isPhoneForm() ? m_labels.value(*m_selected) : QString());
    update();
}

void DropdownButtonBase::syncLook()
{
    // A given width is fixed; otherwise the button takes the room its layout offers. The height is
    // fixed in both cases, so it has to be set again whenever the form or the fonts change.
    if (m_look.width) {
        setFixedWidth(*m_look.width);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setFixedHeight(static_cast<int>(std::ceil(captionHeight() + controlHeight())));
    updateGeometry();
    update();
}

double DropdownButtonBase::captionHeight() const
{
    if (m_look.label.isEmpty())
        return 0.0;
    const double text = QFontMetricsF(ThemeService::current().app.text.labelMedium.font()).height();
    // Includes the gap to the control, 8 on phones and 4 on desktop, so the control starts right
    // at this height.
    return isPhoneForm() ? text + 8.0 : text + 4.0;
}

double DropdownButtonBase::controlHeight() const
{
    const ThemeTokens &tokens = ThemeService::current();
    if (isPhoneForm()) {
        const double text = QFontMetricsF(tokens.app.text.bodyMedium.font()).height();
        // The 16 is the 8 above and below the text in `paintPhone`. A text height of 20 stays at
        // the minimum of 44, one of 30 gives 46.
        return std::max(phoneMinHeight, text + 16.0);
    }
    const double text = QFontMetricsF(tokens.kit.option.font()).height();
    // The taller of text and chevron counts: a text of 15 with a vertical padding of 6 gives 16 +
    // 12 + 2 = 30.
    return std::ceil(std::max(text, chevronSize) + 2 * tokens.kit.selectPaddingVertical + 2);
}

QRectF DropdownButtonBase::controlBox() const
{
    return {0, captionHeight(), static_cast<double>(width()), controlHeight()};
}

QSize DropdownButtonBase::sizeHint() const
{
    return {m_look.width.value_or(160),
            static_cast<int>(std::ceil(captionHeight() + controlHeight()))};
}

QSize DropdownButtonBase::minimumSizeHint() const
{
    // Without a set width the button may shrink to 60, where its text is cut with an ellipsis.
    return {m_look.width.value_or(60), sizeHint().height()};
}

void DropdownButtonBase::open()
{
    if (!m_look.enabled)
        return;
    if (!isPhoneForm()) {
        openDesktopList();
        return;
    }
    // With a selection the sheet opens even if there are no labels; with neither, there is nothing
    // to show or preselect.
    if (m_labels.isEmpty() && !m_selected)
        return;
    // No selection starts the sheet on the first entry, which exists because the empty case has
    // returned above.
    const std::optional<int> preselected = m_selected ? m_selected : std::optional<int>(0);
    runtime::fireAndForget(pickFromSheet(this, m_look.label, m_labels, preselected),
                           QStringLiteral("dropdown sheet"));
}

void DropdownButtonBase::openDesktopList()
{
    auto *host = OverlayHost::of(this);
    QWidget *list = makeOptionList(m_labels, m_selected);
    // The placement callback is kept by the overlay and can run after the button is gone, hence
    // the guarded pointer instead of `this`.
    const QPointer<DropdownButtonBase> self(this);
    // Taken once at opening, so the list hangs from the control and not from the caption above it.
    const double top = captionHeight();
    auto outcome = host->open(
        list,
        SurfaceOptions{
            .group = m_look.surfaceGroup,
            .place =
                [self, host, top](const PlacementInput &input) {
                    if (!self)
                        return QRect();
                    // Converts from window to host coordinates and skips the caption: a button at
                    // (100, 200) in the window, with the host at (0, 40) and a caption of 20,
                    // gives (100, 180).
                    const QPoint origin = self->mapTo(self->window(), QPoint(0, 0)) - host->pos()
                                          + QPoint(0, static_cast<int>(top));
                    const QRect anchor(
                        origin, QSize(self->width(), self->height() - static_cast<int>(top)));
                    // As wide as the button but at least 120, so a 90 wide button still gets a
                    // readable list; the height is the surface's own up to 320.
                    const QSize size(std::max(anchor.width(), 120),
                                     std::min(input.surfaceHint.height(), listMaxHeight));
                    return placeUnderAnchor(anchor, size, input.area);
                },
            .anchor = this});
    // Returns at once; the choice arrives later through `pickFromList`.
    runtime::fireAndForget(pickFromList(self, std::move(outcome)), QStringLiteral("dropdown list"));
}

void DropdownButtonBase::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases on the caption, or outside after a drag, do not open the list.
    if (controlBox().contains(event->position()))
        open();
}

void DropdownButtonBase::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(paintOpacity());
    const AppTheme &app = ThemeService::current().app;
    if (!m_look.label.isEmpty()) {
        const TextStyle caption = app.text.labelMedium;
        const double inset = isPhoneForm() ? 8.0 : 4.0;
        painter.setFont(caption.font());
        painter.setPen(caption.color);
        painter.drawText(QRectF(inset, 0, width() - inset, QFontMetricsF(caption.font()).height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_look.label);
    }
    if (isPhoneForm())
        paintPhone(painter, controlBox());
    else
        paintDesktop(painter, controlBox());
}

void DropdownButtonBase::paintDesktop(QPainter &painter, const QRectF &box) const
{
    const ThemeTokens &tokens = ThemeService::current();
    const KitTheme &kit = tokens.kit;
    // A supplied decoration replaces the default as a whole, so the fainter outline of a disabled
    // button applies only to the default.
    const DropdownDecoration decoration = m_look.decoration.value_or(DropdownDecoration{
        withOpacity(tokens.app.scheme.outline, m_look.enabled ? 0.6 : 0.3), 1.0, 8.0});
    // A pen of width 0 still draws a one-pixel line in Qt, so a borderless decoration must skip
    // the drawing altogether.
    if (decoration.borderWidth > 0 && decoration.border.alpha() > 0) {
        const double inset = decoration.borderWidth / 2.0;
        painter.setPen(QPen(decoration.border, decoration.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            box.adjusted(inset, inset, -inset, -inset), decoration.radius, decoration.radius);
    }
    const TextStyle style = m_selected ? kit.option : kit.selectPlaceholder;
    // Text and chevron share the width with a gap of 4: in a 160 wide box with a horizontal
    // padding of 8, the text runs from 8 to 132 and the chevron from 136 to 152.
    paintFace(
        painter,
        {.text = shownText(),
         .textBox = box.adjusted(
             kit.selectPaddingHorizontal, 0, -kit.selectPaddingHorizontal - chevronSize - 4, 0),
         .font = style.font(),
         .textColor = m_selected ? style.color : withOpacity(style.color, 0.6),
         .chevronBox = QRectF(box.right() - kit.selectPaddingHorizontal - chevronSize,
                              box.top(),
                              chevronSize,
                              box.height()),
         .chevronSize = chevronSize - 2,
         .chevronColor = withOpacity(kit.colors.foreground, 0.5)});
}

void DropdownButtonBase::paintPhone(QPainter &painter, const QRectF &box) const
{
    const AppTheme &app = ThemeService::current().app;
    const QColor onSurface = app.scheme.onSurface;
    // The phone form draws its own outline and does not read `m_look.decoration`.
    painter.setPen(QPen(withOpacity(app.scheme.outline, 0.2), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const TextStyle style = m_selected ? app.text.bodyMedium
                                       : app.text.bodyMedium.withColor(withOpacity(onSurface, 0.6));
    // The same split with a fixed inset of 12: in a 200 wide box the text runs from 12 to 168 and
    // the chevron from 172 to 188.
    paintFace(
        painter,
        {.text = shownText(),
         .textBox = box.adjusted(12, 8, -12 - chevronSize - 4, -8),
         .font = style.font(),
         .textColor = style.color,
         .chevronBox = QRectF(box.right() - 12 - chevronSize, box.top(), chevronSize, box.height()),
         .chevronSize = chevronSize,
         .chevronColor = onSurface});
}

} // namespace tavrolo::kit
