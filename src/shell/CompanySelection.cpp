/*
 * Reads the suite's company catalogue and turns the chosen row into login values. The catalogue
 * side is catalogueExists, upgradeCatalogue so the optional columns exist, and readCatalogue,
 * optionally filtered by a group number that screenGroupAnswer and groupNumber derive from the
 * typed answer. The lookup helpers find a row by name, prefix or code. applyCompanySelection fills
 * the shared LoginContext and repoints the ZELVAR alias that every branch table is opened through.
 */
#include "shell/CompanySelection.h"

#include <QDir>

#include "desktop/Paths.h"
#include "shell/DMFilial.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"

namespace shell {

namespace {

const char* const kCatalogue = "Empresa";

// Looks the column up ignoring case, so "LOJA" and "Loja" both match. A column absent from the
// query yields a null QVariant, which the callers turn into 0, false or empty text.
QVariant column(const store::Query& q, const QStringList& columns, const char* name)
{
    for (const QString& c : columns)
        if (c.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return q.value(c);
    return {};
}

}  // namespace

std::shared_ptr<store::Database> catalogueDatabase()
{
    return store::Database::open(desktop::Paths::suiteDir());
}

bool configuredDataExists()
{
    const QString dir = store::Aliases::path(QString::fromLatin1(kZelvar));
    // An empty alias path or a missing folder answers false without opening anything, and open or
    // lookup errors answer false instead of reaching the caller.
    if (dir.isEmpty() || !QDir(dir).exists())
        return false;
    try {
        return store::Database::open(dir)->tableExists(QStringLiteral("Filial"));
    } catch (const store::Error&) {
        return false;
    }
}

bool catalogueExists()
{
    if (!QDir(desktop::Paths::suiteDir()).exists())
        return false;
    try {
        return catalogueDatabase()->tableExists(kCatalogue);
    } catch (const store::Error&) {
        return false;
    }
}

void upgradeCatalogue(store::Database& db)
{
    using store::FieldType;
    const QList<store::FieldDef> added{{"LOJA", FieldType::Int16},
                                       {"MULTIEMPRESAS", FieldType::Boolean},
                                       {"CLIENTEUNICO", FieldType::Boolean},
                                       {"PRODUTOUNICO", FieldType::Boolean}};
    for (const store::FieldDef& f : added) {
        try {
            db.addColumn(kCatalogue, f);
        } catch (const store::Error&) {
            // a step that fails leaves the catalogue as it was; the others still run
        }
    }
    try {
        // Only rows whose LOJA is still null are touched, so a row with code 7 and no store number
        // gets 7 and numbered rows keep theirs.
        db.execute("UPDATE Empresa SET LOJA = CODIGO WHERE LOJA IS NULL");
    } catch (const store::Error&) {
    }
}

QList<CompanyRow> readCatalogue(store::Database& db, std::optional<int> grupo)
{
    // The query holds the database by shared pointer, so db must already be owned by a
    // std::shared_ptr; otherwise shared_from_this throws std::bad_weak_ptr.
    auto self = db.shared_from_this();
    store::Query q(self, grupo ? "SELECT * FROM Empresa WHERE Grupo = :grupo ORDER BY Codigo"
                               : "SELECT * FROM Empresa ORDER BY Codigo");
    if (grupo)
        q.bind(":grupo", *grupo);
    q.exec();
    const QStringList cols = q.columns();
    QList<CompanyRow> rows;
    for (q.first(); !q.eof(); q.next()) {
        CompanyRow r;
        r.codigo = column(q, cols, "Codigo").toInt();
        r.nome = column(q, cols, "Nome").toString();
        r.diretorio = column(q, cols, "Diretorio").toString();
        r.loja = column(q, cols, "Loja").toInt();
        r.multiEmpresas = column(q, cols, "MultiEmpresas").toBool();
        r.clienteUnico = column(q, cols, "ClienteUnico").toBool();
        r.produtoUnico = column(q, cols, "ProdutoUnico").toBool();
        const QVariant g = column(q, cols, "Grupo");
        // A null Grupo stays empty text, which differs from every numbered group; a group of 2
        // becomes "2".
        r.grupo = g.isNull() ? QString() : QString::number(g.toInt());
        rows.append(r);
    }
    return rows;
}

QString screenGroupAnswer(const QString& answer)
{
    // The comparison is textual, not numeric: "A" sorts after "9" and "-3" sorts before "0", so
    // both become "-1".
    if (QString::compare(answer, "0") < 0 || QString::compare(answer, "9") > 0)
        return QStringLiteral("-1");
    return answer;
}

std::optional<int> groupNumber(const QString& screened)
{
    bool ok = false;
    // Surrounding spaces are ignored, and a screened "-1" converts to the number -1, not to
    // nullopt.
    const int n = screened.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool allInOneGroup(const QList<CompanyRow>& rows)
{
    for (const CompanyRow& r : rows)
        if (r.grupo != rows.first().grupo)
            return false;
    return true;
}

int rowWithName(const QList<CompanyRow>& rows, const QString& nome)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].nome == nome)
            return i;
    return -1;
}

