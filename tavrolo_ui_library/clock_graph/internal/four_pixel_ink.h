#pragma once

#include <QRgb>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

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

inline constexpr FourWeights noWeights = 0;
inline constexpr FourWeights wholeWeights = 0xffffffffU;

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

/// One colour composed over pixels four at a time, once for every layer of weights in turn.
/// Source over as QPainter's raster engine composes a solid colour with a coverage, in whole
/// bytes so that many faint strokes build up to the same shade: byteMultiply(x, f) is x·f/255
/// rounded, per byte, as (t + t/256 + 128)/256 for t = x·f. The vector code does the same per
/// byte in 16-bit lanes. Everything is inline: it runs in the innermost loop of every stroke.
class FourPixelInk
{
public:
    static constexpr std::size_t maxLayers = 4;

    explicit FourPixelInk(QRgb premultiplied);

    /// Composes the colour over the four `pixels` with each of `layers` in turn.
    void composeOver(QRgb *pixels, std::span<const FourWeights> layers) const;

private:
#if defined(__SSE2__)
    /// The colour in 16-bit lanes for two pixels, and what a whole coverage keeps of a pixel.
    __m128i m_source;
    __m128i m_keep;
    bool m_opaque = false;
#else
    QRgb m_premultiplied = 0;
#endif
};

#if defined(__SSE2__)

namespace four_pixels {

/// byteMultiply on 16-bit lanes holding one byte each.
inline __m128i lanesMultiplied(__m128i lanes, __m128i factors)
{
    const __m128i product = _mm_mullo_epi16(lanes, factors);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), _mm_set1_epi16(0x80)), 8);
}

/// Each pixel's alpha lane copied into its four lanes.
inline __m128i alphaLanes(__m128i lanes)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xff), 0xff);
}

/// Source over on two pixels unpacked to 16-bit lanes, with each one's weight in its four.
inline __m128i lanesComposed(__m128i below, __m128i source, __m128i weights)
{
    const __m128i weighted = lanesMultiplied(source, weights);
    return _mm_add_epi16(
        weighted, lanesMultiplied(below, _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(weighted))));
}

} // namespace four_pixels

inline FourPixelInk::FourPixelInk(QRgb premultiplied)
    : m_source(
        _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(premultiplied)), _mm_setzero_si128()))
    , m_keep(_mm_sub_epi16(_mm_set1_epi16(255), four_pixels::alphaLanes(m_source)))
    , m_opaque(qAlpha(premultiplied) == 255)
{}

inline void FourPixelInk::composeOver(QRgb *pixels, std::span<const FourWeights> layers) const
{
    using namespace four_pixels;
    const __m128i zero = _mm_setzero_si128();
    auto *at = reinterpret_cast<__m128i *>(pixels);
    __m128i low = zero;
    __m128i high = zero;
    bool loaded = false;
    for (const FourWeights weights : layers) {
        if (weights == noWeights)
            continue; // a zero weight leaves a pixel as it is
        if (weights == wholeWeights && m_opaque) {
            // Whole and opaque: the colour itself, whatever was below.
            low = m_source;
            high = m_source;
            loaded = true;
            continue;
        }
        if (!loaded) {
            const __m128i packed = _mm_loadu_si128(at);
            low = _mm_unpacklo_epi8(packed, zero);
            high = _mm_unpackhi_epi8(packed, zero);
            loaded = true;
        }
        if (weights == wholeWeights) {
            // Whole: the colour itself over what is kept of the pixel.
            low = _mm_add_epi16(m_source, lanesMultiplied(low, m_keep));
            high = _mm_add_epi16(m_source, lanesMultiplied(high, m_keep));
            continue;
        }
        // Each pixel's weight in its four lanes: those of the first two and of the last two.
        const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(weights)), zero);
        const __m128i doubled = _mm_unpacklo_epi16(words, words);
        low = lanesComposed(low, m_source, _mm_unpacklo_epi32(doubled, doubled));
        high = lanesComposed(high, m_source, _mm_unpackhi_epi32(doubled, doubled));
    }
    if (loaded)
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
}

#else

namespace four_pixels {

inline QRgb byteMultiply(QRgb x, unsigned factor)
{
    unsigned low = (x & 0xff00ffU) * factor;
    low = ((low + ((low >> 8) & 0xff00ffU) + 0x800080U) >> 8) & 0xff00ffU;
    unsigned high = ((x >> 8) & 0xff00ffU) * factor;
    high = (high + ((high >> 8) & 0xff00ffU) + 0x800080U) & 0xff00ff00U;
    return high | low;
}

} // namespace four_pixels

inline FourPixelInk::FourPixelInk(QRgb premultiplied)
    : m_premultiplied(premultiplied)
{}

inline void FourPixelInk::composeOver(QRgb *pixels, std::span<const FourWeights> layers) const
{
    using four_pixels::byteMultiply;
    for (const FourWeights weights : layers)
        for (int i = 0; i < 4; ++i) {
            const QRgb source = byteMultiply(m_premultiplied, (weights >> (8 * i)) & 0xffU);
            pixels[i] = source + byteMultiply(pixels[i], qAlpha(~source));
        }
}

#endif

} // namespace tavrolo::clock_graph::internal
