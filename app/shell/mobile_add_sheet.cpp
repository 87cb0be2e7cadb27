/*
 * Offers add actions in a bottom sheet and runs the chosen one. The rows are built from the
 * callbacks that are set, and each row widget finishes the sheet with its index in that list. The
 * waiting coroutine then maps the index back to the row's callback, so the list must stay
 * unchanged while the sheet is open.
 */
#include "shell/mobile_add_sheet.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
constexpr kit::Icon addWidgetGlyph{0xE2AD};
constexpr kit::Icon addDashboardGlyph{0xE1C1};
constexpr kit::Icon newChatGlyph{0xE40C};
constexpr kit::Icon addSheetChevron{0xE06F};

// Picks the glyph by object name, so the names compared here must match those given in
// addSheetRows. Any other name falls back to the add-widget glyph.
kit::Icon glyphOf(const AddSheetRow &row)
{
    if (row.objectName == QLatin1String("addSheetDashboard"))
        return addDashboardGlyph;
    if (row.objectName == QLatin1String("addSheetNewChat"))
        return newChatGlyph;
    return addWidgetGlyph;
}

/// One full-width row of the sheet, at least 52 high, in a rounded outline.
class AddSheetAction final : public QWidget
{
public:
    AddSheetAction(AddSheetRow row, int index, QWidget *parent)
        : QWidget(parent)
        , m_icon(glyphOf(row))
        , m_row(std::move(row))
        , m_index(index)
    {
        setObjectName(m_row.objectName);
        setAccessibleName(m_row.label);
        setMinimumHeight(52);
        setCursor(Qt::PointingHandCursor);
    }

    [[nodiscard]] QSize sizeHint() const override { return {320, 52}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        const QColor accent = kit::getTavroloAiRed(tokens.brightness());
        const QColor text = m_row.accent ? accent : tokens.app.scheme.onSurface;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double stroke = m_row.accent ? 2.0 : 1.0;
        // A pen is centred on its path, so the outline is moved in by half the stroke (1.0 for an
        // accent row, 0.5 for others) to keep its outer half from being clipped at the widget's
        // edge.
        const double inset = stroke / 2;
        painter.setPen(QPen(m_row.accent ? accent : tokens.app.scheme.outlineVariant, stroke));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
        kit::paintIcon(painter, m_icon, QRectF(16, 0, 18, height()), 18, text);
        painter.setFont(tokens.app.text.bodyMedium.withWeight(600).font());
        painter.setPen(text);
        // The icon ends at 16 + 18 = 34, so the label starts 12 after it, at 46. The 40 kept free
        // on the right holds the chevron, which begins 32 from the edge, and a gap of 8.
        painter.drawText(QRect(46, 0, width() - 46 - 40, height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_row.label);
        QColor chevron = text;
        if (m_row.accent)
            chevron.setAlphaF(0.72F);
        kit::paintIcon(
            painter, addSheetChevron, QRectF(this->width() - 32, 0, 16, height()), 16, chevron);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that was pressed, even when the pointer has left it.
        // The bounds check lets the user slide off a row to choose nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            kit::OverlayHost::finish(this, m_index);
    }

private:
    // Must stay declared before m_row: members are initialised in declaration order, and glyphOf
    // has to read the constructor's row before it is moved into m_row.
    kit::Icon m_icon;
    AddSheetRow m_row;
    int m_index;
};
} // namespace

// Indexes count only the rows present: without onAddWidget, the dashboard row has index 0 rather
// than 1. Anything that interprets an index must therefore use this same list.
std::vector<AddSheetRow> addSheetRows(const MobileAddSheetActions &actions, bool aiEnabled)
{
    std::vector<AddSheetRow> rows;
    if (actions.onAddWidget)
        rows.push_back({QStringLiteral("addSheetWidget"),
                        l10n::L10n::pick(u"Add widget", u"Lisää widgetti"),
                        false,
                        actions.onAddWidget});
    if (actions.onAddDashboard)
        rows.push_back({QStringLiteral("addSheetDashboard"),
                        l10n::L10n::pick(u"Add dashboard", u"Lisää koontinäyttö"),
                        false,
                        actions.onAddDashboard});
    if (aiEnabled && actions.onNewChat)
        rows.push_back({QStringLiteral("addSheetNewChat"),
                        l10n::L10n::pick(u"New Tavrolo AI chat", u"Uusi Tavrolo AI -keskustelu"),
                        true,
                        actions.onNewChat});
    return rows;
}

QCoro::Task<void>
showMobileAddSheet(QWidget *context, MobileAddSheetActions actions, bool aiEnabled)
{
    // Taken before the wait, since the raw context pointer cannot tell afterwards whether the
    // widget still exists.
    QPointer<QWidget> origin(context);
    const std::vector<AddSheetRow> rows = addSheetRows(actions, aiEnabled);
    // With no action available the sheet is not opened at all.
    if (rows.empty())
        co_return;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("mobileAddSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(10);
    for (std::size_t i = 0; i < rows.size(); ++i)
        column->addWidget(new AddSheetAction(rows[i], static_cast<int>(i), sheet));
    // Built before the co_await: g++ 12 destroys temporaries made inside it twice.
    kit::TavroloDialogOptions<int> options{
        .maxWidth = 600.0, .barrierColor = QColor(0, 0, 0, 128), .useBottomSheet = true};
    const std::optional<int> picked =
        co_await kit::TavroloDialog::show<int>(context, sheet, std::move(options));
    // An empty result, an index outside the rows or a context destroyed during the wait all end
    // without an action. The origin test is only meaningful here, after the wait.
    if (!picked || *picked < 0 || *picked >= static_cast<int>(rows.size()) || !origin)
        co_return;
    // A copy: the rows' vector lives in this frame, the action runs after the wait.
    const AddSheetCallback callback = rows[static_cast<std::size_t>(*picked)].action;
    // The callback receives a plain pointer, so an action that suspends has to track the context's
    // lifetime itself.
    co_await callback(origin);
}

} // namespace tavrolo::shell
