/*
 * Keeps one process-wide copy of the ParametrosEmpresa rows and answers name lookups from it.
 * LoadParameters fills the copy once, from a query for one branch or, with "-ZERO-", for all
 * branches. ParamBoolean and ParamText load on demand and then search the copy, and
 * ResetParameters drops it so that the next lookup reads the table again. Until the reset, later
 * calls answer from the first load, whatever database or branch they name. Errors while loading
 * are shown to the operator instead of being thrown.
 */
#include "common/Parameters.h"
#include "common/IniText.h"

#include <QFile>
#include <QList>
#include <optional>

#include "desktop/Dialogs.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"

namespace common {

namespace {

// Branch text that selects the rows of every branch; any other text must parse as a decimal branch
// number.
const char* const kAllBranches = "-ZERO-";

// One parameter as loaded; the columns the suite fills.
struct ParamRow {
    int codParametro = 0;
    QString descParametro;
    QString nomeParametro;
    QString valorStr;
    double valorNumerico = 0;
    QString valorWide;
    QByteArray valorOleObject;
    bool valorBoolean = false;
};

// The process's copy of the table: absent until a load got as far as opening the query.
std::optional<QList<ParamRow>> cache;

// Prefers the store's own message text; any other exception gives its what() read in the local
// 8-bit encoding.
QString errorText(const std::exception& e)
{
    if (auto* se = dynamic_cast<const store::Error*>(&e))
        return se->text();
    return QString::fromLocal8Bit(e.what());
}

// For "-ZERO-" every row is read, ordered by branch and then code. Any other text is trimmed and
// parsed, so " 3 " selects branch 3, while "3a" throws a store::Error that LoadParameters shows.
store::Query openParameterQuery(const QString& database, const QString& branch)
{
    auto db = store::Aliases::database(database);
    if (branch == QLatin1String(kAllBranches)) {
        store::Query q(db, "SELECT * FROM ParametrosEmpresa ORDER BY filial, CodParametro");
        q.exec();
        return q;
    }
    bool ok = false;
    const int filial = branch.trimmed().toInt(&ok);
    if (!ok)
        throw store::Error(store::Error::Kind::General, QString("Filial inválida: '%1'").arg(branch));
    store::Query q(db, "SELECT * FROM ParametrosEmpresa WHERE filial = :filial ORDER BY filial, CodParametro");
    q.bind(":filial", filial);
    q.exec();
    return q;
}

// Copies the query's current row into a ParamRow, column by column and by name.
ParamRow rowFrom(const store::Query& q)
{
    ParamRow r;
    r.codParametro = q.value("CodParametro").toInt();
    r.descParametro = q.value("DescParametro").toString();
    r.nomeParametro = q.value("NomeParametro").toString();
    r.valorStr = q.value("ValorStr").toString();
    r.valorNumerico = q.value("ValorNumerico").toDouble();
    r.valorWide = q.value("ValorWide").toString();
    r.valorOleObject = q.value("ValorOleObject").toByteArray();
    r.valorBoolean = q.value("ValorBoolean").toBool();
    return r;
}

// Loads when needed, then finds the first row of that name. Shows the lookup message
// and gives nullptr when the copy could not be made.
const ParamRow* findParameter(const QString& database, const QString& branch, const QString& name)
{
    // When the query could not be opened, LoadParameters has already shown its own error and left
    // the cache absent, so this second message follows it.
    LoadParameters(database, branch);
    if (!cache) {
        desktop::dialogs().showMessage(QStringLiteral("Erro na leitura de parametro : ") +
                                       QStringLiteral("tabela de parâmetros não disponível"));
        return nullptr;
    }
    // Rows are ordered by branch and then code, so with "-ZERO-" a name present in several
    // branches gives the row of the lowest branch.
    for (const ParamRow& r : *cache)
        if (r.nomeParametro == name)
            return &r;
    // An absent name gives nullptr without any message, and the callers answer false or empty
    // text.
    return nullptr;
}

}  // namespace

// The primary key is branch plus code; the secondary index NomeParametro covers branch plus name.
store::TableDef parametrosEmpresaTable()
{
    using store::FieldType;
    store::TableDef def;
    def.fileName = "ParametrosEmpresa.db";
    def.fields = {
        {"filial", FieldType::Int32, 0, true},
        {"CodParametro", FieldType::Int32, 0, true},
        {"DescParametro", FieldType::Text, 100},
        {"NomeParametro", FieldType::Text, 60},
        {"ValorStr", FieldType::Text, 255},
        {"ValorNumerico", FieldType::Float},
        {"ValorWide", FieldType::Memo},
        {"ValorOleObject", FieldType::Blob},
        {"ValorBoolean", FieldType::Boolean},
    };
    def.primaryKey = {"filial", "CodParametro"};
    def.indexes = {{"NomeParametro", {"filial", "NomeParametro"}}};
    return def;
}

void registerParametersTable()
{
    store::SchemaRegistry::global().add(parametrosEmpresaTable());
}

void LoadParameters(const QString& database, const QString& branch)
{
    // Once the copy is loaded, nothing is read again until ResetParameters, even for another
    // database or branch.
    if (cache)
        return;
    try {
        store::Query q = openParameterQuery(database, branch);
        // The copy is created before any row is read, so a failure part-way keeps the rows read so
        // far, and findParameter then searches them without a message.
        cache.emplace();
        for (q.first(); !q.eof(); q.next())
            cache->append(rowFrom(q));
    } catch (const std::exception& e) {
        desktop::dialogs().showMessage(QStringLiteral("Erro na abertura da sessão de parametros : ") + errorText(e));
    }
}

bool ParamBoolean(const QString& database, const QString& branch, const QString& name)
{
    const ParamRow* r = findParameter(database, branch, name);
    return r ? r->valorBoolean : false;
}

QString ParamText(const QString& database, const QString& branch, const QString& name)
{
    const ParamRow* r = findParameter(database, branch, name);
    return r ? r->valorStr : QString();
}

void ResetParameters()
{
    cache.reset();
}

// A file that cannot be opened gives empty text before iniText is asked.
QString ReadIniText(const QString& fileName, const QString& section, const QString& key)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return iniText(f.readAll(), section, key);
}

}  // namespace common
