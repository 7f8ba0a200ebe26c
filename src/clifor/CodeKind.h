#pragma once
#include <QString>

namespace clifor {

// The six kinds of register that share CLIFOR, stored in its Tipo column
// (0 or empty: not decided yet). Limitcod holds one code interval per kind.
enum class CodeKind { Clientes = 1, Vendedores, Fornecedores, Transportadoras, Bancos, CredoresDiversos };

inline constexpr CodeKind kAllCodeKinds[] = {CodeKind::Clientes,        CodeKind::Vendedores,
                                             CodeKind::Fornecedores,    CodeKind::Transportadoras,
                                             CodeKind::Bancos,          CodeKind::CredoresDiversos};

// Limitcod columns of a kind's interval: first code, last code, highest code used.
struct IntervalColumns {
    QString first;
    QString last;
    QString highest;
};

inline QString codeKindSuffix(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Clientes: return QStringLiteral("Cli");
    case CodeKind::Vendedores: return QStringLiteral("Ven");
    case CodeKind::Fornecedores: return QStringLiteral("For");
    case CodeKind::Transportadoras: return QStringLiteral("Tra");
    case CodeKind::Bancos: return QStringLiteral("Ban");
    case CodeKind::CredoresDiversos: return QStringLiteral("Div");
    }
    return QString();
}

inline IntervalColumns intervalColumns(CodeKind kind)
{
    const QString k = codeKindSuffix(kind);
    return {QStringLiteral("Cod_Ini") + k, QStringLiteral("Cod_Fim") + k, QStringLiteral("UltCod_") + k};
}

// The kind's name as the register shows it ("Clientes", "Credores Diversos").
inline QString codeKindName(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Clientes: return QStringLiteral("Clientes");
    case CodeKind::Vendedores: return QStringLiteral("Vendedores");
    case CodeKind::Fornecedores: return QStringLiteral("Fornecedores");
    case CodeKind::Transportadoras: return QStringLiteral("Transportadoras");
    case CodeKind::Bancos: return QStringLiteral("Bancos");
    case CodeKind::CredoresDiversos: return QStringLiteral("Credores Diversos");
    }
    return QString();
}

}  // namespace clifor
