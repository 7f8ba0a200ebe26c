/*
 * Owns the register's cursors on the company tables and opens them for a login's branch. CLIFOR,
 * CLIFOR2 and Limitcod are PlacedCursors, remade when the login moves them to the main company's
 * directory; CLIFOR2 and the SPED change table follow CLIFOR as detail cursors on Filial and
 * Cod_Clifor, so linkToClient must run again whenever CLIFOR is remade. openRegister is the entry
 * point: it closes every cursor, places the moving ones, then opens each with its branch filter.
 * closeTables undoes it, dropping the children list and the eight Conniv queries as well.
 */
#include "clifor/DMClifor.h"

#include <array>
#include <optional>
#include <vector>

#include "clifor/Location.h"
#include "clifor/Rules.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"
#include "store/Table.h"

namespace clifor {

// Set by the first instance built and cleared only by that same instance's destructor; a second
// instance leaves it unchanged.
TDMClifor* DMClifor = nullptr;

namespace {

const QString kAlias = QString::fromLatin1(kCompanyAlias);
// Serves both as the master-detail link fields and as the locate key of findClient.
const QStringList kClientKey{QStringLiteral("Filial"), QStringLiteral("Cod_Clifor")};

std::unique_ptr<store::Table> companyCursor(const QString& table)
{
    return std::make_unique<store::Table>(kAlias, table);
}

store::Condition ofBranch(int filial)
{
    return store::Condition::eq(QStringLiteral("Filial"), filial);
}

void openFiltered(store::Table& t, const store::Condition& filter)
{
    t.close();
    t.setFilter(filter);
    t.open();
}

// A cursor whose directory depends on the login (see Location.h).
struct PlacedCursor {
    std::unique_ptr<store::Table> table;
    QString directory;  // empty: the open company, through the alias

    // Makes the cursor again when its directory has changed and hands back the
    // cursor it replaces, to be dropped once the linked cursors follow the new
    // one; nullptr when nothing moved.
    std::unique_ptr<store::Table> place(const QString& name, const shell::LoginContext& ctx)
    {
        // An empty directory means the table reads the open company through the alias.
        const QString wanted = readsFromMainCompany(name, ctx) ? mainCompanyDirectory(ctx) : QString();
        // The first call always builds, since there is no table yet.
        if (table && wanted == directory)
            return nullptr;
        std::unique_ptr<store::Table> fresh =
            wanted.isEmpty() ? companyCursor(name)
                             : std::make_unique<store::Table>(store::Database::open(wanted), name);
        directory = wanted;
        // After the swap, `table` holds the new cursor and `fresh` holds the old one, which is
        // null on the first call.
        std::swap(table, fresh);
        return fresh;
    }
};

}  // namespace

store::Condition situationFilter(Situacao situacao, const shell::LoginContext& ctx)
{
    std::vector<store::Condition> parts;
    if ((ctx.FatModNf == 132 || ctx.FatModNf == 277) && ctx.Nivel == QLatin1String("USU"))
        parts.push_back(store::Condition::eq(QStringLiteral("Sistema"), QStringLiteral("0")));
    if (situacao == Situacao::Ativos)
        parts.push_back(store::Condition::eq(QStringLiteral("Ativo"), true));
    else if (situacao == Situacao::Inativos)
        parts.push_back(store::Condition::eq(QStringLiteral("Ativo"), false));
    store::Condition c;
    // The parts are joined left to right: with two parts, c is parts[0] and then parts[0] &&
    // parts[1].
    for (size_t i = 0; i < parts.size(); ++i)
        c = i == 0 ? parts[i] : (c && parts[i]);
    return c;
}

store::Condition cliforFilter(int filial, Situacao situacao, const shell::LoginContext& ctx)
{
    const store::Condition rest = situationFilter(situacao, ctx);
    // Only the branch condition is used when nothing else applies, so it is never and-ed with an
    // empty condition.
    return rest.isTrue() ? ofBranch(filial) : (ofBranch(filial) && rest);
}

int contasFilial(const shell::LoginContext& ctx)
{
    // Installation 78 reads branch 3's accounts whichever branch is logged in.
    return ctx.FatModNf == 78 ? 3 : ctx.Filial;
}

struct TDMClifor::Private {
    PlacedCursor clifor;
    PlacedCursor clifor2;
    PlacedCursor limitcod;
    // The cursors that are not placed always read the open company through the alias.
    std::unique_ptr<store::Table> filhos = companyCursor(QStringLiteral("FILHOS.DB"));
    std::unique_ptr<store::Table> sped = companyCursor(QStringLiteral("Sped_AlteraClifor.DB"));
    std::unique_ptr<store::Table> contas = companyCursor(QStringLiteral("Contas.DB"));
    std::unique_ptr<store::Table> vendedor = companyCursor(QStringLiteral("Vendedor.DB"));
    std::unique_ptr<store::Table> regiao = companyCursor(QStringLiteral("Regiao.DB"));
    std::unique_ptr<store::Table> banco = companyCursor(QStringLiteral("Banco.DB"));
    std::unique_ptr<store::Table> transpor = companyCursor(QStringLiteral("Transpor.DB"));
    std::unique_ptr<store::Table> vencto = companyCursor(QStringLiteral("Vencto.DB"));
    std::unique_ptr<store::Table> conceito = companyCursor(QStringLiteral("Conceito.DB"));
    std::unique_ptr<store::Table> praca = companyCursor(QStringLiteral("Praca.db"));
    std::unique_ptr<store::Table> paises = companyCursor(QStringLiteral("PAISES.DB"));
    std::unique_ptr<store::Table> munic = companyCursor(QStringLiteral("MUNIC.DB"));
    std::unique_ptr<store::Table> clprvend = companyCursor(QStringLiteral("CLPRVEND.DB"));
    // Its own cursor on the credit concepts, so that the computed column never
    // moves the concept list the register shows.
    std::unique_ptr<store::Table> conceitoLookup = companyCursor(QStringLiteral("Conceito.DB"));
    std::optional<store::Query> filhosList;
    // Holds Conniv levels 1..8 at index level - 1; an empty slot means that level is not open.
    std::array<std::optional<store::Query>, 8> conniv;
    Situacao situacao = Situacao::Todos;

