// Every window's way to an outside program, page or document, with the program's real
// doors installed: a program that is not there and a file that may not be run (as the
// program itself, or as the opener of addresses and documents) are told to the operator
// with which program and why, whichever button or menu reached them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "clifor/RegisterWindowFixture.h"
#include "consult/BillsFixture.h"
#include "consult/InfoFixture.h"
#include "consult/ui/ConsDupliCliFor.h"
#include "consult/ui/ConsultaMovProduto.h"
#include "consult/ui/InfCadastrais.h"
#include "contacts/EquipmentFixture.h"
#include "contacts/ui/RamoAtividade.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/DesktopOutside.h"
#include "reports/TextReport.h"
#include "reports/ui/PrintGraphic.h"
#include "reports/ui/VisualizaRelatorio.h"
#include "shell/ui/PrimeiroUso.h"
#include "support/TestSupport.h"

namespace {

using desktop::Answer;
using desktop::MsgKind;

// An address of this machine where nothing is asked for: nothing ever opens it here.
const QString kSite = QStringLiteral("http://127.0.0.1:9");

// The doors the windows' program installs, for the test's lifetime, and the two programs
// that cannot start, in `folder`: one that is not there and a text file.
class RealDoors {
public:
    explicit RealDoors(const QString& folder)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        missing_ = QDir(folder).filePath("nao-existe");
        QFile text(QDir(folder).filePath("texto.txt"));
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("nada a executar\n");
        text.close();
        notExecutable_ = text.fileName();
        desktop::setOutside(&doors_);
    }
    ~RealDoors() { desktop::setOutside(nullptr); }

    struct Program {
        const char* what;
        QString path;
        QString why;  // as the operator reads it after the program's name
    };
    QList<Program> programs() const
    {
        return {{"missing", missing_, "não foi encontrado."},
                {"not executable", notExecutable_, "não é executável (sem permissão de execução)."}};
    }
    // What the operator reads for a program, and for an address its opener did not open.
    static QString started(const Program& p) { return "O programa \"" + p.path + "\" " + p.why; }
    static QString opened(const QString& address, const Program& p)
    {
        return "Não foi possível abrir \"" + address + "\": o programa \"" + p.path + "\" " + p.why;
    }

private:
    desktop::DesktopOutside doors_;
    QString missing_, notExecutable_;
};

// One way to the outside: what to set so that it reaches the program (the program's own
// path, or the opener's), what the operator does, and, for an address, which one.
struct Way {
    const char* name;
    std::function<void(const QString& program)> point;
    std::function<void()> act;
    QString address;  // empty: the program itself is started
    QString before;   // the window's own words before the doors' text
    MsgKind kind = MsgKind::Error;
};

void walk(const QList<Way>& ways, const RealDoors& doors, desktop::ScriptedDialogs& dialogs)
{
    for (const Way& way : ways) {
        for (const RealDoors::Program& p : doors.programs()) {
            SCOPED_TRACE(std::string(way.name) + ", " + p.what);
            way.point(p.path);
            const QString told = way.before + (way.address.isEmpty() ? RealDoors::started(p)
                                                                      : RealDoors::opened(way.address, p));
            dialogs.expectDlg(told, way.kind, Answer::Ok);
            way.act();
            EXPECT_TRUE(dialogs.allUsed());
        }
    }
}

// Points the addresses at the opener of the settings, the browser program out of the way.
std::function<void(const QString&)> opener()
{
    return [](const QString& program) {
        desktop::Settings::setValue("outside/browser", QString());
        desktop::Settings::setValue(desktop::kOpenerSetting, program);
    };
}

// ---- the client register ----

using RegisterWays = registerwindow::CadastroCliForTest;

