// The tax-number routines (validation and formatting) and the text cleaning the register
// applies to what is typed.

#include "FuzzInput.h"
#include "common/TaxNumbers.h"
#include "common/TextRoutines.h"

namespace {

// The cleaning trims what the suite calls blanks: every character up to the space.
bool trimmedOfBlanks(const QString& s)
{
    // A blank is any code unit at or below U+0020, so tabs, newlines and other control characters
    // count as blanks too; an empty string passes.
    return s.isEmpty() || (s.front().unicode() > u' ' && s.back().unicode() > u' ');
}

// Only the ASCII digits 0 to 9 count, so other Unicode digits fail; an empty string counts as
// digits only.
bool digitsOnly(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    // Only the low bit of the first byte chooses whether the validators run with their message on;
    // every remaining byte becomes the text.
    const bool message = in.byte() & 1;
    const QString text = QString::fromUtf8(in.rest());

    if (common::ValidaCGC(text, message)) {
        // For a CNPJ only the length and the last two positions are checked, so the first twelve
        // may hold anything the validator accepts.
        if (text.size() != 14 || !digitsOnly(text.right(2)))
            fuzz::broken("a CNPJ accepted that is not 14 positions ending in two digits");
        if (common::formatTaxNumber(text).size() != 18)
            fuzz::broken("a valid CNPJ formatted to another length");
    }
    // A CPF, unlike a CNPJ, must be digits in all eleven positions.
    if (common::ValidaCPF(text, message)) {
        if (text.size() != 11 || !digitsOnly(text))
            fuzz::broken("a CPF accepted that is not 11 digits");
        if (common::formatTaxNumber(text).size() != 14)
            fuzz::broken("a valid CPF formatted to another length");
    }
    const QString formatted = common::formatTaxNumber(text);
    // Only texts of 11 or 14 positions may be changed by formatting; any other length must come
    // back exactly as given.
    if (text.size() != 14 && text.size() != 11 && formatted != text)
        fuzz::broken("a text of another length was changed by formatting");

    // The result of SoDigitos may be empty; that still passes the digits check.
    const QString digits = common::SoDigitos(text);
    if (!digitsOnly(digits))
        fuzz::broken("SoDigitos kept something else");
    const QString cnpj = common::SoDigitosCnpj(text);
    const QString clean = common::LimpaAcentos(text);
    if (!trimmedOfBlanks(clean))
        fuzz::broken("LimpaAcentos left blanks around the text");
    const QString special = common::LimpaEspeciais(text);
    if (!trimmedOfBlanks(special))
        fuzz::broken("LimpaEspeciais left blanks around the text");
    (void)common::BarraParaPonto(text);
    (void)cnpj;
    if (!text.isEmpty()) {
        // The pattern is up to three characters from the middle: "12345" has size 5, 5 / 2 = 2,
        // and mid(2, 3) gives "345".
        const QString pattern = text.mid(text.size() / 2, 3);
        const int at = common::PosicaoTexto(text, pattern);
        // PosicaoTexto is held to a 1-based position, so the match is checked at at - 1; 0 or less
        // means not found.
        if (at < 1 || text.mid(at - 1, pattern.size()) != pattern)
            fuzz::broken("PosicaoTexto missed a pattern the text holds");
        if (common::RemoveCaractere(text, text.front()).contains(text.front()))
            fuzz::broken("RemoveCaractere left the character");
    }
    return 0;
}
