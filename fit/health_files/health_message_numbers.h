#pragma once

#include <cstdint>

// The global numbers of the FIT messages the health parsers read, one list for the parsers and
// for the files their tests build.
namespace tavrolo::health_files::health_messages {

inline constexpr std::uint16_t kRecord = 20;
inline constexpr std::uint16_t kDeviceInfo = 23;
inline constexpr std::uint16_t kMonitoring = 55;
inline constexpr std::uint16_t kHrv = 78;
inline constexpr std::uint16_t kStressLevel = 227;
inline constexpr std::uint16_t kSpo2Data = 269;
inline constexpr std::uint16_t kSleepLevel = 275;
inline constexpr std::uint16_t kHsaSpo2Data = 305;
inline constexpr std::uint16_t kSleepAssessment = 346;
inline constexpr std::uint16_t kHrvValue = 371;

} // namespace tavrolo::health_files::health_messages
