#pragma once

#include "fit/definition_message.h"
#include "fit/developer_field.h"
#include "fit/fit_error.h"
#include "fit/value_codec.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::fit {

struct MessageProfile;

struct LayoutOptions
{
    /// A field whose size is not a whole number of its base type's values reads as absent
    /// and its bytes are skipped, instead of failing the message (what a file reader wants:
    /// one odd field should not lose a whole recording).
    bool skipMisalignedFields = false;
};

/// A definition compiled once for all the data records that follow it: the message's fields
/// (the profile's, in profile order, or one per definition entry outside the profile) with
/// their sizes and where each one's bytes lie in a record.
class MessageLayout final
{
public:
    // A cache line each: finding a slot by index is a shift.
    struct alignas(64) FieldSlot
    {
        const FieldDescription *description = nullptr;
        /// How its values are read, compiled from the description.
        ValueCodec codec;
        std::uint32_t size = 0;
        /// Where the field's bytes start in a record; meaningful when `isRead`.
        std::uint32_t offset = 0;
        /// The definition lists the field, so a record carries its bytes.
        bool isRead = false;
    };

    /// A field of size above 0: what reading its value needs, listed once so that a walk over
    /// a record's values skips the absent fields.
    struct PresentField
    {
        const FieldDescription *description = nullptr;
        ValueCodec codec;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        /// False for a later entry that repeats a number outside the profile: its value is
        /// nothing, as its field view's is.
        bool isRead = false;
    };

    struct DeveloperSlot
    {
        DeveloperField field;
        std::uint32_t offset = 0;
        bool isRead = false;
    };

    /// Never fails: a size that does not fit its base type and a listed field that cannot be
    /// read are kept as errors, raised when a message of this layout is made or read.
    /// `profile` null makes the generic layout.
    [[nodiscard]] static std::shared_ptr<const MessageLayout>
    compile(DefinitionPtr definition,
            std::vector<DeveloperField> developerFields,
            const MessageProfile *profile,
            LayoutOptions options = {});

    /// A profile message without a definition: every field absent.
    [[nodiscard]] static std::shared_ptr<const MessageLayout>
    withoutDefinition(const MessageProfile &profile);

    [[nodiscard]] const DefinitionPtr &definition() const { return m_definition; }

    [[nodiscard]] const MessageProfile *profile() const { return m_profile; }

    [[nodiscard]] std::uint16_t globalId() const { return m_globalId; }

    [[nodiscard]] Endian endian() const { return m_endian; }

    [[nodiscard]] const std::string &name() const;
    [[nodiscard]] const std::string &className() const;

    [[nodiscard]] const std::vector<FieldSlot> &fields() const { return m_fields; }

    /// The fields of size above 0, in field order.
    [[nodiscard]] const std::vector<PresentField> &presentFields() const { return m_presentFields; }

    [[nodiscard]] const std::vector<DeveloperSlot> &developerFields() const
    {
        return m_developerFields;
    }

    /// The first field slot with that number, or -1.
    [[nodiscard]] int fieldIndex(int number) const;

    /// The error that making a message of this layout raises (a size not a whole number of
    /// values), or null.
    [[nodiscard]] const std::optional<FitError> &creationError() const { return m_creationError; }

    /// The error that reading a record of this layout raises ("Field X is empty", a developer
    /// field without a description), or null.
    [[nodiscard]] const std::optional<FitError> &readError() const { return m_readError; }

    /// Bytes that reading a record consumes.
    [[nodiscard]] std::size_t readLength() const { return m_readLength; }

    /// The message's size: the sum of its fields' and developer fields' sizes.
    [[nodiscard]] std::size_t messageSize() const { return m_messageSize; }

private:
    MessageLayout() = default;
    void addProfileFields(bool skipMisaligned);
    void addGenericFields(bool skipMisaligned);
    [[nodiscard]] bool isSkipped(const FieldDefinition &entry) const;
    void placeFields();
    void placeDeveloperFields(const std::string &messageName);

    DefinitionPtr m_definition;
    const MessageProfile *m_profile = nullptr;
    std::uint16_t m_globalId = 0;
    Endian m_endian = Endian::Little;
    std::vector<FieldDescription> m_genericDescriptions;
    std::vector<FieldSlot> m_fields;
    std::array<std::int16_t, 256> m_indexByNumber{};
    std::vector<PresentField> m_presentFields;
    std::vector<DeveloperSlot> m_developerFields;
    std::optional<FitError> m_creationError;
    std::optional<FitError> m_readError;
    std::size_t m_readLength = 0;
    std::size_t m_messageSize = 0;
    bool m_skipsMisaligned = false;
};

} // namespace tavrolo::fit
