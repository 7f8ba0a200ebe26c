#pragma once
// Data the register window shows beside the client row: the client's notes and the
// payment terms it offers.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace store {
class Database;
class Table;
}  // namespace store

namespace clifor {

// The client's notes (ObserCli.db): the register shows and edits the memo of the
// client's first row. A client without a row gets one when notes are first written.
class ClientNotes {
public:
    ClientNotes(std::shared_ptr<store::Database> db, int filial, int code);
    ~ClientNotes();
    ClientNotes(const ClientNotes&) = delete;
    ClientNotes& operator=(const ClientNotes&) = delete;

    // The memo of the first row ("" when the client has none).
    QString text() const;
    // Makes ready to write `text`: when it differs from the stored memo, the first row is
    // locked (EditaRegistro asks the operator to retry or give up while another workstation
    // holds it). False when the operator gave up: nothing is locked then.
    bool prepare(const QString& text);
    // Writes `text` after prepare(): into the locked first row, or a new row when the client
    // has none and the text is not empty. Store failures are thrown (nothing told), the row
    // staying in edit or insert.
    void write(const QString& text);
    // Drops what prepare() locked.
    void cancel();

private:
    bool hasRow() const;

    std::unique_ptr<store::Table> table_;
    int filial_ = 0;
    int code_ = 0;
};

// A payment term of Vencto.DB: the branch that keeps it, the days of its ten instalments
// (0 where a day is empty) and the share of the first.
struct PaymentTerm {
    int filial = 0;
    QList<int> days;
    double firstShare = 0;
    // The "Prazo" shown for it: the ten days joined by "/".
    QString prazo() const;
};
// A payment term by code. The table is not limited to a branch: when several branches
// keep the code, the row of `filial` is taken, otherwise the one of the lowest branch.
// Read through the alias `database`.
std::optional<PaymentTerm> paymentTerm(const QString& database, int filial, int vctCodigo);

// A code and the text a list shows for it.
struct LookupEntry {
    QString code;
    QString text;
};
// Every payment term, once per code (chosen as paymentTerm() does), in code order,
// each shown as its "Prazo".
QList<LookupEntry> paymentTermEntries(const QString& database, int filial);

// The entries of one of the register's lists: `keyField` as the code and `textField` as
// the text of every row of `table` (only those of branch `filial` when one is given), in
// text order. The names are the register's own, never the operator's. Read through the
// alias `database`.
QList<LookupEntry> codeListEntries(const QString& database, const QString& table, const QString& keyField,
                                   const QString& textField, std::optional<int> filial);

// What a credit concept (Conceito.DB) tells the operator: the screen message and the
// invoice and trade-bill discounts.
struct ConceptTerms {
    QString mensagem;
    double descontoNf = 0;
    double descontoDupl = 0;
};
// The terms of concept `codConc`; nothing when it is not registered.
std::optional<ConceptTerms> conceptTerms(const QString& database, int codConc);

// Cod_Banco of the branch's bank numbered "041"; 0 when the branch has none.
int bank041(const QString& database, int filial);

}  // namespace clifor
