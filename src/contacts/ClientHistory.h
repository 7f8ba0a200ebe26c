#pragma once
// What the contact log shows of a client beside the calls: the credit data, the visits
// (the only rows kept here), the workshop's service orders, the orders still open and
// the goods invoiced in a period. Everything but the visits is read only.

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>
#include <variant>

#include "common/Credit.h"

namespace store {
class Database;
class Table;
}  // namespace store

namespace contacts {

// A row with its column names in lower case: the lists below key their rows so, and
// RowsModel looks fields up so.
QVariantMap lowerKeys(const QVariantMap& row);

// ---- Credit ----

// The access code that guards the client's credit data.
inline constexpr int kCreditAccessCode = 168;

// The due days of a payment term (Vencto.DB) as the operator reads them: the first
// day, then " / " and each further day that is not empty ("30 / 60 / 90"). Empty when
// the branch keeps no term of that code.
QString paymentTermText(const std::shared_ptr<store::Database>& company, int filial, const QVariant& vctCodigo);

// The client's credit data and its concept (Conceito.DB), as shown: money with two
// decimals, dates as dd/mm/yyyy, empty where the row holds nothing.
struct CreditData {
    QString valor;             // LIMITCRED
    QString validadeConceito;  // DT_VALCONC
    QString maxDiasAtraso;     // MAXDIASATR
    QString dataInicialAtraso; // DTINILIMAT
    QString maxDiasPrazo;      // MaxDiasPrz
    QString vencimento;        // the payment term's due days
    QString observacao;        // OBSERVCRED
    QString conceito;          // DESC_CONC of the client's Cod_Conc
    QString mensagemTela;      // MSG_TELA
    QString descontoNf;        // DESC_NF
    QString descontoDuplicata; // DESC_DUPL
};
// `clients` holds CLIFOR.DB, `company` the terms and concepts. Nothing when the client
// is not in the register. Store failures throw.
std::optional<CreditData> creditData(const std::shared_ptr<store::Database>& clients,
                                     const std::shared_ptr<store::Database>& company, int filial, int client);

// ---- Visits ----

// The salesperson a new visit is written for: the client's own first salesperson
// (Cod_Vend1), 0 when it has none.
int visitSalesperson(const std::shared_ptr<store::Database>& clients, int filial, int client);

// Appends a visit of the client to `visitas` (open on VISITAS.DB) dated `today`, left in
// insert mode for the caller to fill and post.
void startVisit(store::Table& visitas, int filial, int salesperson, int client, const QDate& today);

// What became of "Gravar" on a visit.
struct VisitSave {
    enum class Result { Saved, Duplicate, Failed };
    Result result = Result::Saved;
    QString error;  // the store's text when Failed
};
inline const QString kDuplicateVisit = QStringLiteral("Já existe visita nesta data");

// Writes the visit being entered or changed in `visitas` with the date (taken only for
// a new visit: an existing visit keeps its date, part of its key) and the three
// observation lines. A new visit whose salesperson already has one on that date is
// Duplicate; any failure drops the pending row, so the cursor is back in browse mode
// whatever the result.
VisitSave saveVisit(store::Table& visitas, const QDate& date, const std::array<QString, 3>& notes);

// ---- Service orders ----

// The client's service orders (ORCAOFIC), newest first, every column (lower-case keys,
// as every list below).
QList<QVariantMap> serviceOrders(const std::shared_ptr<store::Database>& db, int filial, int client);
// The items of a service order (OrcaOfii), in item order.
QList<QVariantMap> serviceOrderItems(const std::shared_ptr<store::Database>& db, int filial, const QString& tipo,
                                     int codigo);
// What a service order's other tables add: the entry invoice of its second part and the
// serviced equipment (Compress rows that are not groups).
struct ServiceOrderExtra {
    QString notaEntr;
    QString equipamento;
    QString modelo;
};
ServiceOrderExtra serviceOrderExtra(const std::shared_ptr<store::Database>& db, int filial, const QString& tipo,
                                    int codigo, const QVariant& codEquipto);

// ---- Open orders ----

// The client's orders (PDCPS), newest issue first, that still have something to
// deliver: those whose items' balances (Saldo, added in fixed point) sum to anything but
// zero, negative sums included. The table is never written.
QList<QVariantMap> openOrders(const std::shared_ptr<store::Database>& db, int filial, int client);
// The items of one order (Pdcpi), in item order.
QList<QVariantMap> orderItems(const std::shared_ptr<store::Database>& db, int filial, const QString& sistema,
                              int order, int client);

// ---- Movement ----

// The result's order: the invoice's key when none is chosen.
enum class MovementOrder { None, Date, Product };

struct MovementRequest {
    QDate from;
    QDate to;
    std::array<int, 3> histories{};  // each 0..255
    MovementOrder order = MovementOrder::None;
};

// Reads what the operator typed: two dates (dd/mm/yyyy) and three history codes, each
// a whole number taken as its low byte (257 is 1). The message to show when something
// cannot be read.
std::variant<MovementRequest, QString> readMovementRequest(const QString& from, const QString& to,
                                                            const std::array<QString, 3>& histories,
                                                            MovementOrder order);

// One invoiced item of the movement.
struct MovementRow {
    int filial = 0;
    int numNota = 0;
    int tipoNota = 0;
    int codClifor = 0;
    QDate dtEntrada;
    int numItem = 0;
    QVariant codReduz;
    QString descrProd;
    common::Currency quantidade = 0;
    common::Currency precoUnit = 0;
    QString codVenda;
    QString formula;
    int estHist = 0;
    common::Currency totItem = 0;  // quantidade × precoUnit, at four decimals
};

// quantity × price in ten-thousandths, rounded half away from zero.
common::Currency multiply(common::Currency quantity, common::Currency price);

// The items of the client's invoices of branch `filial` entered from `from` to `to`
// (both included) whose stock history (Est_Hist) is one of the request's three codes,
// in the request's order. Read into memory: nothing is written to the company's data.
QList<MovementRow> movement(const std::shared_ptr<store::Database>& db, int filial, int client,
                            const MovementRequest& request);

// ---- Grids ----

// A read-only grid over rows held in memory (the views' lists are a client's few rows).
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Format { Text, Date, Money, Quantity3 };
    struct Column {
        QString field;
        QString title;
        Format format = Format::Text;
    };
    explicit RowsModel(QList<Column> columns, QObject* parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    // A field of row `r`, by its name in any case; null past the rows.
    QVariant value(int r, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    QList<Column> columns_;
    QList<QVariantMap> rows_;
};

// The movement as rows for a RowsModel: money as its value in units.
QList<QVariantMap> movementRows(const QList<MovementRow>& rows);

}  // namespace contacts
