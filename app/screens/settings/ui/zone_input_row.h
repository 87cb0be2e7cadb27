#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>

class QLabel;

namespace tavrolo::kit {
class TavroloIconButton;
}

namespace tavrolo::settings {
class ZoneNotifier;
}

namespace tavrolo::settings_ui {

/// Which value picker a zone bound opens.
enum class ZoneInputType { integer, decimal, pace };

/// How the number picker opens for a bound's text.
struct ZonePickerSetup
{
    int initial = 0;
    int maximum = 0;
    QString title;
    QString suffix;
};

/// The picker for a bound: a whole number, a decimal truncated toward zero, or the minutes
/// before ":" of a pace (5 when there are none); 0 when the text does not read.
[[nodiscard]] ZonePickerSetup
zonePickerSetup(ZoneInputType type, const QString &text, const QString &unit, int maximum);
/// The width phone sheets and pages keep their content within on tablets.
inline constexpr int tabletContentWidth = 500;

/// The bound's text after a pick: 150, 150.0 or 6:00.
[[nodiscard]] QString zonePickedText(ZoneInputType type, int value);

/// One zone of a phone zone editor: the name typed in place and the two bounds, each opening the
/// number picker. Swiping it toward the start, or its delete button shown on hover, removes it.
class ZoneInputRow final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        settings::ZoneNotifier *notifier = nullptr;
        std::size_t index = 0;
        ZoneInputType type = ZoneInputType::integer;
        QString unit{};
        int maximum = 1000;
        std::function<void()> onRemove{};
    };

    explicit ZoneInputRow(Options options, QWidget *parent = nullptr);

    /// Opens the picker of the lower (or upper) bound, as a tap on it does.
    void pickLower() { pick(true); }

    void pickUpper() { pick(false); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void pick(bool lower);
    void refresh();

    Options m_options;
    QLabel *m_lower = nullptr;
    QLabel *m_upper = nullptr;
    kit::TavroloIconButton *m_remove = nullptr;
    std::optional<int> m_pressX;
    bool m_picking = false;
};

} // namespace tavrolo::settings_ui
