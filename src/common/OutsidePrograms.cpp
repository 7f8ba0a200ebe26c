/*
 * Launches outside programs and pages, and refreshes the company's country table from the
 * reference database. Launches read program names and hosts from desktop settings and go through
 * desktop::outside(). The country update makes two passes over PAISES.DB inside a WriteBatch:
 * first it inserts or renames each country of the reference list, then it puts every other name in
 * upper case, counting rows as written only when their batch commits. AtualizaPaises wraps that
 * update with the connection and the operator's messages.
 */
#include "common/OutsidePrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QUrl>

#include "common/Permissions.h"
#include "common/RecordLock.h"
#include "common/ReferenceDatabase.h"
#include "common/StoreError.h"
#include "common/WriteBatch.h"
#include "desktop/Dialogs.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"

namespace common {

bool ExecutaEEspera(const QString& programa, const QString& parametros, int /*showMode*/)
{
    const QFileInfo program(programa);
    // Arguments are split as a command line, so parameters a "b c" become a and b c; the program
    // runs in its own folder, and showMode is not used.
    const desktop::Outside::Finished f =
        desktop::outside().runAndWait(programa, QProcess::splitCommand(parametros), program.absolutePath());
    // Only whether the program started is reported; its exit status is not looked at.
    return f.started;
}

QString sintegraPath(const QString& uf)
{
    // Paths on each state's host, keyed by upper-case abbreviation; a state missing here, or given
    // in lower case, finds nothing.
    static const QHash<QString, QString> paths{
        {QStringLiteral("RS"), QStringLiteral("/asp/SEF_root/inf/sintegra_entrada.asp")},
        {QStringLiteral("SC"), QStringLiteral("/sintegra")},
        {QStringLiteral("PR"), QStringLiteral("/sintegra/")},
        {QStringLiteral("SP"), QStringLiteral("/sintegrapfe/consultaSintegraServlet")},
        {QStringLiteral("MS"), QStringLiteral("/Cadastro/sintegra/cadastromsCCI.asp")},
        {QStringLiteral("RJ"), QStringLiteral("/projetoCPS")},
        {QStringLiteral("MG"), QStringLiteral("/")},
        {QStringLiteral("GO"), QStringLiteral("/sintegra/sintegra.asp")},
        {QStringLiteral("ES"), QStringLiteral("/")},
        {QStringLiteral("DF"), QStringLiteral("/area.cfm?id_area=110")},
        {QStringLiteral("MT"), QStringLiteral("/sid/consulta/infocadastral/consultar/publica")},
        {QStringLiteral("BA"), QStringLiteral("/Sintegra/sintegra.asp?estado=BA")},
        {QStringLiteral("PA"), QStringLiteral("/Sintegra/")},
        {QStringLiteral("RR"), QStringLiteral("/servicos/sintegra/sintegra.asp")},
        {QStringLiteral("TO"), QStringLiteral("/")},
        {QStringLiteral("RO"), QStringLiteral("/sint_consul.asp")},
        {QStringLiteral("AM"), QStringLiteral("/sintegra/sintegra0.asp")},
        {QStringLiteral("AC"), QStringLiteral("/portalsefaz/servlet/hpfsinco")},
        {QStringLiteral("SE"), QStringLiteral("/sintegra")},
        {QStringLiteral("AL"), QStringLiteral("/asp/sintegra/sintegra.asp?estado=AL")},
        {QStringLiteral("PE"), QStringLiteral("/")},
        {QStringLiteral("PB"), QStringLiteral("/sintegra/sintegra.asp?estado=pb")},
        {QStringLiteral("RN"), QStringLiteral("/sintegra/default.asp")},
        {QStringLiteral("CE"), QStringLiteral("/Sintegra/Sintegra.Asp?estado=CE")},
        {QStringLiteral("PI"), QStringLiteral("/")},
        {QStringLiteral("MA"), QStringLiteral("/sintegra/sintegra.asp")},
        {QStringLiteral("AP"), QStringLiteral("/")},
    };
    return paths.value(uf);
}

void PaginaSintegra(const QString& uf)
{
    const QString path = sintegraPath(uf);
    // A state without a path opens nothing and shows nothing.
    if (path.isEmpty())
        return;
    const QString key = QStringLiteral("sintegra/") + uf;
    QString host = desktop::Settings::value(key).toString().trimmed();
    if (host.isEmpty()) {
        desktop::dialogs().showMessage(QStringLiteral("Configuração ausente: ") + key);
        return;
    }
    // Trailing slashes are dropped so that host/ and /sintegra join as host/sintegra.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QString address = host + path;
    const QString browser = desktop::Settings::value(QStringLiteral("outside/browser")).toString().trimmed();
    // Without a configured browser the address goes to the desktop's URL handler; otherwise the
    // browser is started with the address as its only argument, in the browser's own folder.
    if (browser.isEmpty()) {
        desktop::outside().openUrl(QUrl(address), false);
        return;
    }
    desktop::outside().start(browser, {address}, QFileInfo(browser).absolutePath());
}

bool ConsultaBureau(int codCliente, int filial)
{
    // A missing permission ends the call with false before any setting is read.
    if (!PermissaoOperador(QStringLiteral("AcessoConsEquifaxAuto"), true))
        return false;
    const QString name = desktop::Settings::value(QStringLiteral("outside/bureauProgram")).toString().trimmed();
    if (name.isEmpty()) {
        desktop::dialogs().messageDlg(QStringLiteral("Aplicativo não localizado..."), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
        return false;
    }
    // A program that is not there, or may not be run, is told by the door with its path.
    return desktop::outside().start(QDir(desktop::Paths::suiteDir()).filePath(name),
                                    {QStringLiteral("0"), QString::number(filial), QString::number(codCliente)},
                                    desktop::Paths::programDir());
}

bool ConsultaBureau(int codCliente)
{
    // Uses the branch of the logged-in session.
    return ConsultaBureau(codCliente, shell::loginContext().Filial);
}

namespace {

int width(const store::Table& t, const QString& field)
{
    // Field names match without regard to case; an unknown field gives width 0.
    for (const store::FieldDef& f : t.definition().fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.width;
    return 0;
}

QString cut(const store::Table& t, const QString& field, const QString& value)
{
    const int w = width(t, field);
    // Width 0 keeps the text whole; with width 3, BRAZIL becomes BRA.
    return w > 0 ? value.left(w) : value;
}

}  // namespace

CountryCounts updateCountries(const std::shared_ptr<store::Database>& company, ReferenceDatabase& reference)
{
    CountryCounts counts;
    // Each country is counted once its batch is committed.
    CountryCounts pending;
    WriteBatch batch(company);
    batch.onEnd([&](bool kept) {
        if (kept) {
            counts.added += pending.added;
            counts.updated += pending.updated;
            counts.gravados += pending.gravados;
        } else {
            counts.naoGravados += pending.gravados;
        }
        pending = {};
    });

    store::Table paises(company, QStringLiteral("PAISES.DB"));
    // Posts the row in edit or insert as one more of the batch.
    bool writing = false;
    // kind names the counter to raise besides gravados; nullptr raises gravados alone.
    auto write = [&](int CountryCounts::*kind) {
        batch.begin();
        writing = true;
        paises.post();
        writing = false;
        ++pending.gravados;
        if (kind)
            ++(pending.*kind);
        batch.written();
    };
    try {
        paises.open();
        reference.connect();
        // A country of the list gets its name already in upper case, as the last step would
        // leave it: one write instead of two.
        reference.forEachRow(QStringLiteral("zlv_paises"), {QStringLiteral("Cod_pais"), QStringLiteral("Nome_pais")},
                             [&](const QStringList& row) {
                                 const QString code = cut(paises, QStringLiteral("CODIGO"), row[0]);
                                 const QString name = cut(paises, QStringLiteral("NOME"), row[1].toUpper());
                                 // Countries are matched by code, cut to the column width like the
                                 // name.
                                 if (paises.findKey({code})) {
                                     // A row that cannot be put in edit is skipped, neither
                                     // changed nor counted.
                                     if (!batch.edit(paises))
                                         return;
                                     paises.setValue(QStringLiteral("NOME"), name);
                                     write(&CountryCounts::updated);
                                 } else {
                                     paises.insert();
                                     paises.setValue(QStringLiteral("CODIGO"), code);
                                     paises.setValue(QStringLiteral("NOME"), name);
                                     write(&CountryCounts::added);
                                 }
                             });
        // Every other name in upper case.
        for (paises.first(); !paises.eof(); paises.next()) {
            const QString name = paises.value(QStringLiteral("NOME")).toString();
            if (name == name.toUpper() || !batch.edit(paises))
                continue;
            paises.setValue(QStringLiteral("NOME"), cut(paises, QStringLiteral("NOME"), name.toUpper()));
            write(nullptr);
        }
    } catch (const std::exception& e) {
        // A row the failure left in edit or insert is cancelled before the batch ends.
        if (paises.isOpen() && entering(paises))
            paises.cancel();
        const auto* referenceError = dynamic_cast<const ReferenceError*>(&e);
        counts.failure = referenceError ? referenceError->text() : failureText(e);
        // Only a reference error can mark the run as cancelled by the operator.
        counts.cancelled = referenceError && referenceError->cancelled();
        if (writing)
            ++counts.naoGravados;
    }
    // What was written stays: the batch in hand is committed, and told when it is not.
    try {
        // Runs after success and failure alike; its own failure is reported only when no earlier
        // one was.
        batch.end();
    } catch (const std::exception& e) {
        if (counts.failure.isEmpty())
            counts.failure = failureText(e);
    }
    return counts;
}

bool AtualizaPaises()
{
    CountryCounts counts;
    try {
        // Connection settings come from the application settings; the company tables are read
        // through the ZELVAR alias.
        ReferenceDatabase reference(ReferenceAddress::fromSettings());
        counts = updateCountries(store::Aliases::database(QStringLiteral("ZELVAR")), reference);
        reference.disconnect();
    } catch (const ReferenceError& e) {
        counts.failure = e.text();
        counts.cancelled = e.cancelled();
    } catch (const std::exception& e) {
        counts.failure = failureText(e);
    }
    // Given up by the operator before anything was written: nothing to tell.
    if (counts.cancelled && counts.gravados + counts.naoGravados == 0)
        return false;
    // For example 40 kept and 2 lost gives "40 países gravados; 2 não gravados: " followed by the
    // failure text.
    if (!counts.failure.isEmpty()) {
        // What was kept and what was not, when anything was written before the failure.
        const QString text = counts.gravados + counts.naoGravados == 0
                                 ? counts.failure
                                 : QStringLiteral("%1 países gravados; %2 não gravados: %3")
                                       .arg(counts.gravados)
                                       .arg(counts.naoGravados)
                                       .arg(counts.failure);
        desktop::dialogs().messageDlg(text, desktop::MsgKind::Error, desktop::Buttons::Ok);
        return false;
    }
    // Only countries of the reference list are counted as added or updated; names merely put in
    // upper case by the second pass raise gravados but appear in neither number shown.
    desktop::dialogs().messageDlg(QStringLiteral("Ok, procedimento concluído! Paises Adicionados: ") +
                                      QString::number(counts.added) + QStringLiteral(" Paises Atualizados: ") +
                                      QString::number(counts.updated),
                                  desktop::MsgKind::Information, desktop::Buttons::Ok);
    return true;
}

}  // namespace common
