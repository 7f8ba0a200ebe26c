/*
 * Implements the list menu's helpers apart from the window. It builds the default grid columns and
 * keeps the operator's selection as picked codes or as "all except" codes. It reads e-mails from a
 * store::GridModel walk, where the callback returns false to stop the walk. It also edits a
 * client's side through the lock-aware record routines, builds the electronic-invoice program's
 * command line, parses its clipboard answer, and forms outside-page addresses from installation
 * settings.
 */
#include "clifor/ListActions.h"

#include <QFileInfo>

#include "common/Parameters.h"
#include "common/RecordLock.h"
#include "common/TextRoutines.h"
#include "desktop/Paths.h"
#include "store/GridModel.h"
#include "store/Table.h"

namespace clifor {

namespace {
const QString kCodeField = QStringLiteral("Cod_Clifor");
const QString kEmailField = QStringLiteral("E_Mail");
const int kAnswerWidth = 60;

// Settings are trimmed, so a value of only spaces counts as missing.
QString setting(const char* key)
{
    return desktop::Settings::value(QString::fromLatin1(key)).toString().trimmed();
}

OutsidePage pageUnder(const char* key, const QString& path)
{
    OutsidePage page;
    QString base = setting(key);
    if (base.isEmpty()) {
        page.missingSetting = QString::fromLatin1(key);
        return page;
    }
    // Trailing slashes are chopped so that base and path, which starts with "/", join with exactly
    // one slash: a base ending in "x//" gives "x/NFE/NFE-CCC.aspx".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    page.url = QUrl(base + path, QUrl::TolerantMode);
    return page;
}
}  // namespace

QList<store::GridModel::Column> registerListColumns()
{
    static const char* const kColumns[][2] = {
        {"Filial", "Filial"}, {"Cod_Clifor", "Codigo"}, {"Sistema", "Sistema"}, {"NOME", "Nome"},
        {"FANTASIA", "Fantasia"}, {"CIDADE", "Cidade"}, {"CID_COB", "Cidade Cob"}, {"CID_ENT", "Cidade Ent"},
        {"ESTADO", "Uf"}, {"EST_COB", "Uf Cob"}, {"EST_ENT", "Uf Ent"}, {"COD_CEPEND", "Cep"},
        {"COD_CEPCOB", "Cep Cob"}, {"COD_CEPENT", "Cep Ent"}, {"ENDERECO", "Endereço"}, {"END_COB", "End Cob"},
        {"END_ENT", "End Ent"}, {"COMPLEMENTO", "Complemento"}, {"COMPLCOB", "Comp Cob"}, {"BAIRRO", "Bairro"},
        {"BAICOB", "Bairro Cob"}, {"BAIENT", "Bairro Ent"}, {"NUMERO", "Numero"}, {"NUM_COB", "Num Cob"},
        {"NUM_ENT", "Num Ent"}, {"FAX", "Fax"}, {"TELEFONE1", "Fone 1"}, {"TELEFONE2", "Fone 2"},
        {"CGC", "Cnpj"}, {"INSC_EST", "Insc. Estadual"}, {"DATA_ULTC", "Dt Ult Compra"},
        {"VALOR_ULTC", "Vlr Ult Compra"}, {"DTMAIORCOM", "Dt Maior Compra"}, {"MAIOR_COM", "Maior Compra"},
        {"NOM_CONTAT", "Contato"}, {"LIMITCRED", "Limite Cred"}, {"MAXDIASATR", "Max Dias Atraso"},
        {"DT_VALCONC", "Validade Cred"}, {"DATA_CAD", "Data Cad"}, {"DDDFone1", "Ddd 1"}, {"DDDFone2", "Ddd 2"},
        {"DDDFax", "Ddd Fax"}, {"E_Mail", "Email"}, {"IpiSuspenso", "Ipi Suspenso"},
        {"Transf_ICMS", "Transf Icms"}, {"Cod_Pais", "Cod Pais"}, {"Simples", "Simples"},
        {"Revenda", "Revenda"}, {"Cod_Sacado", "Cod Sacado"}, {"Ult_Aditivo", "Ult Aditivo"},
        {"VlrMinPed", "Vlr Min Ped"}, {"CodMunicipio", "Cod Municipio"}, {"NomeConc", "Nome Conc"},
        {"Cod_Vend1", "Cod. Vend"},
    };
    QList<store::GridModel::Column> cols;
    // Each entry is a field name and its caption. Both are read as UTF-8 because captions such as
    // "Endereço" are not ASCII.
    for (const auto& c : kColumns)
        cols.append({QString::fromUtf8(c[0]), QString::fromUtf8(c[1])});
    // Only NomeConc is a computed column. It gets a lookup that names Conceito.DB, Cod_Conc and
    // DESC_CONC instead of being read from CLIFOR.
    for (store::GridModel::Column& c : cols) {
        // The name of the client's credit concept.
        if (c.field == QLatin1String("NomeConc"))
            c.lookup = store::GridModel::Lookup{QStringLiteral("Conceito.DB"), QStringLiteral("Cod_Conc"),
                                                QStringLiteral("DESC_CONC"), QStringLiteral("Cod_Conc")};
    }
    return cols;
}

// ---- selection ----

void ListSelection::clear()
{
    all_ = false;
    picked_.clear();
    pickedSet_.clear();
    except_.clear();
}

void ListSelection::selectAll()
{
    clear();
    all_ = true;
}

void ListSelection::set(int code, bool selected)
{
    // In "all" mode, deselecting adds the code to the exceptions and reselecting removes it, so
    // picked_ stays empty.
    if (all_) {
        if (selected)
            except_.remove(code);
        else
            except_.insert(code, true);
        return;
    }
    // A code that is already in the wanted state changes nothing. This keeps picked_ free of
    // duplicates and keeps its order as first picked.
    if (selected == pickedSet_.contains(code))
        return;
    if (selected) {
        pickedSet_.insert(code, true);
        picked_.append(code);
    } else {
        pickedSet_.remove(code);
        picked_.removeOne(code);
    }
}

bool ListSelection::contains(int code) const
{
    // In "all" mode a code that is not in any list row still counts as contained. Only a walk over
    // the list tells which rows are really selected.
    return all_ ? !except_.contains(code) : pickedSet_.contains(code);
}

bool anySelected(const ListSelection& selection, const store::GridModel& list)
{
    if (!selection.isAll())
        return !selection.picked().isEmpty();
    // The walk stops at the first row whose code is not excepted. An empty list, or one whose
    // every code is excepted, never sets found and yields false.
    bool found = false;
    list.walk([&](const store::GridModel::WalkRow& row) {
        found = selection.contains(row.value(kCodeField).toInt());
        return !found;
    });
    return found;
}

QStringList selectedEmails(const ListSelection& selection, const store::GridModel& list)
{
    QStringList out;
    if (selection.isAll()) {
        list.walk([&](const store::GridModel::WalkRow& row) {
            if (selection.contains(row.value(kCodeField).toInt()))
                out << row.value(kEmailField).toString();
            return true;
        });
        return out;
    }
    // Picked rows: read in one walk, handed out in the order they were picked. The picks
    // are few (the operator's clicks); the walk stops once it has met them all.
    QHash<int, QString> byCode;
    const int wanted = int(selection.picked().size());
    if (wanted > 0) {
        list.walk([&](const store::GridModel::WalkRow& row) {
            const int code = row.value(kCodeField).toInt();
            if (selection.contains(code))
                byCode.insert(code, row.value(kEmailField).toString());
            // Returning false ends the walk once every picked code has been met. Picked codes that
            // are absent from the list just keep the walk going to the end.
            return byCode.size() < wanted;
        });
    }
    // The output follows picked_, not the list order. Picked codes that the walk never found are
    // left out.
    for (int code : selection.picked()) {
        const auto hit = byCode.constFind(code);
        if (hit != byCode.cend())
            out << hit.value();
    }
    return out;
}

QString emailsForClipboard(const QStringList& emails, bool lineBreaks)
{
    // Every kept address gets ";" and the separator, including the last one. For example, {"a@b",
    // " ", "c@d"} without line breaks gives "a@b;c@d;".
    const QString separator = lineBreaks ? QStringLiteral("\r\n") : QString();
    QString text;
    for (const QString& e : emails) {
        if (e.trimmed().isEmpty() || !e.contains(QLatin1Char('@')))
            continue;
        text += e + QLatin1Char(';') + separator;
    }
    return text;
}

// ---- the client's side ----

bool isSistema(const QString& text)
{
    return text == QLatin1String("0") || text == QLatin1String("1");
}

bool changeSistema(store::Table& clifor, int filial, int code, const QString& sistema)
{
    // The side is checked before the cursor moves, so a bad value leaves the cursor where it was.
    if (!isSistema(sistema))
        return false;
    if (!clifor.locate({QStringLiteral("Filial"), kCodeField}, {filial, code}))
        return false;
    if (!common::EditaRegistro(clifor))
        return false;
    clifor.setValue(QStringLiteral("Sistema"), sistema);
    // A failed post cancels the edit so the cursor leaves edit mode. Locate and edit failures
    // return before any edit has been started.
    if (!common::GravaRegistro(clifor)) {
        clifor.cancel();
        return false;
    }
    return true;
}

// ---- the electronic-invoice program ----

std::optional<NfeCall> nfeRegisterCall(const QString& suiteDir, int filial, const QString& cpfCnpj)
{
    const QString ini = desktop::Paths::join(suiteDir, QStringLiteral("CfgNfe.ini"));
    if (!QFileInfo::exists(ini))
        return std::nullopt;
    const QString caminho = common::ReadIniText(ini, QStringLiteral("AcessoNfe"), QStringLiteral("Caminho")).trimmed();
    const QString nome = common::ReadIniText(ini, QStringLiteral("AcessoNfe"), QStringLiteral("NomeApp")).trimmed();
    if (nome.isEmpty())
        return std::nullopt;
    NfeCall call;
    // With no "Caminho", the program is the bare "NomeApp" name. Otherwise the two are joined as
    // folder and file.
    call.program = caminho.isEmpty() ? nome : desktop::Paths::join(caminho, nome);
    call.arguments = {QStringLiteral("NFe_Cadastro"), QStringLiteral("Zelvar"), QString::number(filial),
                      common::SoDigitosCnpj(cpfCnpj)};
    return call;
}

QList<AnswerFill> readRegisterAnswer(const QString& clipboard)
{
    static const QList<QPair<QString, QString>> markers{
        {QStringLiteral("Ie@"), QStringLiteral("INSC_EST")},
        {QStringLiteral("Uf@"), QStringLiteral("ESTADO")},
        {QStringLiteral("Nome@"), QStringLiteral("NOME")},
        {QStringLiteral("Endereço@"), QStringLiteral("ENDERECO")},
        {QStringLiteral("Numero@"), QStringLiteral("NUMERO")},
        {QStringLiteral("Cep@"), QStringLiteral("COD_CEPEND")},
        {QStringLiteral("Bairro@"), QStringLiteral("BAIRRO")},
        {QStringLiteral("CodMunic@"), QStringLiteral("CodMunicipio")},
        {QStringLiteral("Cidade@"), QStringLiteral("CIDADE")},
    };
    QList<AnswerFill> fills;
    QString text = clipboard;
    // CRLF and lone CR both become LF. One trailing LF is then dropped so the split yields no
    // empty last line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return fills;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int at = line.indexOf(QLatin1Char('@'));
        // The value starts after the line's first "@", not after the marker's own "@". So
        // "Nome@Uf@x" fills both NOME and ESTADO with "Uf@x", each cut to 60 characters.
        const QString value = at < 0 ? QString() : line.mid(at + 1, kAnswerWidth);
        for (const auto& [marker, column] : markers) {
            if (line.contains(marker))
                fills.append({column, value});
        }
        // This is added once per line, whether or not the line held a marker. For example,
        // "Cep@90000-000" gives COD_CEPEND "90000-000" and then Cod_Pais "1058".
        fills.append({QStringLiteral("Cod_Pais"), QStringLiteral("1058")});
    }
    return fills;
}

// ---- outside pages ----

QUrl situacaoLink()
{
    // An empty setting gives an empty QUrl, which the caller can test with isEmpty().
    const QString link = setting(kSituacaoLinkKey);
    return link.isEmpty() ? QUrl() : QUrl(link, QUrl::TolerantMode);
}

OutsidePage cccPage()
{
    return pageUnder(kCccBaseKey, QStringLiteral("/NFE/NFE-CCC.aspx"));
}

OutsidePage ibgePage()
{
    return pageUnder(kIbgeBaseKey, QStringLiteral("/home/geociencias/areaterritorial/area.shtm"));
}

QString browserProgram()
{
    return setting(kBrowserKey);
}

}  // namespace clifor
