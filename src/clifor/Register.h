#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "common/TaxNumbers.h"

namespace shell {
struct LoginContext;
}

namespace clifor {

// The register's search orders, in the order of its "Ordem de Pesquisa" box.
enum class RegisterOrder { Codigo, Nome, Fantasia, Cgc, VendedorCidade, VendedorNome, Fone, Cidade, Bairro, Endereco };

QStringList registerOrderCaptions();
QString orderCaption(RegisterOrder order);
// The order named by a caption of the box; an unknown or empty caption is "Nome".
RegisterOrder orderFromCaption(const QString& caption);
// Index of CLIFOR the list is shown in for an order ("" is the primary key).
QString orderIndex(RegisterOrder order);
// The field name shown over the search box.
QString orderLabel(RegisterOrder order);
// Orders whose search box opens the quick client search instead of taking typed text.
bool searchesByDialog(RegisterOrder order);

// Where a text typed in the search box positions the list: the index searched and the
// key (led by the branch). A text that is not a number where a number is wanted is
// `invalid`; `corrected` then holds the number made of its leading digits ("0" when
// none), which is what the box shows and what `key` was built from.
struct SearchKey {
    QString index;
    QVariantList key;
    bool invalid = false;
    QString corrected;
};
SearchKey searchKey(RegisterOrder order, int filial, const QString& text);

// The digits before the first other character, as a number text ("0" when none).
QString leadingNumber(const QString& text);

// The process-wide client/supplier selector that the reports read; "0" is the client side.
QString& relatorioCliFor();
// The register window's caption for the installation.
QString registerCaption(int fatModNf);

// The register's current operation letter ("I", "A", "E", "C"); kept after the window closes.
QString& RegisterOperation();

// A deletion needs a reason of at least this many characters.
inline constexpr int kMinDeleteReason = 10;
bool deleteReasonAccepted(const QString& reason);
// The activity-log text of a deleted client.
QString deletionLogText(int code, const QString& nome, const QString& cgc, const QString& reason);

// Codes from this one on need access code 131 to be altered.
inline constexpr int kGuardedAlterCode = 950000;
inline constexpr int kGuardedAlterAccess = 131;
// The register's own access code, asked at opening.
inline constexpr int kRegisterAccess = 14;
// Installation 121 asks this access code before the salesperson lists may be changed.
inline constexpr int kSalespersonAccess = 103;
// "Cliente Web Factoring" is offered for codes above this one.
inline constexpr int kWebFactoringAbove = 899999;

// The tax number as the record tabs show it under its box (common/TaxNumbers.h).
using common::formatTaxNumber;

// The "Prazo" of a payment term: its ten instalment days joined by "/" (an empty day
// as 0); empty when there is no such term. The term is found as paymentTerm() of
// RegisterData.h finds it. Read through the alias `database`.
QString prazoText(const QString& database, int filial, int vctCodigo);

// Installations whose new clients take the bank numbered "041" of the branch.
bool takesBank041(int fatModNf);

}  // namespace clifor
