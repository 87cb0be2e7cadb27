/*
 * Shows a header row that opens and closes a body below it. A tap on the header runs toggle(),
 * which passes the new state through setExpanded() to the chevron and the reveal, then reports it
 * to the caller. Calling setExpanded() directly changes the tile without a report.
 */
#include "ui_kit/kit/form/tavrolo_expansion_tile.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::kit {
namespace {

constexpr int tileChevronBox = 24;
constexpr double tileChevronSize = 16.0;

} // namespace

/// The tappable row: the caller's header, then the chevron; a faint fill under the pointer.
class TavroloExpansionTile::HeaderRow final : public TapArea
{
public:
    HeaderRow(QWidget *content, std::function<void()> onTap, QWidget *parent)
        : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("expansion-tile-header"));
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent relies on that to
        // show and clear the hover fill.
        setAttribute(Qt::WA_Hover);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 12, 8);
        row->setSpacing(12);
        if (content)
            row->addWidget(content, 1);
        // Keeps the header content clear of the chevron, which is painted and not a widget in the
        // layout.
        row->addSpacing(tileChevronBox);
    }

    void setExpanded(bool expanded)
    {
        m_expanded = expanded;
        update();
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const ThemeTokens &tokens = ThemeService::current();
        QPainter painter(this);
        if (underMouse())
            painter.fillRect(rect(), tokens.app.hoverColor);
        // The 12 matches the layout's right margin, so the box covers the reserved space: in a row
        // 300 wide and 40 high it starts at x 264, y 8. Change the two together.
        const QRectF box(width() - 12 - tileChevronBox,
                         (height() - tileChevronBox) / 2.0,
                         tileChevronBox,
                         tileChevronBox);
        paintIcon(painter,
                  m_expanded ? icons::chevronUp : icons::chevronDown,
                  box,
                  tileChevronSize,
                  tokens.app.scheme.onSurfaceVariant);
    }

private:
    bool m_expanded = false;
};

TavroloExpansionTile::TavroloExpansionTile(TavroloExpansionTileOptions options, QWidget *parent)
    : QWidget(parent)
    , m_header(new HeaderRow(
          options.header, [this] { toggle(); }, this))
    , m_reveal(new SizeReveal(options.body ? options.body : new QWidget, Qt::Vertical, this))
    , m_onExpansionChanged(std::move(options.onExpansionChanged))
    , m_expanded(options.initiallyExpanded)
{
    setObjectName(QStringLiteral("expansion-tile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_reveal);
    // Brings the chevron and the reveal to the initial state without animation and without calling
    // the caller back.
    setExpanded(m_expanded, false);
}

void TavroloExpansionTile::setExpanded(bool expanded, bool animate)
{
    m_expanded = expanded;
    m_header->setExpanded(expanded);
    m_reveal->setRevealed(expanded, animate);
}

void TavroloExpansionTile::toggle()
{
    setExpanded(!m_expanded);
    // Called after the state has changed, so a callback that asks the tile or sets it again works
    // on the new state.
    if (m_onExpansionChanged)
        m_onExpansionChanged(m_expanded);
}

} // namespace tavrolo::kit