TEST_F(RegisterWays, EachButtonAndMenuTellsWhichProgramDidNotStartAndWhy)
{
    RealDoors doors(desktop::Paths::suiteDir());
    desktop::Settings::setValue("sintegra/RS", kSite);
    desktop::Settings::setValue("clifor/cccBaseUrl", kSite);
    desktop::Settings::setValue("clifor/ibgeBaseUrl", kSite);
    desktop::Settings::setValue("clifor/consultaSituacaoUrl", kSite + "/situacao");
    clifor::TFoCadastroCliFor* w = open();
    select(w, 10);
    w->BtnConsultarClick();
    qobject_cast<QLineEdit*>(w->fieldControl("ESTADO"))->setText("RS");
    const QString exported = home.file("Clientes e Fornecedores.xlsx");
    auto browser = [](const QString& program) { desktop::Settings::setValue("outside/browser", program); };

    const QList<Way> ways{
        {"C (the electronic-invoice program)",
         [&](const QString& program) {
             QFile ini(desktop::Paths::suiteDir() + "/CfgNfe.ini");
             ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ini.write(("[AcessoNfe]\nCaminho=" + QFileInfo(program).absolutePath() +
                        "\nNomeApp=" + QFileInfo(program).fileName() + "\n")
                           .toUtf8());
         },
         [&] { w->BtnConsultaSefaz->click(); }},
        {"U with a browser program", browser, [&] { w->BtnCCC->click(); }, {}, "Erro ao abrir o navegador : "},
        {"W (SINTEGRA) with a browser program", browser, [&] { w->BtnSintegra->click(); }},
        {"Consulta Equifax",
         [](const QString& program) {
             desktop::Settings::setValue("outside/bureauProgram", QFileInfo(program).fileName());
         },
         [&] { w->MnEquifax->trigger(); }},
        {"U", opener(), [&] { w->BtnCCC->click(); }, kSite + "/NFE/NFE-CCC.aspx"},
        {"W (SINTEGRA)", opener(), [&] { w->BtnSintegra->click(); }, kSite + "/asp/SEF_root/inf/sintegra_entrada.asp"},
        {"W (IBGE)", opener(), [&] { w->BtnIbge->click(); }, kSite + "/home/geociencias/areaterritorial/area.shtm"},
        {"Consulta Situação Cadastral", opener(), [&] { w->MnSituacaoCadastral->trigger(); }, kSite + "/situacao"},
        {"Exportar Dados", opener(), [&] { w->exportListTo(exported); }, exported},
    };
    walk(ways, doors, dialogs);
}

// ---- the bills consult's boletos ----

class BillsWays : public billsfixture::BillsData {};

TEST_F(BillsWays, TheBoletoProgramAndPagesTellWhichProgramDidNotStartAndWhy)
{
    // The boleto program is named beside this program's executable.
    const QDir beside(QCoreApplication::applicationDirPath());
    const QString folder = beside.filePath(QStringLiteral("boletos-%1").arg(QCoreApplication::applicationPid()));
    const std::shared_ptr<void> cleanup(nullptr, [folder](void*) { QDir(folder).removeRecursively(); });
    RealDoors doors(folder);
    bill("A0", {2026, 5, 20}, 10.0, billsfixture::kClient, {2026, 4, 1}, {{"NUM_REGIST", "998877"}});
    desktop::Settings::setValue("boletos/itauPrefix", "3410000000001");
    desktop::Settings::setValue("boletos/itauOverdueUrl", kSite + "/boleto");
    desktop::Settings::setValue("boletos/itauCopyUrl", kSite + "/boleto");
    std::unique_ptr<consult::TFoConsDupliCliFor> w;
    // The window of an installation, on the client's bills.
    auto onTheBill = [&](int fatModNf) {
        place.fatModNf = fatModNf;
        w = std::make_unique<consult::TFoConsDupliCliFor>(place);
        w->show();
        QApplication::processEvents();
        QTest::keyClicks(w->EdPesquisa, "MERC");
        w->BotaoOK->click();
    };
    const QList<Way> ways{
        {"Gera Boleto BB",
         [&](const QString& program) {
             desktop::Settings::setValue("boletos/bbProgram", beside.relativeFilePath(program));
             onTheBill(0);
         },
         [&] { w->AcBoletoBB->trigger(); }},
        {"Gerar Boleto Itau",
         [&](const QString& program) {
             opener()(program);
             onTheBill(78);
         },
         [&] { w->AcBoletoItau->trigger(); }, kSite + "/boleto"},
    };
    walk(ways, doors, dialogs);
}

