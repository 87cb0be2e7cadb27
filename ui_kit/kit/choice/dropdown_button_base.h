#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace tavrolo::kit {

namespace internal {
class LookFollower;
}

/// The frame of the desktop select, replacing the built one.
struct DropdownDecoration
{
    QColor border;
    double borderWidth = 1.0;
    double radius = 8.0;
};

struct DropdownLook
{
    QString placeholder;
    QString label{};            ///< caption above the control
    std::optional<int> width{}; ///< none: fills the parent
    std::optional<DropdownDecoration> decoration{};
    bool enabled = true;
    QString surfaceGroup{}; ///< the overlay group of the list, so its popover stays open
};

/// The untyped part of TavroloDropdownButton: it shows the labels of the items and the selected
/// one, opens an anchored list in the window's overlay on wider windows and the picker sheet on
/// phones, and hands the picked index to choose().
class DropdownButtonBase : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] bool isPhoneForm() const;

    /// The text in the control: the selected item's label, else the placeholder.
    [[nodiscard]] QString shownText() const;

    /// The items' labels, in order.
    [[nodiscard]] const QStringList &itemLabels() const { return m_labels; }

    [[nodiscard]] bool showsPlaceholder() const { return !m_selected; }

    /// 0.5 while disabled.
    [[nodiscard]] double paintOpacity() const { return m_look.enabled ? 1.0 : 0.5; }

    /// Opens the list, or the sheet on phones; nothing while disabled.
    void open();

    /// Reports the item at the index as picked, as a pick in the list does.
    void pickIndex(int index) { choose(index); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    DropdownButtonBase(DropdownLook look, QWidget *parent);

    void setEntries(QStringList labels, std::optional<int> selected);

    /// The user picked the item at the index.
    virtual void choose(int index) = 0;

    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void syncLook();
    [[nodiscard]] QRectF controlBox() const;
    [[nodiscard]] double captionHeight() const;
    [[nodiscard]] double controlHeight() const;
    void paintDesktop(QPainter &painter, const QRectF &box) const;
    void paintPhone(QPainter &painter, const QRectF &box) const;
    void openDesktopList();

    DropdownLook m_look;
    QStringList m_labels;
    std::optional<int> m_selected;
    internal::LookFollower *m_follower;
};

} // namespace tavrolo::kit
