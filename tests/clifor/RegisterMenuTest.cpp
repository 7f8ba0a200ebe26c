// The list's right-click menu of the register.

#include "RegisterWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QMenu>

#include "clifor/SpreadsheetExport.h"
#include "common/ui/ColumnLayout.h"
#include "consult/ui/InfCadastrais.h"
#include "contacts/Measurements.h"
#include "contacts/ui/MedidasConfec.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "shell/LoginContext.h"
#include "store/Transaction.h"
#include "support/FileClipboard.h"

namespace {

using clifor::TFoCadastroCliFor;
using desktop::Answer;
using desktop::MsgKind;
using registerwindow::CadastroCliForTest;

QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

TEST_F(CadastroCliForTest, MedidasConfecEntryOpensTheCurrentClientsSheetsModally)
{
    contacts::createMeasurementTables(*company);
    TFoCadastroCliFor* w = open();
    select(w, 10);
    QAction* medidas = entry(w->PopupMenu1, QStringLiteral("Cadastro de Medidas p/ Confecção"));
    ASSERT_TRUE(medidas);
    QString client;
    bool newSheet = false;
    desktop::queueModalHandler([&](QDialog& d) {
        auto* sheets = qobject_cast<contacts::TFoCadastroCliFor_MedidasConfec*>(&d);
        if (!sheets)
            return int(QDialog::Rejected);
        client = sheets->LbCliente->text();
        newSheet = sheets->sheets().state() == store::CursorState::Insert;  // the client has none yet
        sheets->BtnCancelar->click();
        return int(QDialog::Rejected);
    });
    medidas->trigger();
    EXPECT_EQ(client, "10 - MARIA SILVA");
    EXPECT_TRUE(newSheet);
    EXPECT_EQ(contacts::FoCadastroCliFor_MedidasConfec, nullptr);
}

// The menu as the operator sees it: its entries in order, "-" for a separator, and which
// are enabled on a client (code 10, a client) and on a supplier (code 30).
TEST_F(CadastroCliForTest, TheListMenuHoldsItsEntriesInOrder)
{
    TFoCadastroCliFor* w = open();
    QStringList seen;
    for (QAction* a : w->PopupMenu1->actions())
        seen << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(seen, QStringList({"Cadastro de Cond. Pgto. por CFOP",
                                 "Cadastro de Emails ",
                                 "Cadastro de Medidas p/ Confecção",
                                 "-",
                                 "Consulta Dados Cadastrais",
                                 "Consulta Equifax",
                                 "Consulta Log Alteração Cliente/Fornecedor",
                                 "Consulta Movimentação de Cliente",
                                 "Consulta Situação Cadastral Cliente - Link Pré Definido",
                                 "-",
                                 "Copiar Emails dos Clientes Selecionados para Clipboard",
                                 "-",
                                 "Exportar Dados",
                                 "-",
                                 "Integração",
                                 "-",
                                 "Relatórios",
                                 "-",
                                 "Selecionar Nenhum",
                                 "Selecionar Todos",
                                 "-",
                                 "Trocar Sistema do Cliente\\Fornecedor",
                                 "-",
                                 ">> Colunas do Grid - Restaurar Padrão"}));
    struct Case {
        int code;
        bool condPgto;
    };
    for (const Case c : {Case{10, false}, Case{30, true}}) {
        SCOPED_TRACE(c.code);
        w->CbSituacao->setCurrentText("Todos");
        w->CbSituacaoClick();
        select(w, c.code);
        emit w->PopupMenu1->aboutToShow();
        for (QAction* a : w->PopupMenu1->actions()) {
            if (a->isSeparator())
                continue;
            const bool expected = a == w->MnCondPgtoCFOP ? c.condPgto : a->text() != "Integração";
            EXPECT_EQ(a->isEnabled(), expected) << a->text().toStdString();
        }
    }
    EXPECT_TRUE(w->MnIntegracao->actions().isEmpty());
}

// "Consulta Equifax" starts the bureau's program for the list's current client, without
// waiting for it.
TEST_F(CadastroCliForTest, TheBureauEntryStartsItsProgramForTheCurrentClient)
{
    ASSERT_TRUE(QDir().mkpath(desktop::Paths::suiteDir()));
    QFile program(desktop::Paths::suiteDir() + "/ConsultaBureau");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    desktop::Settings::setValue("outside/bureauProgram", "ConsultaBureau");
    desktop::ScriptedOutside outside;
    TFoCadastroCliFor* w = open();
    select(w, 20);
    QAction* bureau = entry(w->PopupMenu1, QStringLiteral("Consulta Equifax"));
    ASSERT_TRUE(bureau);
    bureau->trigger();
    ASSERT_EQ(outside.calls().size(), 1);
    const desktop::ScriptedOutside::Call call = outside.calls().first();
    EXPECT_EQ(call.kind, desktop::ScriptedOutside::Call::Start);
    EXPECT_EQ(QFileInfo(call.program).fileName(), "ConsultaBureau");
    EXPECT_EQ(call.arguments,
              (QStringList{"0", QString::number(shell::loginContext().Filial), "20"}));
}

// Copying e-mails: the picked rows in the order picked, each address that holds an "@"
// followed by ";" and the separator the operator chose.
TEST_F(CadastroCliForTest, CopyingEmailsOfTheSelectedRows)
{
    company->execute("UPDATE clifor SET e_mail = 'maria@x.com.br' WHERE cod_clifor = 10");
    company->execute("UPDATE clifor SET e_mail = 'ana.sem.arroba' WHERE cod_clifor = 20");
    company->execute("UPDATE clifor SET e_mail = 'antonio@y.com' WHERE cod_clifor = 30");
    desktop::ScriptedOutside outside;
    TFoCadastroCliFor* w = open();
    w->CbSituacao->setCurrentText("Todos");
    w->CbSituacaoClick();
    auto rowOf = [w](int code) {
        store::GridModel& m = w->listModel();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.fieldValue(r, "Cod_Clifor").toInt() == code)
                return m.index(r, 0);
        return QModelIndex();
    };
    const QString confirm = "Confirma copiar os emails dos registros selecionados para área de transferência?\n"
                            "Serão omitidos os que estejam em branco e sem o caracter @";
    const QString breaks = "Desja listar com quebra de linha? Caso contrario simplesmente será copiado um email ao "
                           "lado do outro...";
    const QString done = "Ok, os emails dos registros selecionados estão na sua área de transferência; Use o comando "
                         "CTRL+V para colar onde quiser!";

