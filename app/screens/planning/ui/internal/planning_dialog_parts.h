#pragma once

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/tap_area.h"

#include <QString>
#include <QWidget>

#include <functional>

class QColor;
class QLabel;
class QStringView;

namespace tavrolo::kit {
class TavroloIconButton;
}

// Small pieces the planning dialogs share.
namespace tavrolo::planning::internal {

/// The English or the Finnish text, by the active language.
[[nodiscard]] QString pick(QStringView english, QStringView finnish);

/// A toast over the context: the title above the text.
void showNotice(QWidget *context,
                kit::SnackbarType type,
                const QString &title,
                const QString &text);

[[nodiscard]] QLabel *textLabel(const QString &text, int pixelSize, bool bold, QWidget *parent);

/// A borderless icon button named `name`, with the tooltip.
[[nodiscard]] kit::TavroloIconButton *iconButton(kit::Icon icon,
                                                 const QString &tooltip,
                                                 const QString &name,
                                                 std::function<void()> onPressed,
                                                 QWidget *parent,
                                                 double iconSize = 18,
                                                 bool enabled = true);

/// Calls the callback when there is one, so that a control bound to none stays harmless.
[[nodiscard]] std::function<void()> calling(const std::function<void()> &callback);

/// A glyph of the icon font in the colour.
[[nodiscard]] QLabel *iconLabel(kit::Icon icon, int size, const QColor &color, QWidget *parent);

/// A selectable chip: its label in a rounded box, filled with the primary colour's container
/// tint while selected. A press reports the opposite state; the owner sets it again.
class SelectChip final : public kit::TapArea
{
    Q_OBJECT

public:
    SelectChip(const QString &label,
               bool selected,
               std::function<void()> onPressed,
               QWidget *parent = nullptr);

    [[nodiscard]] bool isSelected() const { return m_selected; }

    void setSelected(bool selected);

    [[nodiscard]] QString label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_selected;
};

/// A page sheet's body: the content with the sheet's side padding, scrolling, and no wider than
/// a tablet column.
[[nodiscard]] QWidget *pageSheetBody(QWidget *content);

/// The dialog row: Cancel and the primary button (or its spinner) at the end.
[[nodiscard]] QWidget *
actionRow(QWidget *cancel, QWidget *primary, QWidget *spinner, QWidget *parent);

} // namespace tavrolo::planning::internal
