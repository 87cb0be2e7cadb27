/*
 * Converts between the header byte of a FIT record and its separate parts. The top bit picks one
 * of two layouts, and both directions test it first because the remaining bits mean different
 * things in each. Headers made from a message keep the default local id 0.
 */
#include "fit/record_header.h"

#include "fit/data_message.h"
#include "fit/definition_message.h"

namespace tavrolo::fit {

FitResult<RecordHeader> RecordHeader::create(int localId, const Options &options)
{
    // The time-compressed layout has only two bits for the local id, the normal one has four.
    const int maximum = options.isTimeCompressed ? 3 : 15;
    if (localId < 0 || localId > maximum) {
        return common::Failure{invalidArgumentError("localId", {}, std::to_string(localId))};
    }
    RecordHeader header;
    header.isTimeCompressed = options.isTimeCompressed;
    header.isDefinition = options.isDefinition;
    header.hasDeveloperFields = options.hasDeveloperFields;
    header.localId = static_cast<std::uint8_t>(localId);
    header.timeOffsetSeconds = static_cast<std::uint8_t>(options.timeOffsetSeconds & 0xFF);
    return header;
}

FitResult<RecordHeader> RecordHeader::fromBytes(ByteView bytes)
{
    // An empty view fails in uint8, and map passes that error on without calling fromByte.
    return ByteReader(bytes).uint8(0).map(fromByte);
}

RecordHeader RecordHeader::fromByte(std::uint8_t byte)
{
    RecordHeader header;
    if ((byte & 0x80) != 0) {
        header.isTimeCompressed = true;
        header.isDefinition = false;
        header.hasDeveloperFields = false;
        // Bits 5 and 6 hold the id and the low five bits the offset: 0xA5 gives local id 1 and
        // offset 5, and toByte builds 0xA5 again.
        header.localId = (byte >> 5) & 0x03;
        header.timeOffsetSeconds = byte & 0x1F;
        return header;
    }
    header.isDefinition = (byte & 0x40) != 0;
    header.hasDeveloperFields = (byte & 0x20) != 0;
    header.localId = byte & 0x0F;
    return header;
}

std::uint8_t RecordHeader::toByte() const
{
    if (isTimeCompressed) {
        return static_cast<std::uint8_t>(0x80 | ((localId << 5) & 0x60)
                                         | (timeOffsetSeconds & 0x1F));
    }
    std::uint8_t kind = 0x00;
    if (isDefinition) {
        kind = hasDeveloperFields ? 0x60 : 0x40;
    }
    return static_cast<std::uint8_t>(kind | (localId & 0x0F));
}

RecordHeader RecordHeader::fromMessage(const DefinitionMessage &message)
{
    RecordHeader header;
    header.isDefinition = true;
    header.hasDeveloperFields = message.hasDeveloperFields();
    return header;
}

RecordHeader RecordHeader::fromMessage(const DataMessage & /*message*/)
{
    RecordHeader header;
    header.isDefinition = false;
    return header;
}

} // namespace tavrolo::fit
