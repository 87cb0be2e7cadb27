#include "ui_kit/clock_graph/internal/four_pixel_ink.h"

#include "ui_kit/kit/pixel_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TAVROLO_STROKE_AVX2 1
#endif

namespace tavrolo::clock_graph::internal {

namespace {

using kit::pixel_bytes::composedOver;
#if defined(__SSE2__)
using kit::pixel_bytes::alphaLanes;
using kit::pixel_bytes::lanesMultiplied;
using kit::pixel_bytes::lanesOver;
#endif

// The byte arithmetic is kit::pixel_bytes'. A zero weight leaves a pixel as it is, a whole one
// of an opaque colour puts the colour itself.

#if defined(__SSE2__)
void composeFoursSse2(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(premultiplied)), zero);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(source));
    const bool opaque = qAlpha(premultiplied) == 255;
    constexpr FourWeights whole = 0xffffffffU;
    for (std::size_t index = 0; index < weights.fours; ++index, pixels += 4) {
        auto *at = reinterpret_cast<__m128i *>(pixels);
        __m128i low = zero;
        __m128i high = zero;
        bool loaded = false;
        for (std::size_t layer = 0; layer < weights.layers; ++layer) {
            const FourWeights four = weights.first[layer * weights.stride + index];
            if (four == 0)
                continue;
            if (four == whole && opaque) {
                low = source;
                high = source;
                loaded = true;
                continue;
            }
            if (!loaded) {
                const __m128i packed = _mm_loadu_si128(at);
                low = _mm_unpacklo_epi8(packed, zero);
                high = _mm_unpackhi_epi8(packed, zero);
                loaded = true;
            }
            if (four == whole) {
                // The colour itself over what is kept of the pixel.
                low = _mm_add_epi16(source, lanesMultiplied(low, keep));
                high = _mm_add_epi16(source, lanesMultiplied(high, keep));
                continue;
            }
            // Each pixel's weight in its four lanes: those of the first two and the last two.
            const __m128i words =
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
            const __m128i doubled = _mm_unpacklo_epi16(words, words);
            low = lanesOver(low, source, _mm_unpacklo_epi32(doubled, doubled));
            high = lanesOver(high, source, _mm_unpackhi_epi32(doubled, doubled));
        }
        if (loaded)
            _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
}
#else
void composeFoursPlain(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    for (std::size_t index = 0; index < weights.fours; ++index, pixels += 4)
        for (std::size_t layer = 0; layer < weights.layers; ++layer) {
            const FourWeights four = weights.first[layer * weights.stride + index];
            for (int i = 0; i < 4; ++i)
                pixels[i] = composedOver(pixels[i], premultiplied, (four >> (8 * i)) & 0xffU);
        }
}
#endif

#if defined(TAVROLO_STROKE_AVX2)
// The same on processors with 256-bit integer lanes: four pixels at once, picked at run time.

__attribute__((target("avx2"))) __m256i wideLanesMultiplied(__m256i lanes, __m256i factors)
{
    const __m256i product = _mm256_mullo_epi16(lanes, factors);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(product, _mm256_srli_epi16(product, 8)),
                         _mm256_set1_epi16(0x80)),
        8);
}

__attribute__((target("avx2"))) __m256i wideAlphaLanes(__m256i lanes)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xff), 0xff);
}

__attribute__((target("avx2"))) void
composeFoursAvx2(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    const __m256i source = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(premultiplied)));
    const __m256i full = _mm256_set1_epi16(255);
    // Each pixel's weight byte copied into its four.
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    // Without the shortcuts for zero and whole weights: in wide lanes the general form costs
    // less than the branches, as weights change from four to four at strokes' edges.
    for (std::size_t index = 0; index < weights.fours; ++index, pixels += 4) {
        auto *at = reinterpret_cast<__m128i *>(pixels);
        __m256i below = _mm256_cvtepu8_epi16(_mm_loadu_si128(at));
        for (std::size_t layer = 0; layer < weights.layers; ++layer) {
            const FourWeights four = weights.first[layer * weights.stride + index];
            const __m256i factors = _mm256_cvtepu8_epi16(
                _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), spread));
            const __m256i weighted = wideLanesMultiplied(source, factors);
            below = _mm256_add_epi16(
                weighted,
                wideLanesMultiplied(below, _mm256_sub_epi16(full, wideAlphaLanes(weighted))));
        }
        _mm_storeu_si128(
            at,
            _mm_packus_epi16(_mm256_castsi256_si128(below), _mm256_extracti128_si256(below, 1)));
    }
}
#endif

std::vector<ComposeFours> variants()
{
    std::vector<ComposeFours> all;
#if defined(TAVROLO_STROKE_AVX2)
    if (__builtin_cpu_supports("avx2"))
        all.push_back(composeFoursAvx2);
#endif
#if defined(__SSE2__)
    all.push_back(composeFoursSse2);
#else
    all.push_back(composeFoursPlain);
#endif
    return all;
}

} // namespace

void composeFours(QRgb premultiplied, QRgb *pixels, const WeightPlanes &weights)
{
    static const ComposeFours compose = variants().front();
    compose(premultiplied, pixels, weights);
}

std::vector<ComposeFours> composeFoursVariants()
{
    return variants();
}

} // namespace tavrolo::clock_graph::internal
