/*
 * Holds the downloadable models as constant rows and turns them, on first use, into the strings
 * and full download addresses the application works with. The vector is built once and not changed
 * afterwards, so the span of bundledModels and the references from bundledModelById stay valid
 * while the program runs. Size labels are worked out separately, in units of 1024.
 */
#include "features/agent/local_model_catalogue.h"

#include "build_settings.h"

#include <algorithm>
#include <vector>

namespace tavrolo::agent {
namespace {

struct CatalogueRow
{
    // Changing an id makes a stored choice of it fall back to the first row.
    const char *id;
    const char *displayName;
    const char *fileName;
    /// On the model hub's host.
    const char *path;
    // Feeds the label alone; the size check and the download cap use the next field, and the two
    // may differ, as in the first row.
    qint64 approxSizeBytes;
    qint64 expectedSizeBytes;
    const char *sha256;
};

// The first row is also what an unknown id resolves to, so putting another in front changes that
// fallback.
constexpr CatalogueRow kRows[] = {
    {"liquid-lfm2.5-1.2b-instruct-q4_k_m",
     "Liquid LFM2.5-1.2B Instruct (Q4_K_M)",
     "LFM2.5-1.2B-Instruct-Q4_K_M.gguf",
     "/LiquidAI/LFM2.5-1.2B-Instruct-GGUF/resolve/main/LFM2.5-1.2B-Instruct-Q4_K_M.gguf",
     766509056,
     730895168,
     "b1b3de114215d9507409a662a501a631095a479a419584e8a2ded6304b19b4f5"},
    {"qwen3.5-0.8b-q4_k_m",
     "Qwen3.5-0.8B (Q4_K_M)",
     "Qwen3.5-0.8B-Q4_K_M.gguf",
     "/unsloth/Qwen3.5-0.8B-GGUF/resolve/main/Qwen3.5-0.8B-Q4_K_M.gguf",
     532517120,
     532517120,
     "bd258782e35f7f458f8aced1adc053e6e92e89bc735ba3be89d38a06121dc517"},
    {"qwen3.5-2b-q4_k_m",
     "Qwen3.5-2B (Q4_K_M)",
     "Qwen3.5-2B-Q4_K_M.gguf",
     "/unsloth/Qwen3.5-2B-GGUF/resolve/main/Qwen3.5-2B-Q4_K_M.gguf",
     1280835840,
     1280835840,
     "aaf42c8b7c3cab2bf3d69c355048d4a0ee9973d48f16c731c0520ee914699223"},
    {"qwen3-4b-instruct-2507-q4_k_m",
     "Qwen3-4B Instruct 2507 (Q4_K_M)",
     "Qwen3-4B-Instruct-2507-Q4_K_M.gguf",
     "/unsloth/Qwen3-4B-Instruct-2507-GGUF/resolve/main/Qwen3-4B-Instruct-2507-Q4_K_M.gguf",
     2497281120,
     2497281120,
     "3605803b982cb64aead44f6c1b2ae36e3acdb41d8e46c8a94c6533bc4c67e597"},
    {"qwen3.5-4b-q4_k_m",
     "Qwen3.5-4B (Q4_K_M)",
     "Qwen3.5-4B-Q4_K_M.gguf",
     "/unsloth/Qwen3.5-4B-GGUF/resolve/main/Qwen3.5-4B-Q4_K_M.gguf",
     2740937888,
     2740937888,
     "00fe7986ff5f6b463e62455821146049db6f9313603938a70800d1fb69ef11a4"},
    {"gemma-4-e2b-it-q4_k_m",
     "Gemma 4 E2B (Q4_K_M)",
     "gemma-4-E2B-it-Q4_K_M.gguf",
     "/unsloth/gemma-4-E2B-it-GGUF/resolve/main/gemma-4-E2B-it-Q4_K_M.gguf",
     3106736256,
     3106736256,
     "9378bc471710229ef165709b62e34bfb62231420ddaf6d729e727305b5b8672d"},
    {"gemma-4-e4b-it-q4_k_m",
     "Gemma 4 E4B (Q4_K_M)",
     "gemma-4-E4B-it-Q4_K_M.gguf",
     "/unsloth/gemma-4-E4B-it-GGUF/resolve/main/gemma-4-E4B-it-Q4_K_M.gguf",
     4977169568,
     4977169568,
     "519b9793ed6ce0ff530f1b7c96e848e08e49e7af4d57bb97f76215963a54146d"},
};

std::vector<BundledModel> buildCatalogue()
{
    // Joined to the rows' paths as it stands; they begin with "/", so it should not end with one.
    const QString hub = QString::fromUtf8(build::modelHubUrl);
    std::vector<BundledModel> models;
    models.reserve(std::size(kRows));
    for (const CatalogueRow &row : kRows)
        models.push_back({QString::fromUtf8(row.id),
                          QString::fromUtf8(row.displayName),
                          QString::fromUtf8(row.fileName),
                          hub + QString::fromUtf8(row.path),
                          row.approxSizeBytes,
                          row.expectedSizeBytes,
                          QString::fromUtf8(row.sha256)});
    return models;
}

} // namespace

std::span<const BundledModel> bundledModels()
{
    // Built by the first call; other threads calling meanwhile wait for that one initialisation.
    static const std::vector<BundledModel> models = buildCatalogue();
    return models;
}

const BundledModel &bundledModelById(const QString &id)
{
    const auto models = bundledModels();
    const auto found = std::ranges::find(models, id, &BundledModel::id);
    // Needs at least one row in the table, as front has no meaning on an empty catalogue.
    return found != models.end() ? *found : models.front();
}

QString approxSizeLabel(qint64 bytes)
{
    // 766509056 bytes are exactly 731 megabytes and read "731 MB"; 1280835840 bytes are about
    // 1221.5, which divided by 1024 reads "1.19 GB".
    const double megabytes = static_cast<double>(bytes) / 1048576.0;
    if (megabytes >= 1024.0)
        return QString::number(megabytes / 1024.0, 'f', 2) + QStringLiteral(" GB");
    return QString::number(megabytes, 'f', 0) + QStringLiteral(" MB");
}

QString approxSizeLabel(const BundledModel &model)
{
    return approxSizeLabel(model.approxSizeBytes);
}

} // namespace tavrolo::agent
