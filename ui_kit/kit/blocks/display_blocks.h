#pragma once

#include "ui_kit/kit/blocks/block_rules.h"
#include "ui_kit/kit/icons.h"

#include <QWidget>

class QPainter;

#include <functional>
#include <optional>

class QLabel;

namespace tavrolo::kit {

struct CardOptions
{
    std::optional<int> width{};
    bool selected = false;
    bool hoverHighlight = false;
    int margin = 0;
    int padding = 0;
};

/// A kit card around one child; its border marks selection and, when asked, the hover.
class TavroloCard final : public QWidget
{
    Q_OBJECT

public:
    TavroloCard(QWidget *child, CardOptions options, QWidget *parent = nullptr);

    [[nodiscard]] CardBorder border() const;

    [[nodiscard]] bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CardOptions m_options;
    bool m_hovered = false;
};

struct EmptyStateOptions
{
    bool compact = false;
    QWidget *iconView = nullptr; ///< taken; wins over `icon`
    Icon icon{};
    QString title;
    QString message{};
    QWidget *action = nullptr; ///< taken
    std::optional<int> maxWidth{};
    bool scrollable = false;
};

/// A centred block of an icon, a title, a quiet message and an action, for empty screens.
[[nodiscard]] QWidget *makeTavroloEmptyState(EmptyStateOptions options, QWidget *parent = nullptr);

/// The info-box frame around any content.
[[nodiscard]] QWidget *makeTavroloInfoBox(QWidget *child, QWidget *parent = nullptr);

/// An info box with a text and, when given, a bold title above it.
[[nodiscard]] QWidget *
makeTavroloTextInfoBox(const QString &title, const QString &text, QWidget *parent = nullptr);

/// The squared chip's frame in `chip`: a faint fill of its colour and a stronger edge. Lists that
/// paint their tags draw the same chip as TagChipSquared.
void paintTagChipFrame(QPainter &painter, const QRectF &chip, const QColor &color);

/// A tag's name in a squared chip of its colour, with a remove control when `onRemove` is given.
class TagChipSquared final : public QWidget
{
    Q_OBJECT

public:
    TagChipSquared(const QString &color,
                   const QString &label,
                   double scale = 1,
                   std::function<void()> onRemove = {},
                   QWidget *parent = nullptr);

    [[nodiscard]] const TagChipLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TagChipLook m_look;
};

/// The child limited to `maxWidth` on tablets; there is no tablet form on this platform, so it
/// passes through unchanged.
[[nodiscard]] QWidget *tavroloTabletWidthConstraint(QWidget *child, double maxWidth);

} // namespace tavrolo::kit
