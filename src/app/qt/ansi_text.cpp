/*
 * Converts between single-byte text and QString at one character per byte: bytes 0x80 to 0x9F go
 * through a 32-entry table and every other byte keeps its value as the code point. DecodeAnsi and
 * EncodeAnsi share that table, so encoding decoded bytes gives back the same bytes.
 */
#include "app/qt/ansi_text.h"

#include <array>

namespace venuecheck {
namespace {

// The characters of bytes 0x80 to 0x9F; the others equal their byte value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t CharacterOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// Only characters outside 0x00–0x7F and 0xA0–0xFF are looked up, e.g. U+20AC at index 0 becomes
// byte 0x80; unmatched characters become '?'.
char ByteOf(char16_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

QString DecodeAnsi(std::string_view bytes) {
    // Sized to the byte count because each byte yields exactly one QChar, so every uninitialized
    // slot is written.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes) *out++ = QChar(CharacterOf(static_cast<unsigned char>(byte)));
    return text;
}

std::string EncodeAnsi(const QString& text) {
    std::string bytes;
    // Each UTF-16 unit yields one byte; a surrogate pair becomes two '?'.
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar character : text) bytes += ByteOf(character.unicode());
    return bytes;
}

}  // namespace venuecheck
