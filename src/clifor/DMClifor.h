#pragma once
#include <QString>
#include <memory>

#include "store/Condition.h"

namespace shell {
struct LoginContext;
}
namespace store {
class Query;
class Table;
}  // namespace store

namespace clifor {

// The register list's situation box.
enum class Situacao { Ativos, Inativos, Todos };

// Filter of the register's CLIFOR cursor: the rows of the branch; for an
// operator of level "USU" in installations 132 and 277 the clients only
// (Sistema "0"); then the active or the inactive rows, or all of them.
store::Condition cliforFilter(int filial, Situacao situacao, const shell::LoginContext& ctx);
// The same filter without the branch, for lists that hold the branch as a range of
// their order (every order of CLIFOR begins with the branch); always true for "Todos"
// and an operator who sees every kind.
store::Condition situationFilter(Situacao situacao, const shell::LoginContext& ctx);

// Branch whose accounts (Contas.DB) the register offers: branch 3 for
// installation 78, the open branch otherwise.
int contasFilial(const shell::LoginContext& ctx);

// The client/supplier data module: created once with the application and kept
// until it ends. It holds the register's master (CLIFOR), its complement
// (CLIFOR2, following the current client), the children (FILHOS), the code
// intervals (Limitcod), the fiscal change log (following the current client),
// the lookup tables and the accounting-level queries.
//
// The cursors of CLIFOR, CLIFOR2 and Limitcod are made again by openRegister()
// when their directory changes (see Location.h); take references to them after
// opening, not before.
class TDMClifor {
public:
    TDMClifor();
    ~TDMClifor();
    TDMClifor(const TDMClifor&) = delete;
    TDMClifor& operator=(const TDMClifor&) = delete;

    // Opens the module's tables for the branch of `ctx`: sets CLIFOR's active
    // flag where it is empty, opens CLIFOR filtered to the branch and the current
    // situation, CLIFOR2 filtered to the branch and linked to CLIFOR, Limitcod
    // (a row of branch 0 becomes branch 1) filtered to the branch, the lookups
    // (salespeople, banks and accounts of the branch; regions, carriers, payment
    // terms, credit concepts, banking places, countries, municipalities of the
    // state 43 until a state is chosen), the accounting-level queries of the
    // branch, and for installation 121 the salesperson per product group.
    // The fiscal change log is linked to CLIFOR and left for its user to open.
    void openRegister(const shell::LoginContext& ctx);
    // Closes every table and query of the module.
    void closeTables();

    // Re-filters the client list (closing and reopening CLIFOR).
    void applySituation(Situacao situacao, const shell::LoginContext& ctx);
    Situacao situation() const;

    // Positions CLIFOR on the client (filial, code) in whatever order it is;
    // CLIFOR2 and the change log follow. False when there is no such row.
    [[nodiscard]] bool findClient(int filial, int code);

    // The computed column NomeConc of the current client.
    QString NomeConc();

    // The children list of a client: "Select * From Filhos Where Filial = :Filial
    // and Cod_Clifor = :Cod_Clifor", run afresh.
    store::Query& openFilhosList(int filial, int codClifor);
    void closeFilhosList();

    // The accounting-level lists Conniv1 .. Conniv8 of the branch, by description.
    void openConniv(int filial);
    store::Query& conniv(int level);  // 1..8, after openConniv

    store::Table& clifor();
    store::Table& clifor2();
    store::Table& filhos();
    store::Table& limitcod();
    store::Table& spedAlteraClifor();
    store::Table& contas();
    store::Table& vendedor();
    store::Table& regiao();
    store::Table& banco();
    store::Table& transpor();
    store::Table& vencto();
    store::Table& conceito();
    store::Table& praca();
    store::Table& paises();
    store::Table& munic();
    store::Table& clprvend();

private:
    void placeTables(const shell::LoginContext& ctx);
    void linkToClient();
    void openLimitcod(int filial);

    struct Private;
    std::unique_ptr<Private> d;
};

// The application's data module; set while one exists.
extern TDMClifor* DMClifor;

}  // namespace clifor