    QList<store::Table*> all()
    {
        return {clifor.table.get(), clifor2.table.get(), limitcod.table.get(), filhos.get(), sped.get(),
                contas.get(),       vendedor.get(),      regiao.get(),          banco.get(),  transpor.get(),
                vencto.get(),       conceito.get(),      praca.get(),           paises.get(), munic.get(),
                clprvend.get(),     conceitoLookup.get()};
    }
};

TDMClifor::TDMClifor() : d(std::make_unique<Private>())
{
    // Before any login every cursor reads the open company's directory.
    const shell::LoginContext noLogin;
    // Places the cursors with a default login so that all three exist before linkToClient
    // dereferences them.
    d->clifor.place(QStringLiteral("CLIFOR.DB"), noLogin);
    d->clifor2.place(QStringLiteral("CLIFOR2.DB"), noLogin);
    d->limitcod.place(QStringLiteral("Limitcod.DB"), noLogin);
    linkToClient();
    if (!DMClifor)
        DMClifor = this;
}

TDMClifor::~TDMClifor()
{
    if (DMClifor == this)
        DMClifor = nullptr;
    closeTables();
}

void TDMClifor::placeTables(const shell::LoginContext& ctx)
{
    // The replaced cursors live until the end of this method, after the relink, so CLIFOR2 and
    // SPED never point at a destroyed master. Limitcod's old cursor is dropped at once because
    // nothing is linked to it.
    const std::unique_ptr<store::Table> oldClient = d->clifor.place(QStringLiteral("CLIFOR.DB"), ctx);
    const std::unique_ptr<store::Table> oldComplement = d->clifor2.place(QStringLiteral("CLIFOR2.DB"), ctx);
    d->limitcod.place(QStringLiteral("Limitcod.DB"), ctx);
    if (oldClient || oldComplement)
        linkToClient();
}

void TDMClifor::linkToClient()
{
    // Requires that place has already built the CLIFOR and CLIFOR2 cursors.
    store::Table& master = *d->clifor.table;
    d->clifor2.table->setMasterSource(&master, kClientKey, kClientKey);
    d->sped->setMasterSource(&master, kClientKey, kClientKey);
}

void TDMClifor::openRegister(const shell::LoginContext& ctx)
{
    // Closing first means any cursor that place then replaces is already closed when it is
    // dropped.
    closeTables();
    placeTables(ctx);
    const store::Condition branch = ofBranch(ctx.Filial);

    // Rows without an active flag are listed among the active ones.
    NormalizaAtivo(*databaseFor(QStringLiteral("CLIFOR.DB"), ctx));
    openFiltered(*d->clifor.table, cliforFilter(ctx.Filial, d->situacao, ctx));
    openFiltered(*d->clifor2.table, branch);
    // Limitcod is handled apart from the others because it is opened unfiltered before it gets its
    // branch filter.
    openLimitcod(ctx.Filial);

    openFiltered(*d->vendedor, branch);
    openFiltered(*d->banco, branch);
    openFiltered(*d->contas, ofBranch(contasFilial(ctx)));
    openConniv(ctx.Filial);
    for (store::Table* t : {d->conceito.get(), d->conceitoLookup.get(), d->vencto.get(), d->regiao.get(),
                            d->transpor.get(), d->praca.get(), d->paises.get()})
        t->open();
    // Rio Grande do Sul until the operator picks a state.
    openFiltered(*d->munic, store::Condition::startsWith(QStringLiteral("CoMunicipio"), QStringLiteral("43")));
    // CLPRVEND is opened only for installation 121; otherwise it stays closed.
    if (ctx.FatModNf == 121)
        d->clprvend->open();
}

void TDMClifor::openLimitcod(int filial)
{
    store::Table& t = *d->limitcod.table;
    t.close();
    // The filter is cleared so that the branch-0 row can be seen. Only the first row is checked.
    t.clearFilter();
    t.open();
    // A table made before branches existed carries branch 0: it is branch 1's.
    t.first();
    if (!t.eof() && t.value(QStringLiteral("Filial")).toInt() == 0) {
        try {
            t.edit();
            t.setValue(QStringLiteral("Filial"), 1);
            t.post();
        } catch (const store::Error&) {
            if (t.state() != store::CursorState::Browse)
                t.cancel();
        }
    }
    // The filter is set last, so that branch 1 sees the row once it has been renumbered.
    t.setFilter(ofBranch(filial));
}

void TDMClifor::closeTables()
{
    for (store::Table* t : d->all()) {
        // Cursors that were never placed are skipped.
        if (t)
            t->close();
    }
    closeFilhosList();
    // Resetting a query destroys it; conniv then throws until openConniv runs again.
    for (std::optional<store::Query>& q : d->conniv)
        q.reset();
}

void TDMClifor::applySituation(Situacao situacao, const shell::LoginContext& ctx)
{
    d->situacao = situacao;
    // Only CLIFOR is reopened; its detail cursors follow it as their master.
    openFiltered(*d->clifor.table, cliforFilter(ctx.Filial, situacao, ctx));
}

Situacao TDMClifor::situation() const
{
    return d->situacao;
}

bool TDMClifor::findClient(int filial, int code)
{
    // Searches the CLIFOR cursor the register shows, on Filial and Cod_Clifor.
    return d->clifor.table->locate(kClientKey, {filial, code});
}

QString TDMClifor::NomeConc()
{
    store::Table& master = *d->clifor.table;
    // A closed or empty CLIFOR gives an empty name without opening the lookup cursor.
    if (!master.isOpen() || (master.bof() && master.eof()))
        return QString();
    store::Table& lookup = *d->conceitoLookup;
    if (!lookup.isOpen())
        lookup.open();
    return clifor::NomeConc(lookup, master.value(QStringLiteral("Cod_Conc")));
}

store::Query& TDMClifor::openFilhosList(int filial, int codClifor)
{
    // Replaces any earlier list. The returned reference stays usable until closeFilhosList runs or
    // the next call re-emplaces the query. The list reads through the alias, not from CLIFOR's
    // placed directory.
    d->filhosList.emplace(store::Aliases::database(kAlias),
                          QStringLiteral("Select *\n"
                                         "From Filhos\n"
                                         "Where Filial = :Filial\n"
                                         "      and Cod_Clifor = :Cod_Clifor"));
    d->filhosList->bind(QStringLiteral("Filial"), filial);
    d->filhosList->bind(QStringLiteral("Cod_Clifor"), codClifor);
    d->filhosList->exec();
    return *d->filhosList;
}

void TDMClifor::closeFilhosList()
{
    d->filhosList.reset();
}

void TDMClifor::openConniv(int filial)
{
    const std::shared_ptr<store::Database> db = store::Aliases::database(kAlias);
    for (int level = 1; level <= 8; ++level) {
        std::optional<store::Query>& q = d->conniv[level - 1];
        // %1 fills both places: level 3 reads "Select * From Conniv3 Where Filial = :Filial Order
        // By Descric3".
        q.emplace(db, QStringLiteral("Select * From Conniv%1 Where Filial = :Filial Order By Descric%1").arg(level));
        q->bind(QStringLiteral("Filial"), filial);
        q->exec();
    }
}

store::Query& TDMClifor::conniv(int level)
{
    // A level outside 1..8, or one not opened since the last closeTables, throws instead of
    // returning.
    if (level < 1 || level > 8 || !d->conniv[level - 1])
        throw store::Error(store::Error::Kind::General,
                           QStringLiteral("Conniv%1 não está aberta").arg(level));
    return *d->conniv[level - 1];
}

// A reference taken here points at the cursor of that moment; placeTables may replace the clifor,
// clifor2 and limitcod cursors afterwards.
store::Table& TDMClifor::clifor() { return *d->clifor.table; }
store::Table& TDMClifor::clifor2() { return *d->clifor2.table; }
store::Table& TDMClifor::filhos() { return *d->filhos; }
store::Table& TDMClifor::limitcod() { return *d->limitcod.table; }
store::Table& TDMClifor::spedAlteraClifor() { return *d->sped; }
store::Table& TDMClifor::contas() { return *d->contas; }
store::Table& TDMClifor::vendedor() { return *d->vendedor; }
store::Table& TDMClifor::regiao() { return *d->regiao; }
store::Table& TDMClifor::banco() { return *d->banco; }
store::Table& TDMClifor::transpor() { return *d->transpor; }
store::Table& TDMClifor::vencto() { return *d->vencto; }
store::Table& TDMClifor::conceito() { return *d->conceito; }
store::Table& TDMClifor::praca() { return *d->praca; }
store::Table& TDMClifor::paises() { return *d->paises; }
store::Table& TDMClifor::munic() { return *d->munic; }
store::Table& TDMClifor::clprvend() { return *d->clprvend; }

}  // namespace clifor