    // Nothing selected.
    w->MnSelecionarNenhumClick();
    dialogs.expectDlg("Nenhum registro selecionado...", MsgKind::Error, Answer::Ok);
    w->MnCopiarEmailsClick();
    EXPECT_TRUE(outside.calls().isEmpty());

    // Three picked, as the operator clicks them: 30, then 10 and 20 with Ctrl.
    QItemSelectionModel* sel = w->DBGrid1->selectionModel();
    sel->select(rowOf(30), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sel->select(rowOf(10), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    sel->select(rowOf(20), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    struct Case {
        Answer lineBreaks;
        QString clipboard;
    };
    for (const Case& c : {Case{Answer::No, "antonio@y.com;maria@x.com.br;"},
                          Case{Answer::Yes, "antonio@y.com;\r\nmaria@x.com.br;\r\n"}}) {
        dialogs.expectDlg(confirm, MsgKind::Confirmation, Answer::Yes);
        dialogs.expectDlg(breaks, MsgKind::Confirmation, c.lineBreaks);
        dialogs.expectDlg(done, MsgKind::Information, Answer::Ok);
        w->MnCopiarEmailsClick();
        EXPECT_EQ(outside.clipboardText(), c.clipboard);
    }
    // "No" to the first question copies nothing.
    outside.setClipboardText("antes");
    dialogs.expectDlg(confirm, MsgKind::Confirmation, Answer::No);
    w->MnCopiarEmailsClick();
    EXPECT_EQ(outside.clipboardText(), "antes");
    EXPECT_TRUE(dialogs.allUsed());
}

// A list longer than what the list reads at a time: "Selecionar Todos" holds every row
// without reading them, rows read later come selected, a row unselected stays out, and
// "Selecionar Nenhum" empties it.
TEST_F(CadastroCliForTest, SelectingEveryRowOfALongListWithoutReadingIt)
{
    const int many = 1500;
    {
        store::Transaction t(company);
        for (int code = 1000; code < 1000 + many; ++code)
            company->execute("INSERT INTO clifor (filial, cod_clifor, nome, e_mail, sistema, ativo, estado, cod_pais) "
                             "VALUES (1, :code, :nome, :email, '0', :ativo, 'RS', '1058')",
                             {{"code", code}, {"nome", QString("CLIENTE %1").arg(code)},
                              {"email", QString("c%1@x.com").arg(code)}, {"ativo", true}});
        t.commit();
    }
    desktop::ScriptedOutside outside;
    TFoCadastroCliFor* w = open();
    w->CbOrdem->setCurrentText("Codigo");
    w->CbOrdemChange();
    store::GridModel& m = w->listModel();
    const int loaded = m.rowCount();
    ASSERT_LT(loaded, many);  // the list has not read every row

    w->MnSelecionarTodosClick();
    EXPECT_EQ(m.rowCount(), loaded);
    EXPECT_EQ(w->DBGrid1->selectionModel()->selectedRows().size(), loaded);
    // The first client (10) is unselected with Ctrl; the next rows read come selected.
    w->DBGrid1->selectionModel()->select(m.index(0, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    ASSERT_EQ(m.fieldValue(0, "Cod_Clifor").toInt(), 10);
    m.fetchMore({});
    ASSERT_GT(m.rowCount(), loaded);
    EXPECT_EQ(w->DBGrid1->selectionModel()->selectedRows().size(), m.rowCount() - 1);

    dialogs.expectDlg("", MsgKind::Confirmation, Answer::Yes);
    dialogs.expectDlg("", MsgKind::Confirmation, Answer::No);
    dialogs.expectDlg("", MsgKind::Information, Answer::Ok);
    w->MnCopiarEmailsClick();
    const QStringList copied = outside.clipboardText().split(';', Qt::SkipEmptyParts);
    EXPECT_EQ(copied.size(), many);  // the clients without e-mail and client 10 are left out
    EXPECT_EQ(copied.value(0), "c1000@x.com");
    EXPECT_EQ(copied.value(many - 1), QString("c%1@x.com").arg(1000 + many - 1));

    // The list read again from its start: its rows show the selection, client 10 left out.
    m.reload();
    EXPECT_EQ(w->DBGrid1->selectionModel()->selectedRows().size(), m.rowCount() - 1);
    EXPECT_FALSE(w->DBGrid1->selectionModel()->isRowSelected(0, {}));

    w->MnSelecionarNenhumClick();
    EXPECT_TRUE(w->DBGrid1->selectionModel()->selectedRows().isEmpty());
    dialogs.expectDlg("Nenhum registro selecionado...", MsgKind::Error, Answer::Ok);
    w->MnCopiarEmailsClick();
    EXPECT_TRUE(dialogs.allUsed());

    // The list's select-all key selects every row too, not only those read.
    QTest::keyClick(w->DBGrid1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(w->listSelection().isAll());
    EXPECT_EQ(w->listSelection().exceptedCount(), 0);
    EXPECT_EQ(m.rowCount(), loaded);
}

// "Trocar Sistema do Cliente\Fornecedor": "2" is refused and changes nothing; "1" is
// posted at once; "No" to the question asks nothing more.
TEST_F(CadastroCliForTest, ChangingTheClientsSide)
{
    TFoCadastroCliFor* w = open();
    const QString question = "Tem certeza que desja alterar o sistema deste registro?\n\nInforme : \n"
                             "0 para CLIENTES\n1 para FORNECEDORES";
    auto sistemaOf = [this](int code) {
        store::Query q(company, "SELECT Sistema FROM CLIFOR WHERE Filial = 1 AND Cod_Clifor = :c");
        q.bind(":c", code);
        q.exec();
        return q.value(0).toString();
    };
    struct Case {
        const char* name;
        Answer sure;
        std::optional<QString> typed;
        bool refused;
        QString after;
    };
    const Case cases[] = {
        {"not sure", Answer::No, std::nullopt, false, "0"},
        {"a side that does not exist", Answer::Yes, QString("2"), true, "0"},
        {"suppliers", Answer::Yes, QString("1"), false, "1"},
        {"cancel keeps the side", Answer::Yes, std::nullopt, false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(w, 10);
        dialogs.expectDlg(question, MsgKind::Confirmation, c.sure);
        if (c.sure == Answer::Yes)
            dialogs.expectInput("Sistema :", c.typed);
        if (c.refused)
            dialogs.expectDlg("Sistema incorreto", MsgKind::Error, Answer::Ok);
        w->MnTrocarSistemaClick();
        EXPECT_TRUE(dialogs.allUsed());
        EXPECT_EQ(sistemaOf(10), c.after);
        EXPECT_EQ(w->currentCode(), 10);
        EXPECT_EQ(w->listModel().fieldValue(w->DBGrid1->currentIndex().row(), "Sistema").toString(), c.after);
    }
}

// ">> Colunas do Grid - Restaurar Padrão": the saved layout goes, and is not written again
// as the window closes.
TEST_F(CadastroCliForTest, RestoringTheListsColumnsClosesTheWindow)
{
    TFoCadastroCliFor* w = open();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QFile::exists(TFoCadastroCliFor::layoutFile()));
    w = open();
    QPointer<TFoCadastroCliFor> alive(w);
    dialogs.expectMessage("Para concluir esta alteração, a tela será fechada!!!");
    w->MnRestaurarColunas->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(QFile::exists(TFoCadastroCliFor::layoutFile()));
}

// "Consulta Dados Cadastrais" opens the registration information without blocking, on
// the current code, with the reports' selector on the client side.
TEST_F(CadastroCliForTest, TheRegistrationInformationOpensOnTheCurrentCode)
{
    TFoCadastroCliFor* w = open();
    select(w, 20);
    clifor::relatorioCliFor() = "1";
    w->MnDadosCadastrais->trigger();
    ASSERT_NE(consult::foInfCadastrais, nullptr);
    EXPECT_FALSE(consult::foInfCadastrais->isModal());
    EXPECT_EQ(consult::foInfCadastrais->EdPesquisa->text(), "20");
    EXPECT_EQ(clifor::relatorioCliFor(), "0");
    delete consult::foInfCadastrais;
}

// The outside links: each copies what the operator will paste and opens its page, or
// names the setting that is missing; the predefined link does nothing without its setting.
TEST_F(CadastroCliForTest, TheOutsideLinksOpenTheirPages)
{
    using Call = desktop::ScriptedOutside::Call;
    desktop::ScriptedOutside outside;
    TFoCadastroCliFor* w = open();
    select(w, 10);
    w->BtnConsultarClick();
    struct Case {
        const char* name;
        QMap<QString, QString> settings;
        std::function<void()> click;
        QString message;  // the missing setting's message, or empty
        QList<Call::Kind> calls;
        QString target;   // address or program
        QStringList arguments;
        bool maximised;
    };
    const QString ccc = "https://sefaz.example/NFE/NFE-CCC.aspx";
    const QString ibge = "https://ibge.example/home/geociencias/areaterritorial/area.shtm";
    const Case cases[] = {
        {"predefined link not configured", {}, [w] { w->MnSituacaoCadastral->trigger(); }, {}, {}, {}, {}, false},
        {"predefined link", {{clifor::kSituacaoLinkKey, "https://consulta.example/cnpj"}},
         [w] { w->MnSituacaoCadastral->trigger(); }, {}, {Call::SetClipboard, Call::OpenUrl},
         "https://consulta.example/cnpj", {}, true},
        {"CCC without its site", {}, [w] { w->BtnCCC->click(); }, "Configuração ausente: clifor/cccBaseUrl",
         {Call::SetClipboard}, {}, {}, false},
        {"CCC in the desktop's browser", {{clifor::kCccBaseKey, "https://sefaz.example/"}},
         [w] { w->BtnCCC->click(); }, {}, {Call::SetClipboard, Call::OpenUrl}, ccc, {}, false},
        {"CCC in the browser set", {{clifor::kCccBaseKey, "https://sefaz.example"}, {clifor::kBrowserKey, "/usr/bin/navegador"}},
         [w] { w->BtnCCC->click(); }, {}, {Call::SetClipboard, Call::Start}, "/usr/bin/navegador", {ccc}, false},
        {"IBGE without its site", {}, [w] { w->BtnIbge->click(); }, "Configuração ausente: clifor/ibgeBaseUrl", {}, {},
         {}, false},
        {"IBGE", {{clifor::kIbgeBaseKey, "https://ibge.example"}}, [w] { w->BtnIbge->click(); }, {},
         {Call::OpenUrl}, ibge, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {clifor::kSituacaoLinkKey, clifor::kCccBaseKey, clifor::kIbgeBaseKey, clifor::kBrowserKey})
            desktop::Settings::setValue(key, c.settings.value(key));
        outside.clear();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message);
        c.click();
        EXPECT_TRUE(dialogs.allUsed());
        QList<Call::Kind> kinds;
        for (const Call& call : outside.calls())
            kinds << call.kind;
        EXPECT_EQ(kinds, c.calls);
        if (!kinds.isEmpty() && kinds.first() == Call::SetClipboard)
            EXPECT_EQ(outside.calls().first().program, "11222333000181");
        if (!c.target.isEmpty()) {
            EXPECT_EQ(outside.calls().last().program, c.target);
            EXPECT_EQ(outside.calls().last().arguments, c.arguments);
            EXPECT_EQ(outside.calls().last().maximised, c.maximised);
        }
    }
    w->BtnCancelarClick();
}

// "C": the electronic-invoice program CfgNfe.ini names (here a helper standing for it)
// answers through the clipboard; the boxes take its lines, the country becomes 1058.
TEST_F(CadastroCliForTest, TheTaxOfficesAnswerFillsTheAddressBoxes)
{
    const QString clip = home.file("clipboard.txt");
    qputenv("VV_TEST_CLIPBOARD", QFile::encodeName(clip));
    testsupport::FileClipboard clipboard;
    QDir().mkpath(desktop::Paths::suiteDir());
    {
        QFile ini(desktop::Paths::suiteDir() + "/CfgNfe.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[AcessoNfe]\nCaminho=" + qgetenv("VV_TEST_BIN_DIR") + "\nNomeApp=desktop_nfe_cadastro\n");
    }
    TFoCadastroCliFor* w = open();
    select(w, 10);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), TFoCadastroCliFor::State::Alter);
    auto* cgc = qobject_cast<QLineEdit*>(w->fieldControl("CGC"));

    // No tax number: nothing is asked of the program.
    cgc->setText("");
    dialogs.expectDlg("Preencha o cnpj", MsgKind::Error, Answer::Ok);
    w->BtnConsultaSefaz->click();
    EXPECT_FALSE(QFile::exists(clip + ".args"));

    cgc->setText("11222333000181");
    clipboard.setClipboardText("Nome@SOBRA DE ANTES");
    w->BtnConsultaSefaz->click();
    QFile args(clip + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n'),
              QStringList({"NFe_Cadastro", "Zelvar", "1", "11222333000181"}));
    // The name box holds what its column takes of the 60 characters read.
    const QString name = "INDUSTRIA E COMERCIO DE MAQUINAS AGRICOLAS DO VALE DO TAQUARI LTDA";
    const int nameRoom = qobject_cast<QLineEdit*>(w->fieldControl("NOME"))->maxLength();
    EXPECT_EQ(w->fieldText("NOME"), name.left(qMin(60, nameRoom)));
    EXPECT_EQ(w->fieldText("INSC_EST"), "0960001234");
    EXPECT_EQ(w->fieldText("ESTADO"), "RS");
    EXPECT_EQ(w->fieldText("CIDADE"), "LAJEADO");
    EXPECT_EQ(w->fieldText("CodMunicipio"), "4311403");
    EXPECT_EQ(w->fieldText("Cod_Pais"), "1058");

    // A tax number the program does not know: the emptied clipboard changes no box.
    w->fieldControl("CIDADE")->setProperty("text", "OUTRA");
    cgc->setText("52998224725");
    w->BtnConsultaSefaz->click();
    EXPECT_EQ(w->fieldText("CIDADE"), "OUTRA");
    w->BtnCancelarClick();
    qunsetenv("VV_TEST_CLIPBOARD");
}

// "Exportar Dados": the file asked for holds the captions of the list's columns as the
// operator sees them, then every row of the list's filter and order as text, and opens
// in the desktop's program.
TEST_F(CadastroCliForTest, ExportingTheListToASpreadsheet)
{
    company->execute("UPDATE clifor SET limitcred = 1500.5, cidade = 'PORTO ALEGRE' WHERE cod_clifor = 20");
    desktop::ScriptedOutside outside;
    TFoCadastroCliFor* w = open();
    w->CbSituacao->setCurrentText("Ativos");
    w->CbSituacaoClick();
    w->CbOrdem->setCurrentText("Codigo");
    w->CbOrdemChange();
    QHeaderView* header = w->DBGrid1->horizontalHeader();
    // The operator put "Nome" first and hid "Filial".
    header->moveSection(header->visualIndex(3), 0);
    header->setSectionHidden(0, true);
    const QString file = home.file("exportado.xlsx");
    desktop::queueModalHandler([&](QDialog& d) {
        auto* ask = qobject_cast<QFileDialog*>(&d);
        if (!ask)
            return int(QDialog::Rejected);
        EXPECT_EQ(ask->acceptMode(), QFileDialog::AcceptSave);
        // The operator goes to the folder and types the name, without the extension.
        ask->setDirectory(home.path());
        auto* name = ask->findChild<QLineEdit*>("fileNameEdit");
        EXPECT_NE(name, nullptr);
        if (name)
            name->setText("exportado");
        return int(QDialog::Accepted);
    });
    w->MnExportar->trigger();
    ASSERT_TRUE(QFile::exists(file)) << outside.calls().value(0).program.toStdString();
    ASSERT_EQ(outside.calls().size(), 1);
    EXPECT_EQ(outside.calls().first().program, QUrl::fromLocalFile(file).toString());

    auto part = [&](const QString& name) {
        QProcess unzip;
        unzip.start("unzip", {"-p", file, name});
        EXPECT_TRUE(unzip.waitForFinished());
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString sheet = part("xl/worksheets/sheet1.xml");
    // One row per active client of the branch (10, 20, 949999, 950000), after the captions.
    EXPECT_EQ(sheet.count("<row "), 5);
    auto cell = [&](const QString& ref) {
        const QRegularExpression re("<c r=\"" + ref + "\"[^>]*><is><t[^>]*>([^<]*)</t></is></c>");
        return re.match(sheet).captured(1);
    };
    // Where a column of the list lands: hidden "Filial" takes no place.
    auto columnOf = [&](const QString& title) {
        int logical = -1;
        for (int c = 0; c < w->listModel().columnCount(); ++c)
            if (w->listModel().headerData(c, Qt::Horizontal).toString() == title)
                logical = c;
        EXPECT_GE(logical, 0) << title.toStdString();
        int at = 0;
        for (int v = 0; v < header->visualIndex(logical); ++v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                ++at;
        return at;
    };
    auto letters = [](int at) {
        return at < 26 ? QString(QChar('A' + at)) : QString(QChar('A' + at / 26 - 1)) + QChar('A' + at % 26);
    };
    EXPECT_EQ(cell("A1"), "Nome");
    EXPECT_EQ(cell("B1"), "Codigo");
    EXPECT_EQ(cell("C1"), "Sistema");
    EXPECT_EQ(cell("A2"), "MARIA SILVA");
    EXPECT_EQ(cell("A3"), "ANA COSTA");
    EXPECT_EQ(cell("B5"), "950000");
    const int cidade = columnOf("Cidade");
    EXPECT_EQ(cell(letters(cidade) + "1"), "Cidade");
    EXPECT_EQ(cell(letters(cidade) + "3"), "PORTO ALEGRE");
    EXPECT_EQ(cell(letters(columnOf("Limite Cred")) + "3"), "1500,5");
    // Cells carry the text format ("@", number format 49).
    EXPECT_TRUE(QRegularExpression("<c r=\"B2\" s=\"[1-9]\" t=\"inlineStr\">").match(sheet).hasMatch());
    EXPECT_TRUE(part("xl/styles.xml").contains("numFmtId=\"49\""));
    // Each column as wide as its longest text: "PORTO ALEGRE" (12) in the city's column.
    const QRegularExpression width("<col min=\"" + QString::number(cidade + 1) + "\" max=\"" +
                                   QString::number(cidade + 1) + "\" width=\"([0-9.]+)\"");
    EXPECT_NEAR(width.match(sheet).captured(1).toDouble(), 13.7, 0.8);
    EXPECT_TRUE(part("docProps/core.xml").contains("<dc:title>Dados do cadastro de Clientes e Fornecedores</dc:title>"));
}

}  // namespace
