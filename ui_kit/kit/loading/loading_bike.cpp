/*
 * Builds the animated bike at a fixed size, alone or centred in a box; the given parent owns the
 * returned widget, and without a parent the caller does.
 */
#include "ui_kit/kit/loading/loading_bike.h"

#include "ui_kit/kit/loading/tavrolo_icon_svg.h"

#include <QVBoxLayout>

namespace tavrolo::kit {

namespace {

constexpr int loadingBikeSize = 120;

} // namespace

QWidget *makeLoadingBike(QWidget *parent)
{
    auto *bike = new TavroloIconSvgAnimated(TavroloSvgVariant::Bike, parent);
    bike->setFixedSize(loadingBikeSize, loadingBikeSize);
    return bike;
}

QWidget *makeCentredLoadingBike(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(makeLoadingBike(box), 0, Qt::AlignCenter);
    return box;
}

} // namespace tavrolo::kit
