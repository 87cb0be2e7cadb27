#include "fit/fit_file_builder.h"

#include "fit/utils/crc.h"

namespace tavrolo::fit {

FitStatus FitFileBuilder::add(DataMessage message)
{
    auto derived = DefinitionMessage::fromDataMessage(message);
    if (!derived) {
        return common::Failure{derived.error()};
    }
    if (!m_definition || !m_definition->supports(*derived)) {
        m_definition = std::make_shared<const DefinitionMessage>(std::move(*derived));
        m_records.push_back(FitRecord::fromMessage(m_definition));
    }
    // Every message is written under the definition written before it, also one that arrives
    // with a definition of its own (a decoded message): its bytes must match what a reader
    // of this file expects.
    if (message.definitionMessage() != m_definition) {
        message.setDefinitionMessage(m_definition);
    }
    m_records.push_back(FitRecord::fromMessage(std::move(message)));
    return {};
}

FitResult<FitFile> FitFileBuilder::build() const
{
    Bytes records;
    for (const auto &record : m_records) {
        if (auto status = record.appendBytes(records); !status) {
            return common::Failure{status.error()};
        }
    }
    auto header = FitFileHeader::create(static_cast<long long>(records.size()));
    if (!header) {
        return common::Failure{header.error()};
    }
    const std::uint16_t crc = crc16(records, crc16(header->toBytes()));
    return FitFile(*header, m_records, crc);
}

} // namespace tavrolo::fit
