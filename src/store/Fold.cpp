/*
 * Builds a 256-entry map from the paired kFrom/kTo table on first use, then applies it per UTF-16
 * unit in foldKey and per decoded character in foldUtf8. Both the Qt side and the SQLite side
 * therefore fold identically. Characters at or above U+0100 pass through unchanged.
 */
#include "store/Fold.h"

#include <QString>

namespace store {

namespace {

// One table of characters: each character of kFrom folds to the one at the same
// place in kTo. The SQL function vv_fold and foldKey() both read it.
const char16_t kFrom[] =
    u"abcdefghijklmnopqrstuvwxyz"
    u"áàâãäåéèêëíìîïóòôõöúùûüçñýÿ"
    u"ÁÀÂÃÄÅÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑÝ";
const char16_t kTo[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    u"AAAAAAEEEEIIIIOOOOOUUUUCNYY"
    u"AAAAAAEEEEIIIIOOOOOUUUUCNY";

// sizeof counts whole arrays including the terminating zero, so equal sizes mean equal character
// counts.
static_assert(sizeof(kFrom) == sizeof(kTo), "every folded character needs its replacement");

struct Latin1Map {
    char16_t to[256];
    Latin1Map()
    {
        // Starts from identity so every character not listed, punctuation included, folds to
        // itself.
        for (int i = 0; i < 256; ++i)
            to[i] = char16_t(i);
        // Stops at kFrom's terminating zero.
        for (size_t i = 0; kFrom[i]; ++i)
            to[kFrom[i]] = kTo[i];
    }
};

const Latin1Map& latin1Map()
{
    static const Latin1Map map;
    return map;
}

}  // namespace

QString foldFromCharacters() { return QString::fromUtf16(kFrom); }
QString foldToCharacters() { return QString::fromUtf16(kTo); }

char16_t foldChar(char16_t c)
{
    return c < 256 ? latin1Map().to[c] : c;
}

QString foldKey(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(foldChar(c.unicode()));
    return out;
}

std::string foldUtf8(const char* text, size_t size)
{
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // ASCII input gives ASCII output: one byte in, one byte out.
        if (b < 0x80) {
            out.push_back(static_cast<char>(foldChar(b)));
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < size) {
            // Two-byte sequences U+0080..U+00FF: the Latin-1 letters.
            const char16_t cp = char16_t(((b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            const char16_t f = foldChar(cp);
            // A folded result below 0x80 is written as a single byte, shortening the output;
            // otherwise it is re-encoded as two bytes.
            if (f < 0x80) {
                out.push_back(static_cast<char>(f));
            } else {
                out.push_back(static_cast<char>(0xC0 | (f >> 6)));
                out.push_back(static_cast<char>(0x80 | (f & 0x3F)));
            }
            ++i;
        } else {
            // Other lead bytes and continuation bytes are copied unchanged, so characters beyond
            // U+00FF keep their bytes.
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

}  // namespace store
