// One frame of the ECG trace and of the riding bike, painted as the animations paint them: the
// ECG path is rebuilt and its glow blurred every frame; the bike reuses its rendered layers.
#include "ui_kit/kit/loading/bike_motion_view.h"
#include "ui_kit/kit/loading/ecg_pulse_indicator.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qreal kPixelRatio = 2.0;

QImage frameImage(QSize size)
{
    QImage image(size * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kPixelRatio);
    return image;
}

void BM_EcgFrame(benchmark::State &state)
{
    std::mt19937 engine(7);
    const tavrolo::kit::UniformDraw draw = [&engine] {
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    };
    const auto trace = tavrolo::kit::generateEcgTrace(draw);
    QImage image = frameImage({28, 14});
    double progress = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        tavrolo::kit::paintEcgFrame(painter, QSizeF(28, 14), trace, QColor(0xE11D48), progress);
        progress = std::fmod(progress + 0.0119, 1.0);
    }
}

BENCHMARK(BM_EcgFrame)->Unit(benchmark::kMicrosecond);

void BM_BikeFrame(benchmark::State &state)
{
    const auto layers = tavrolo::kit::buildBikeLayers(Qt::black, {120, 120}, kPixelRatio);
    QImage image = frameImage({120, 120});
    double cycle = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        tavrolo::kit::paintBikeFrame(painter, layers, cycle);
        cycle = std::fmod(cycle + 0.0104, 1.0);
    }
}

BENCHMARK(BM_BikeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
