/*
 * Translates integration names to the small stored codes and back by their position in one fixed
 * array.
 */
#include "data/samplestore/integration_codes.h"

#include <array>

namespace tavrolo::samplestore {

namespace {

// Index = code. The codes are stored in files: never reorder.
constexpr std::array<const char16_t *, 6> integrationNames = {
    u"polar", u"oura", u"garmin", u"tavrolo", u"apple_health", u"intervals"};

// Equals the array's size, one past its last index, so intToSource gives "unknown" for it and the
// name that was stored is lost.
constexpr int otherIntegrationCode = 6;

} // namespace

int sourceToInt(QStringView name)
{
    for (std::size_t code = 0; code < integrationNames.size(); ++code) {
        if (name == QStringView(integrationNames[code])) {
            return static_cast<int>(code);
        }
    }
    return otherIntegrationCode;
}

QString intToSource(int code)
{
    if (code < 0 || code >= static_cast<int>(integrationNames.size())) {
        return QStringLiteral("unknown");
    }
    return QString::fromUtf16(integrationNames[static_cast<std::size_t>(code)]);
}

} // namespace tavrolo::samplestore
