/*
 * Reads a font file once, in the constructor, and answers name lookups from two tables kept in
 * memory: code point to glyph index, and glyph index to name. The constructor reports no error; an
 * unreadable font leaves at least one table empty, so ask isRead() before trusting an empty name.
 * The file's bytes must be loaded first, since both tables are sliced out of them.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace tavrolo::agent_chat::testing {

// The glyph name behind each code point of a TrueType font, read from its "cmap" (format 4)
// and "post" (format 2) tables: what the font itself calls the glyph a code point draws.
class IconFontGlyphNames
{
public:
    explicit IconFontGlyphNames(const QString &path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_font = file.readAll();
        // The table directory starts at byte 12, so a shorter file has none.
        if (m_font.size() < 12)
            return;
        const auto post = table("post");
        const auto cmap = table("cmap");
        // Bytes 32 and 33 of "post" hold the glyph count, hence the minimum of 34.
        if (post.size() < 34 || cmap.size() < 4)
            return;
        readGlyphNames(post);
        readCodePoints(cmap);
    }

    /// The glyph's name, or an empty text when the font does not map the code point.
    [[nodiscard]] QString nameOf(char16_t codePoint) const
    {
        // An empty text also comes back for a mapped glyph with a standard name, as readGlyphNames
        // stores no text for those.
        const auto glyph = m_glyphOf.find(codePoint);
        if (glyph == m_glyphOf.end() || *glyph >= m_names.size())
            return {};
        return m_names.at(*glyph);
    }

    // Both tables are needed: a font with another "post" format still yields code points but no
    // names.
    [[nodiscard]] bool isRead() const { return !m_glyphOf.isEmpty() && !m_names.empty(); }

private:
    // Fonts store numbers big-endian. A read past the end gives 0, so a table cut short reads as
    // zeros.
    [[nodiscard]] std::uint16_t u16(const QByteArray &data, qsizetype at) const
    {
        return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
    }

    [[nodiscard]] std::uint32_t u32(const QByteArray &data, qsizetype at) const
    {
        return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
    }

    // Each directory record is 16 bytes, with the table's offset at byte 8 and its length at byte
    // 12. A missing table comes back empty and fails the constructor's size check.
    [[nodiscard]] QByteArray table(const char *tag) const
    {
        const int count = u16(m_font, 4);
        for (int index = 0; index < count; ++index) {
            const qsizetype record = 12 + 16 * index;
            if (m_font.mid(record, 4) == QByteArray(tag))
                return m_font.mid(u32(m_font, record + 8), u32(m_font, record + 12));
        }
        return {};
    }

    void readGlyphNames(const QByteArray &post)
    {
        if (u32(post, 0) != 0x00020000)
            return;
        const int glyphs = u16(post, 32);
        std::vector<int> indexes;
        for (int glyph = 0; glyph < glyphs; ++glyph)
            indexes.push_back(u16(post, 34 + 2 * glyph));
        std::vector<QString> extra;
        // The custom names follow the index list directly, each as a length byte and its
        // characters: a name of 4 letters moves the position by 5.
        for (qsizetype at = 34 + 2 * glyphs; at < post.size();) {
            const int length = static_cast<unsigned char>(post.at(at));
            extra.push_back(QString::fromLatin1(post.mid(at + 1, length)));
            at += 1 + length;
        }
        for (const int index : indexes) {
            // Indexes below 258 mean the standard names, so 260 is the third custom one. A smaller
            // index wraps to a huge number here, but the test for 258 rejects it first.
            const auto custom = static_cast<std::size_t>(index - 258);
            m_names.push_back(index >= 258 && custom < extra.size() ? extra[custom] : QString());
        }
    }

    void readCodePoints(const QByteArray &cmap)
    {
        const int subtables = u16(cmap, 2);
        for (int index = 0; index < subtables; ++index) {
            // The slice runs to the end of "cmap", as glyph lists lie behind the segment arrays.
            const QByteArray sub = cmap.mid(u32(cmap, 4 + 8 * index + 4));
            if (u16(sub, 0) != 4)
                continue;
            const int segments = u16(sub, 6) / 2;
            const qsizetype ends = 14;
            // The extra 2 skips a padding word: with 3 segments the arrays start at 14, 22, 28 and
            // 34.
            const qsizetype starts = ends + 2 * segments + 2;
            const qsizetype deltas = starts + 2 * segments;
            const qsizetype offsets = deltas + 2 * segments;
            for (int segment = 0; segment < segments; ++segment) {
                const int end = u16(sub, ends + 2 * segment);
                const int start = u16(sub, starts + 2 * segment);
                const auto delta = static_cast<std::int16_t>(u16(sub, deltas + 2 * segment));
                const int offset = u16(sub, offsets + 2 * segment);
                for (int code = start; code <= end && code < 0xFFFF; ++code) {
                    int glyph = 0;
                    if (offset == 0) {
                        // The sum wraps at 16 bits: 0xE001 + 0x2005 = 0x10006, which becomes glyph
                        // 6.
                        glyph = (code + delta) & 0xFFFF;
                    } else {
                        // The offset counts from the place where it is itself stored. A 0 found
                        // there means no glyph, so it gets no delta.
                        glyph = u16(sub, offsets + 2 * segment + offset + 2 * (code - start));
                        if (glyph != 0)
                            glyph = (glyph + delta) & 0xFFFF;
                    }
                    m_glyphOf.insert(static_cast<char16_t>(code), static_cast<std::size_t>(glyph));
                }
            }
            // The first format 4 subtable is enough; later ones are not merged in.
            return;
        }
    }

    QByteArray m_font;
    std::vector<QString> m_names;
    QHash<char16_t, std::size_t> m_glyphOf;
};

} // namespace tavrolo::agent_chat::testing
