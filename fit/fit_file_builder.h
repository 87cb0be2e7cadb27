#pragma once

#include "fit/fit_file.h"

#include <vector>

namespace tavrolo::fit {

/// Makes a new FIT file from data messages added in the order they are to stand. Every record
/// uses local id 0: a definition record goes in front of each message whose layout the
/// definition in force cannot carry.
class FitFileBuilder final
{
public:
    /// Appends a definition record where needed, then the message's data record. The builder
    /// keeps its own copy, written under the definition in force: a field that definition
    /// sizes larger is padded (a shorter text with zeros). Fails only for a message that no
    /// definition can describe (a field of more than 255 bytes).
    FitStatus add(DataMessage message);

    /// The file of every record added so far, with its header and CRC. The builder keeps its
    /// records, so a later `add` and `build` give a file with these records too.
    [[nodiscard]] FitResult<FitFile> build() const;

    [[nodiscard]] const std::vector<FitRecord> &records() const { return m_records; }

private:
    std::vector<FitRecord> m_records;
    // The definition in force for local id 0, the only local id a built file uses.
    DefinitionPtr m_definition;
};

} // namespace tavrolo::fit
