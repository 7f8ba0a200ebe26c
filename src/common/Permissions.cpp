/*
 * Answers permission checks from two in-memory copies read from the login database. The first
 * holds the permissions an operator has through the active groups of one branch; the second is the
 * catalogue that maps each permission name to its description. Each copy remembers what it was
 * read for. It is read again when a check names another login database or, for the operator copy,
 * another branch or operator, and ResetPermissions drops both. TemPermissao combines the held
 * names with the supervisor level and tells the operator when he is refused; PermissaoOperador
 * supplies the login context's values and skips the database outside suite-launched mode with
 * permission control.
 */
#include "common/Permissions.h"

#include <QHash>
#include <QList>
#include <optional>

#include "desktop/Dialogs.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Query.h"

namespace common {

namespace {

using store::FieldType;

// Marks a block name; isBlockName compares it case-sensitively.
const char* const kBlockPrefix = "Bloqueia(o)";

// Builds a definition from a file name, fields and primary key; indexes keep the TableDef default.
store::TableDef table(const char* file, QList<store::FieldDef> fields, QStringList key)
{
    store::TableDef def;
    def.fileName = QString::fromLatin1(file);
    def.fields = std::move(fields);
    def.primaryKey = std::move(key);
    return def;
}

// A permission the operator holds through an active group of the branch.
struct HeldPermission {
    int codGrupoUsuario = 0;
    int permissao = 0;
    QString descPermissao;
    QString nomePermissao;
};

// What the in-memory copies were read for: the login database and, for the operator's
// permissions, the branch and the operator.
struct OperatorCache {
    QString baseLogin;
    int filial = 0;
    QString usuario;
    QList<HeldPermission> rows;
};
struct CatalogueCache {
    QString baseLogin;
    QHash<QString, QString> descricoes;  // NomePermissao -> DescPermissao, first row of a name
};

// Each holds at most one entry; a read for other values replaces it.
std::optional<OperatorCache> operatorCache;
std::optional<CatalogueCache> catalogueCache;

// Trims before parsing, so " 2" is branch 2; text that is not a whole number throws, which
// TemPermissao shows before answering false.
int branchNumber(const QString& filial)
{
    bool ok = false;
    const int n = filial.trimmed().toInt(&ok);
    if (!ok)
        throw store::Error(store::Error::Kind::General, QStringLiteral("Filial inválida: '%1'").arg(filial));
    return n;
}

const OperatorCache& operatorPermissions(const QString& baseLogin, int filial, const QString& usuario)
{
    if (operatorCache && operatorCache->baseLogin == baseLogin && operatorCache->filial == filial &&
        operatorCache->usuario == usuario)
        return *operatorCache;
    // Dropped before the query, so a read that throws leaves no copy, and the next check reads
    // again instead of answering for the previous operator.
    operatorCache.reset();
    // Joins the operator's group memberships in the branch with those groups' permissions, keeping
    // only groups whose Ativo is 'S'. An operator whose two groups share a permission gets two
    // rows, which holds() tolerates.
    store::Query q(store::Database::open(baseLogin),
                   QStringLiteral(
                       "SELECT Gruposporusuario.CodFilGrupo, Permissoesporgrupo.CodGrupoUsuario, "
                       "Gruposusuarios.DescGrupo, Gruposporusuario.CodUsuario, Permissoesporgrupo.Permissao, "
                       "Permissoesporgrupo.NomePermissao, Permissoesporgrupo.DescPermissao "
                       "FROM GruposPorUsuario Gruposporusuario, PermissoesPorGrupo Permissoesporgrupo, "
                       "GruposUsuarios Gruposusuarios "
                       "WHERE (Permissoesporgrupo.CodGrupoUsuario = Gruposporusuario.CodGrupo) "
                       "AND (Gruposusuarios.CodigoGrupo = Gruposporusuario.CodGrupo) "
                       "AND (Gruposusuarios.Ativo = 'S') "
                       "AND (Gruposporusuario.CodFilGrupo = :filial) "
                       "AND (Gruposporusuario.CodUsuario = :usuario)"));
    q.bind(QStringLiteral(":filial"), filial);
    q.bind(QStringLiteral(":usuario"), usuario);
    q.exec();
    OperatorCache cache{baseLogin, filial, usuario, {}};
    for (; !q.eof(); q.next())
        cache.rows.append(HeldPermission{q.value("CodGrupoUsuario").toInt(), q.value("Permissao").toInt(),
                                         q.value("DescPermissao").toString(), q.value("NomePermissao").toString()});
    operatorCache = std::move(cache);
    return *operatorCache;
}

// The catalogue depends only on the login database, so a change of branch or operator keeps it.
const CatalogueCache& permissionCatalogue(const QString& baseLogin)
{
    if (catalogueCache && catalogueCache->baseLogin == baseLogin)
        return *catalogueCache;
    catalogueCache.reset();
    store::Query q(store::Database::open(baseLogin),
                   QStringLiteral("Select NomePermissao, DescPermissao from permissoes"));
    q.exec();
    CatalogueCache cache{baseLogin, {}};
    for (; !q.eof(); q.next()) {
        const QString nome = q.value("NomePermissao").toString();
        // When a name appears in several rows, the first description read is kept; a name missing
        // from permissoes later gives an empty description.
        if (!cache.descricoes.contains(nome))
            cache.descricoes.insert(nome, q.value("DescPermissao").toString());
    }
    catalogueCache = std::move(cache);
    return *catalogueCache;
}

// Linear search by exact, case-sensitive name.
bool holds(const OperatorCache& cache, const QString& nomePermissao)
{
    for (const HeldPermission& p : cache.rows)
        if (p.nomePermissao == nomePermissao)
            return true;
    return false;
}

// The block wording tells the operator that he is blocked; the other wording asks the
// administrator to grant the permission to his group. The description is empty when the catalogue
// lacks the name.
void tellOperator(const QString& usuario, const QString& nomePermissao, const QString& descricao, bool block)
{
    const QString text =
        block ? QStringLiteral("O usuário ") + usuario +
                    QStringLiteral(" possui BLOQUEIO de acesso para esta função! \n\nNome Bloqueio : ") + descricao +
                    QStringLiteral("\nNome Interno   : ") + nomePermissao +
                    QStringLiteral("\n\nEntre em contato com o administrador de sistema!")
              : QStringLiteral("O usuário ") + usuario +
                    QStringLiteral(" não possui permissão de acesso para esta função! \n\nNome Permissão : ") +
                    descricao + QStringLiteral("\nNome Interno   : ") + nomePermissao +
                    QStringLiteral("\n\nEntre em contato com o administrador de sistema para que atribua esta "
                                   "permissão ao seu grupo de usuários!");
    desktop::dialogs().messageDlg(text, desktop::MsgKind::Warning, desktop::Buttons::Ok);
}

// Prefers the store's message text; any other exception gives its what() in the local 8-bit
// encoding.
QString errorText(const std::exception& e)
{
    if (auto* se = dynamic_cast<const store::Error*>(&e))
        return se->text();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

store::TableDef gruposPorUsuarioTable()
{
    return table("GruposPorUsuario.DB",
                 {{"CodFilGrupo", FieldType::Int32, 0, true},
                  {"CodGrupo", FieldType::Int32, 0, true},
                  {"CodUsuario", FieldType::Text, 6, true}},
                 {"CodFilGrupo", "CodGrupo", "CodUsuario"});
}

store::TableDef permissoesPorGrupoTable()
{
    return table("PermissoesPorGrupo.DB",
                 {{"CodGrupoUsuario", FieldType::Int32, 0, true},
                  {"Permissao", FieldType::Int32, 0, true},
                  {"NomePermissao", FieldType::Text, 50},
                  {"DescPermissao", FieldType::Text, 100}},
                 {"CodGrupoUsuario", "Permissao"});
}

store::TableDef gruposUsuariosTable()
{
    return table("GruposUsuarios.db",
                 {{"CodigoGrupo", FieldType::Int32, 0, true},
                  {"DescGrupo", FieldType::Text, 40},
                  {"Ativo", FieldType::Text, 1}},
                 {"CodigoGrupo"});
}

store::TableDef permissoesTable()
{
    return table("permissoes",
                 {{"NomePermissao", FieldType::Text, 50, true}, {"DescPermissao", FieldType::Text, 100}},
                 {"NomePermissao"});
}

// Adds the four login-database definitions to the global registry.
void registerPermissionTables()
{
    auto& reg = store::SchemaRegistry::global();
    for (const store::TableDef& def :
         {gruposPorUsuarioTable(), permissoesPorGrupoTable(), gruposUsuariosTable(), permissoesTable()})
        reg.add(def);
}

bool isBlockName(const QString& nomePermissao)
{
    return nomePermissao.startsWith(QLatin1String(kBlockPrefix));
}

bool TemPermissao(const QString& baseLogin, const QString& filial, const QString& usuario,
                  const QString& nomePermissao, const QString& nivel, bool mensagem)
{
    bool grant = false;
    QString descricao;
    try {
        // The branch is parsed first, so a bad branch text throws before any query runs.
        const OperatorCache& held = operatorPermissions(baseLogin, branchNumber(filial), usuario);
        // A supervisor holds whatever his groups do not give him.
        grant = holds(held, nomePermissao) || nivel == QLatin1String("SUP");
        // The description is read even when no message will be shown, so a failure to read the
        // catalogue also answers false.
        descricao = permissionCatalogue(baseLogin).descricoes.value(nomePermissao);
    } catch (const std::exception& e) {
        desktop::dialogs().showMessage(QStringLiteral("Erro na leitura de permissão : ") + nomePermissao +
                                       QStringLiteral(" ERRO : ") + errorText(e));
        return false;
    }
    if (mensagem) {
        const bool block = isBlockName(nomePermissao);
        // An ordinary name refuses when grant is false, and a block name blocks when grant is
        // true, so a message is due exactly when the two are equal. Ordinary and not held is
        // (false, false); block and held is (true, true).
        if (block == grant)
            tellOperator(usuario, nomePermissao, descricao, block);
    }
    return grant;
}

void ResetPermissions()
{
    operatorCache.reset();
    catalogueCache.reset();
}

bool PermissaoOperador(const QString& nomePermissao, bool mensagem)
{
    const shell::LoginContext& ctx = shell::loginContext();
    if (!ctx.OsExec || !ctx.ControlaPermissoes)
        return !isBlockName(nomePermissao);
    // The branch number becomes text here, and TemPermissao parses it back.
    return TemPermissao(ctx.BaseLogin, QString::number(ctx.Filial), ctx.Usuario, nomePermissao, ctx.Nivel, mensagem);
}

}  // namespace common
