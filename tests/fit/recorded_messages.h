#pragma once

// The messages of decoded recordings, for tests that check the profile against real files.

#include "fit/fit_file.h"

#include <cstdint>
#include <set>
#include <vector>

namespace tavrolo::fit::testing {

/// The data messages of the files whose global number is among `globalNumbers`, in file and
/// record order; they live as long as the files.
inline std::vector<const DataMessage *>
dataMessagesAmong(const std::vector<FitFile> &files, const std::set<std::uint16_t> &globalNumbers)
{
    std::vector<const DataMessage *> messages;
    for (const auto &file : files) {
        for (const auto &fitRecord : file.records()) {
            const DataMessage *message = fitRecord.dataMessage();
            if (message != nullptr && globalNumbers.contains(message->globalId())) {
                messages.push_back(message);
            }
        }
    }
    return messages;
}

} // namespace tavrolo::fit::testing