// ---- the help pages ----

class HelpWays : public infofixture::InfoData {
protected:
    desktop::ScriptedDialogs dialogs;
};

TEST_F(HelpWays, EachAjudaTellsWhichOpenerDidNotStartAndWhy)
{
    RealDoors doors(home.file("programas"));
    desktop::Settings::setValue("help/baseUrl", kSite);
    std::unique_ptr<QWidget> window;
    auto help = [&](QWidget* w, QPushButton* button) {
        window.reset(w);
        w->show();
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const QList<Way> ways{
        {"Informações Cadastrais", opener(),
         [&] {
             auto* w = new consult::TfoInfCadastrais(company, company);
             help(w, w->BtAjuda);
         },
         kSite + "/Help/Cadastros/Hlp_foInfCadastrais.html"},
        {"Movimentação de Produtos", opener(),
         [&] {
             auto* w = new consult::TfoConsultaMovProduto(company);
             help(w, w->BtAjuda);
         },
         kSite + "/Help/Faturamento/Hlp_foConsultaMovProduto.html"},
    };
    walk(ways, doors, dialogs);
}

class ActivityWays : public equipfixture::EquipmentData {};

TEST_F(ActivityWays, AjudaTellsWhichOpenerDidNotStartAndWhy)
{
    RealDoors doors(home.file("programas"));
    desktop::Settings::setValue(contacts::TfoCadRamoAtividade::kHelpBaseKey, kSite);
    contacts::TfoCadRamoAtividade w(company);
    w.show();
    walk({{"Ramos de Atividade", opener(), [&] { QTest::mouseClick(w.BtAjuda, Qt::LeftButton); },
           kSite + "/Help/Cadastros/Hlp_foCadRamoAtividade.html"}},
         doors, dialogs);
}

// ---- printed reports and the first start ----

TEST(DocumentWays, ThePrintPreviewThePdfAndTheSettingsFileTellWhichOpenerDidNotStartAndWhy)
{
    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    RealDoors doors(home.file("programas"));
    QDir().mkpath(desktop::Paths::printDir());
    const QString printFile = desktop::Paths::printDir() + "/TMP20260615.IMP";
    const QString pdf = desktop::Paths::printDir() + "/relatorio.pdf";
    for (const QString& name : {printFile, pdf}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LISTA DE TESTE\r\n");
    }
    reports::installPrintOutput();
    const QString settings = desktop::Paths::settingsFile();
    const QList<Way> ways{
        {"Abrir no visualizador", opener(),
         [&] {
             auto* preview = qobject_cast<reports::TfoVisualizaRelatorio*>(reports::openTextPreview(printFile));
             ASSERT_NE(preview, nullptr);
             preview->BotaoVisualizador->click();
             delete preview;
         },
         printFile},
        {"a graphic report's PDF", opener(), [&] { reports::printHooks().openFile(pdf); }, pdf},
        {"the first start's settings file", opener(),
         [&] {
             shell::TfoPrimeiroUso first;
             first.BtConfigurar->click();
         },
         settings, {}, MsgKind::Information},
    };
    // The first start adds what to do to the doors' text.
    for (const Way& way : ways) {
        for (const RealDoors::Program& p : doors.programs()) {
            SCOPED_TRACE(std::string(way.name) + ", " + p.what);
            way.point(p.path);
            QString told = RealDoors::opened(way.address, p);
            if (way.kind == MsgKind::Information)
                told += "\n\nAbra o arquivo de configurações em um editor de texto:\n" + settings;
            dialogs.expectDlg(told, way.kind, Answer::Ok);
            way.act();
            EXPECT_TRUE(dialogs.allUsed());
        }
    }
}

}  // namespace
