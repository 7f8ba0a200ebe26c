#pragma once
#include <QString>

namespace common {

// Brazilian tax numbers as the suite stores them: bare digits, a CNPJ of a firm
// (14 digits, the suite's CGC columns) or a CPF of a person (11 digits). Only the
// two check digits are tested, so a number of one repeated digit passes.
//
// Since July 2026 a CNPJ's first twelve positions may also be the letters A-Z
// (upper case; each counts as its character code minus 48 in the weights, so A
// counts 17); its two check digits stay digits: "12ABC34501DE35" is valid.
//
// A text whose leading digits are missing or not digits (12 for a CNPJ, 9 for a
// CPF) is refused silently; a text whose check digits are wrong, or that carries
// anything after them, is refused and, with showMessage, the operator is told in
// the "Atenção" box ("C.G.C. Invalido" / "CPF Invalido").
bool ValidaCGC(const QString& digits, bool showMessage);
bool ValidaCPF(const QString& digits, bool showMessage);

// The tax number as the register shows it under its box: NN.NNN.NNN/NNNN-NN for 14
// characters, NNN.NNN.NNN-NN for 11, anything else as it is.
QString formatTaxNumber(const QString& cgc);

}  // namespace common
