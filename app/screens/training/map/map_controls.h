#pragma once

#include "screens/training/map/intensity_source.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::training_map {

/// Holds its child in a dark translucent box with rounded corners.
class MapControlContainer final : public QWidget
{
    Q_OBJECT

public:
    explicit MapControlContainer(QWidget *child, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

enum class MapControlIcon { minus, plus, fullScreen };

/// Which corners of a control button are rounded (by 8 pixels).
enum class MapControlCorners { all, left, right };

/// A 32 x 32 button with an 18-pixel icon; without an action it is dimmed and ignores presses.
class MapControlButton final : public QWidget
{
    Q_OBJECT

public:
    MapControlButton(MapControlIcon icon,
                     std::function<void()> onPressed,
                     const QString &tooltip,
                     MapControlCorners corners,
                     QWidget *parent = nullptr);

    [[nodiscard]] bool isPressable() const { return static_cast<bool>(m_onPressed); }

    /// 0.9 with an action, 0.4 without.
    [[nodiscard]] double iconOpacity() const { return isPressable() ? 0.9 : 0.4; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    MapControlIcon m_icon;
    std::function<void()> m_onPressed;
    MapControlCorners m_corners;
};

/// A 1 x 32 line between control buttons.
class MapControlDivider final : public QWidget
{
    Q_OBJECT

public:
    explicit MapControlDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// Zoom out and zoom in in one container; the full-screen button only with an action.
class ZoomControls final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::function<void(double)> onZoomIn;
        std::function<void(double)> onZoomOut;
        std::function<void()> onFullScreen{};
        bool showFullScreen = false;
    };

    explicit ZoomControls(Options options, QWidget *parent = nullptr);

    [[nodiscard]] bool showsFullScreenButton() const { return m_showsFullScreen; }

private:
    bool m_showsFullScreen = false;
};

using TileStyleDropdown = kit::TavroloDropdownButton<TileStyle>;
using IntensitySourceDropdown = kit::TavroloDropdownButton<IntensitySource>;

/// "Dark" and "Light" in a 120-pixel outlined dropdown in a control container.
MapControlContainer *makeTileStyleSelector(TileStyle value,
                                           std::function<void(TileStyle)> onChanged,
                                           QWidget *parent = nullptr);

/// The available sources in their order by their labels.
MapControlContainer *makeIntensitySourceSelector(IntensitySource value,
                                                 std::vector<IntensitySource> available,
                                                 std::function<void(IntensitySource)> onChanged,
                                                 QWidget *parent = nullptr);

} // namespace tavrolo::training_map
