/*
 * Builds the section that shows card samples under dimming barriers and a snapshot transition
 * stopped at its midpoint. makeDimmingSection fills two rows: static tiles from dimmed, and one
 * HalfwaySwap, which starts its transition only when it is first shown. Both get their cards from
 * sampleCard, which reads the theme's colours once, while the card is built.
 */
#include "ui_kit/gallery/dimming_section.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/overlay/modal_barrier.h"
#include "ui_kit/kit/snapshot_transition.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::gallery {

namespace {

// The colours are written into the style sheet as text, so a card keeps those of the theme current
// at its creation.
QLabel *sampleCard(const QString &text, QWidget *parent)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    auto *card = new QLabel(text, parent);
    card->setAlignment(Qt::AlignCenter);
    card->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px;")
                            .arg(scheme.surfaceContainerHigh.name(), scheme.onSurface.name()));
    return card;
}

/// A card under a barrier of the alpha.
QWidget *dimmed(double alpha, const QString &caption)
{
    auto *tile = new QWidget;
    tile->setFixedSize(220, 110);
    sampleCard(caption, tile)->setGeometry(tile->rect().adjusted(8, 8, -8, -8));
    // Created after the card, the barrier is the later sibling and so stacks above it. It covers
    // the full 220 by 110 tile, while the card is inset by 8 to 204 by 94.
    auto *barrier = new kit::ModalBarrier(alpha, {}, tile);
    barrier->setGeometry(tile->rect());
    return tile;
}

/// A short line swapped for a taller box on first show, held half way.
class HalfwaySwap final : public QWidget
{
public:
    HalfwaySwap()
    {
        setFixedSize(320, 120);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the spare height and keeps either card at the bottom edge: the 36 high
        // one spans 84 to 120, the 100 high one 20 to 120.
        column->addStretch(1);
        m_collapsed = sampleCard(QStringLiteral("Collapsed"), this);
        m_collapsed->setFixedHeight(36);
        m_expanded = sampleCard(QStringLiteral("Expanded"), this);
        m_expanded->setFixedHeight(100);
        m_expanded->hide();
        column->addWidget(m_collapsed);
        column->addWidget(m_expanded);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_swapped)
            return;
        // Set before the swap starts, so hiding and showing the widget again does not start a
        // second transition.
        m_swapped = true;
        // The callback makes the real change of visibility. A null result means there is no
        // transition to hold, and the freeze is skipped.
        if (auto *transition = kit::SnapshotTransition::swap(m_collapsed, m_expanded, [this] {
                m_collapsed->hide();
                m_expanded->show();
            }))
            transition->freezeAt(0.5);
    }

private:
    QLabel *m_collapsed;
    QLabel *m_expanded;
    bool m_swapped = false;
};

} // namespace

GallerySection *makeDimmingSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Dimming and snapshot transition"),
        QStringLiteral("The barrier's alpha is a parameter; the snapshot transition fades and "
                       "grows a picture of the new view from its bottom centre."));
    section->addRow(QStringLiteral("Barriers"),
                    {dimmed(kit::dialogBarrierAlpha, QStringLiteral("Dialogs, 40 %")),
                     dimmed(0x4D / 255.0, QStringLiteral("AI composer, 30 %"))});
    section->addRow(QStringLiteral("Half way"), {new HalfwaySwap});
    return section;
}

} // namespace tavrolo::gallery
