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
#include "desktop/Dialogs.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "shell/LoginContext.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/Table.h"
#include "store/Transaction.h"

namespace common {

bool ExecutaEEspera(const QString& programa, const QString& parametros, int /*showMode*/)
{
    const QFileInfo program(programa);
    const desktop::Outside::Finished f =
        desktop::outside().runAndWait(programa, QProcess::splitCommand(parametros), program.absolutePath());
    return f.started;
}

QString sintegraPath(const QString& uf)
{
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
    if (path.isEmpty())
        return;
    const QString key = QStringLiteral("sintegra/") + uf;
    QString host = desktop::Settings::value(key).toString().trimmed();
    if (host.isEmpty()) {
        desktop::dialogs().showMessage(QStringLiteral("Configuração ausente: ") + key);
        return;
    }
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const QString address = host + path;
    const QString browser = desktop::Settings::value(QStringLiteral("outside/browser")).toString().trimmed();
    if (browser.isEmpty()) {
        desktop::outside().openUrl(QUrl(address), false);
        return;
    }
    QString error;
    desktop::outside().start(browser, {address}, QFileInfo(browser).absolutePath(), &error);
}

bool ConsultaBureau(int codCliente, int filial)
{
    if (!PermissaoOperador(QStringLiteral("AcessoConsEquifaxAuto"), true))
        return false;
    const QString name = desktop::Settings::value(QStringLiteral("outside/bureauProgram")).toString().trimmed();
    const QString program = name.isEmpty() ? QString() : QDir(desktop::Paths::suiteDir()).filePath(name);
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        desktop::dialogs().messageDlg(QStringLiteral("Aplicativo não localizado..."), desktop::MsgKind::Error,
                                      desktop::Buttons::Ok);
        return false;
    }
    QString error;
    return desktop::outside().start(program,
                                    {QStringLiteral("0"), QString::number(filial), QString::number(codCliente)},
                                    desktop::Paths::programDir(), &error);
}

bool ConsultaBureau(int codCliente)
{
    return ConsultaBureau(codCliente, shell::loginContext().Filial);
}

namespace {

int width(const store::Table& t, const QString& field)
{
    for (const store::FieldDef& f : t.definition().fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.width;
    return 0;
}

QString cut(const store::Table& t, const QString& field, const QString& value)
{
    const int w = width(t, field);
    return w > 0 ? value.left(w) : value;
}

}  // namespace

CountryCounts updateCountries(const std::shared_ptr<store::Database>& company, ReferenceDatabase& reference)
{
    CountryCounts counts;
    store::Table paises(company, QStringLiteral("PAISES.DB"));
    paises.open();
    reference.connect();
    {
        // One transaction for speed; what was written stays even when a read fails.
        store::Transaction tx(company);
        try {
            reference.forEachRow(QStringLiteral("zlv_paises"), {QStringLiteral("Cod_pais"), QStringLiteral("Nome_pais")},
                                 [&](const QStringList& row) {
                                     const QString code = cut(paises, QStringLiteral("CODIGO"), row[0]);
                                     const QString name = cut(paises, QStringLiteral("NOME"), row[1]);
                                     if (paises.findKey({code})) {
                                         if (!EditaRegistro(paises))
                                             return;
                                         paises.setValue(QStringLiteral("NOME"), name);
                                         paises.post();
                                         ++counts.updated;
                                     } else {
                                         paises.insert();
                                         paises.setValue(QStringLiteral("CODIGO"), code);
                                         paises.setValue(QStringLiteral("NOME"), name);
                                         paises.post();
                                         ++counts.added;
                                     }
                                 });
        } catch (...) {
            if (common::entering(paises))
                paises.cancel();
            tx.commit();
            throw;
        }
        tx.commit();
    }
    {
        store::Transaction tx(company);
        for (paises.first(); !paises.eof(); paises.next()) {
            const QString name = paises.value(QStringLiteral("NOME")).toString();
            if (name == name.toUpper() || !EditaRegistro(paises))
                continue;
            paises.setValue(QStringLiteral("NOME"), cut(paises, QStringLiteral("NOME"), name.toUpper()));
            paises.post();
        }
        tx.commit();
    }
    return counts;
}

bool AtualizaPaises()
{
    try {
        ReferenceDatabase reference(ReferenceAddress::fromSettings());
        const CountryCounts counts = updateCountries(store::Aliases::database(QStringLiteral("ZELVAR")), reference);
        reference.disconnect();
        desktop::dialogs().messageDlg(QStringLiteral("Ok, procedimento concluído! Paises Adicionados: ") +
                                          QString::number(counts.added) + QStringLiteral(" Paises Atualizados: ") +
                                          QString::number(counts.updated),
                                      desktop::MsgKind::Information, desktop::Buttons::Ok);
        return true;
    } catch (const ReferenceError& e) {
        desktop::dialogs().messageDlg(e.text(), desktop::MsgKind::Error, desktop::Buttons::Ok);
    } catch (const std::exception& e) {
        desktop::dialogs().messageDlg(failureText(e), desktop::MsgKind::Error, desktop::Buttons::Ok);
    }
    return false;
}

}  // namespace common
