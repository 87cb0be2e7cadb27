#pragma once

#include "core/widget_spec/argb_color.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::graph {

struct MetricColorSwatchesOptions
{
    widget_spec::ArgbColor selected{};
    std::vector<widget_spec::ArgbColor> colors{}; ///< the swatches, in order
    QString moreLabel{};
    std::function<void(widget_spec::ArgbColor)> onSelected{};
    std::function<void()> onMore{};
};

/// The edit-metric sheet's colour row: a 40-pixel swatch per colour (a ring around the one
/// with the selected colour's red, green and blue), then the "more" swatch; they wrap.
class MetricColorSwatches final : public QWidget
{
    Q_OBJECT

public:
    explicit MetricColorSwatches(MetricColorSwatchesOptions options, QWidget *parent = nullptr);

    /// Taps the colour swatch at the index, or the "more" swatch after the last colour.
    void tap(int index);
};

/// The "More colors" dialog: the picker starts at the colour; "Save" hands the last picked
/// colour (made opaque when its alpha is 0) to `onPick`, "Cancel" closes it.
void pickMoreColors(QWidget *context,
                    widget_spec::ArgbColor current,
                    std::function<void(widget_spec::ArgbColor)> onPick);

} // namespace tavrolo::graph
