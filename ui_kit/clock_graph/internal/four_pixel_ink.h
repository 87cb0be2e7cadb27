#pragma once

#include <QRgb>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrolo::clock_graph::internal {

/// The distances of four pixels in a row from the middle of a stroke.
#if defined(__SSE2__)
using FourDistances = __m128;
#else
using FourDistances = std::array<float, 4>;
#endif

/// The pixel centres x + 0.5 of the four pixels from column x on, less `centre`.
[[nodiscard]] inline FourDistances fourCentres(int x, float centre)
{
#if defined(__SSE2__)
    return _mm_sub_ps(
        _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3))),
                   _mm_set1_ps(0.5F)),
        _mm_set1_ps(centre));
#else
    FourDistances centres{};
    for (int i = 0; i < 4; ++i)
        centres.at(i) = static_cast<float>(x + i) + 0.5F - centre;
    return centres;
#endif
}

/// The distances from the circle of `radius` of the four pixels `px` (their centres less the
/// circle's centre) on the row `py` below the circle's centre.
[[nodiscard]] inline FourDistances distancesFromCircle(FourDistances px, float py, float radius)
{
#if defined(__SSE2__)
    const __m128 fromCentre =
        _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(_mm_set1_ps(py), _mm_set1_ps(py))));
    return _mm_andnot_ps(_mm_set1_ps(-0.0F), _mm_sub_ps(fromCentre, _mm_set1_ps(radius)));
#else
    FourDistances distances{};
    for (int i = 0; i < 4; ++i)
        distances.at(i) = std::abs(std::sqrt(px.at(i) * px.at(i) + py * py) - radius);
    return distances;
#endif
}

/// The byte weights of four pixels in a row, the first pixel's in the lowest byte: 0 leaves a
/// pixel as it is, 255 covers it whole.
using FourWeights = std::uint32_t;

/// The most nested widths a stroke composes.
inline constexpr std::size_t maxLayers = 4;

/// The weights of the first `size` (1 to 4) pixels, the others none.
[[nodiscard]] inline FourWeights firstWeights(FourWeights weights, int size)
{
    return size >= 4 ? weights : weights & ((1U << (8 * size)) - 1);
}

/// The weights at `distances` from the middle of a stroke whose coverage ends `reach`
/// (width/2 + 0.5) from it.
[[nodiscard]] inline FourWeights fourWeights(FourDistances distances, float reach)
{
#if defined(__SSE2__)
    const __m128 coverage = _mm_min_ps(
        _mm_max_ps(_mm_sub_ps(_mm_set1_ps(reach), distances), _mm_setzero_ps()), _mm_set1_ps(1));
    const __m128i weights =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(coverage, _mm_set1_ps(255)), _mm_set1_ps(0.5F)));
    const __m128i words = _mm_packs_epi32(weights, weights);
    return static_cast<FourWeights>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    FourWeights weights = 0;
    for (int i = 0; i < 4; ++i) {
        const float coverage = std::clamp(reach - distances.at(i), 0.0F, 1.0F);
        weights |= static_cast<FourWeights>(coverage * 255 + 0.5F) << (8 * i);
    }
    return weights;
#endif
}

/// The weights of a run of fours, one plane per layer: those of four i in layer l at
/// first[l · stride + i].
struct WeightPlanes
{
    const FourWeights *first = nullptr;
    std::size_t fours = 0;
    std::size_t layers = 0;
    std::size_t stride = 0;
};

/// Composes `premultiplied` over the `weights.fours` fours of pixels from `pixels` on, each four
/// with its layers in turn. Source over as QPainter's raster engine composes a solid colour with
/// a coverage, in whole bytes so that many faint strokes build up to the same shade.
void composeFours(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights);

using ComposeFours = void (*)(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights);

/// Every way of composing fours that this processor runs, the one composeFours takes first: they
/// give the same bytes.
[[nodiscard]] std::vector<ComposeFours> composeFoursVariants();

} // namespace tavrolo::clock_graph::internal
