/*
 * Pairs a message with its record header and writes both, header byte first.
 */
#include "fit/fit_record.h"

namespace tavrolo::fit {

FitRecord FitRecord::fromMessage(DefinitionPtr definition)
{
    // The header is taken before the definition is moved away. A null definition gets a default
    // header and fails only when it is written.
    const RecordHeader header =
        definition ? RecordHeader::fromMessage(*definition) : RecordHeader{};
    return {header, std::move(definition)};
}

FitRecord FitRecord::fromMessage(DataMessage message)
{
    const RecordHeader header = RecordHeader::fromMessage(message);
    return {header, std::move(message)};
}

FitStatus FitRecord::appendBytes(Bytes &out) const
{
    out.push_back(header.toByte());
    if (const auto *data = dataMessage()) {
        return data->appendBytes(out);
    }
    const auto *definition = definitionMessage();
    if (definition == nullptr) {
        // The header byte is already in out at this point, so a caller should drop the buffer on
        // failure.
        return common::Failure{plainError("DefinitionMessage cannot be null.")};
    }
    const Bytes content = definition->toBytes();
    out.insert(out.end(), content.begin(), content.end());
    return {};
}

} // namespace tavrolo::fit