int rowStartingWith(const QList<CompanyRow>& rows, const QString& prefix)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].nome.startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

int rowWithCode(const QList<CompanyRow>& rows, int codigo)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].codigo == codigo)
            return i;
    return -1;
}

QString companyDataDir(const QString& diretorio)
{
    return desktop::Paths::join(desktop::Paths::dataRoot(), diretorio.trimmed());
}

QString baseLoginDir(const QString& iniValue)
{
    // Either separator style counts as the ending; "C:\login" becomes "C:\login/" and an empty
    // value becomes "/".
    if (iniValue.endsWith('/') || iniValue.endsWith('\\'))
        return iniValue;
    return iniValue + '/';
}

SuiteArguments parseSuiteArguments(const QStringList& args)
{
    // n is one-based and an argument past the end reads as empty, so with only "Os_Exec" and a
    // company the operator and level are empty. Argument 3 is never read.
    auto arg = [&](int n) { return n <= args.size() ? args[n - 1].trimmed() : QString(); };
    SuiteArguments a;
    a.first = arg(1);
    a.osExec = !a.first.isEmpty() && a.first == QLatin1String("Os_Exec");
    a.empresa = arg(2);
    a.usuario = arg(4);
    a.nivel = arg(5);
    return a;
}

namespace {
QStringList& argumentsStore()
{
    static QStringList args;
    return args;
}
}  // namespace

void setProgramArguments(const QStringList& args)
{
    argumentsStore() = args;
}

const QStringList& programArguments()
{
    return argumentsStore();
}

void applyCompanySelection(LoginContext& ctx, const QList<CompanyRow>& rows, int current, bool catalogueOpen,
                           int count, const QString& groupText)
{
    ctx.Grupo = groupText.isEmpty() ? 0 : groupText.toInt();
    // Every slot is cleared before filling, so companies of an earlier choice never linger.
    for (CompanySlot& s : ctx.Empresas)
        s = CompanySlot{};
    ctx.ClienteUnico = false;
    // A current index outside the rows, including -1, counts as no choice: Loja becomes 0 and the
    // alias is left alone.
    const bool haveRow = current >= 0 && current < rows.size();
    if (catalogueOpen) {
        ctx.Loja = haveRow ? rows[current].loja : 0;
        ctx.ClienteUnico = haveRow && rows[current].clienteUnico;
        ctx.QtdEmpresas = count;
        // A main company of an earlier choice must not survive into this one.
        ctx.DirMatriz.clear();
        for (const CompanyRow& r : rows) {
            // A row with store number 0 is taken as the main company; if several have 0, the last
            // one in row order wins.
            if (r.loja == 0)
                ctx.DirMatriz = r.diretorio;
            for (CompanySlot& s : ctx.Empresas) {
                if (s.empty()) {
                    // Each row takes the first empty slot. Store number 3 is stored as "03", which
                    // is never empty, so each row fills exactly one slot and rows past the 50th
                    // are dropped.
                    s = CompanySlot{QString::asprintf("%2.2d", r.loja), r.diretorio, r.nome};
                    break;
                }
            }
        }
    }
    if (count != 0 && haveRow) {
        ctx.DirDados = companyDataDir(rows[current].diretorio);
        store::Aliases::set(kZelvar, ctx.DirDados);
    }
}

}  // namespace shell
