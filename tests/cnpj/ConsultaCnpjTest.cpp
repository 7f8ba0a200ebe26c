// The CNPJ consult with its real embedded browser, against pages and a JSON service served
// by the test on 127.0.0.1: the request page filled and sent, the card read into the
// fields, "Marcar no Cliente" into the caller's boxes and the register's "?" button.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <memory>
#include <unistd.h>

#include "clifor/RegisterWindowFixture.h"
#include "consult/ui/ConsultaCnpj.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "desktop/ScriptedDialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

namespace {

using consult::CardField;
using consult::TfoConsultaCnpj;
using testsupport::LocalHttpServer;

// Chromium refuses to run as root inside its sandbox.
const bool browserFlags = [] {
    if (geteuid() == 0 && !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                (qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS") + QStringLiteral(" --no-sandbox")).toUtf8());
    return true;
}();

constexpr int kPageWait = 30000;  // the first page starts the browser's processes

const QString kRequestPath = QStringLiteral("/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp");
const QString kCardPath = QStringLiteral("/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Comprovante.asp");

// The request page: the CNPJ box, the page's own verification code and the button valued
// "submit1", posting to the card page.
QByteArray requestPage()
{
    return R"(<html><head><title>Emissão de Comprovante de Inscrição e de Situação Cadastral</title></head><body>
<form name="frmConsulta" method="post" action="Cnpjreva_Comprovante.asp">
<p>CNPJ: <input type="text" name="cnpj" value="" maxlength="18"></p>
<p>Caracteres da imagem: <input type="text" name="txtTexto_captcha" value=""></p>
<input type="hidden" name="origem" value="comprovante">
<input type="submit" name="consultar" value="submit1">
</form></body></html>)";
}

struct Firm {
    const char* cnpj;
    const char* printed;
    const char* nome;
    const char* rua;
    const char* numero;
    const char* complemento;
    const char* cep;
    const char* bairro;
    const char* municipio;
    const char* uf;
};
const Firm kFirms[] = {
    {"12345678000195", "12.345.678/0001-95", "ACME COMERCIO DE PECAS LTDA", "R DAS FLORES", "120", "SALA 2",
     "90.010-150", "CENTRO HISTORICO", "PORTO ALEGRE", "RS"},
    {"11222333000181", "11.222.333/0001-81", "MARIA SILVA MODAS ME", "AV BRASIL", "S/N KM 3", "", "01.001-000",
     "SE", "SAO PAULO", "SP"},
    // Name, street and district longer than the register keeps them (40, 40, 20).
    {"33444555000190", "33.444.555/0001-90", "DISTRIBUIDORA DE PRODUTOS ALIMENTICIOS DO VALE DO TAQUARI LTDA",
     "AVENIDA PRESIDENTE GETULIO DORNELLES VARGAS", "1500", "", "95.900-000", "DISTRITO INDUSTRIAL NORTE", "LAJEADO",
     "RS"},
};

// The registration card as the office prints it: each label over its value, the street
// with blanks around it, a way back to the request page.
QByteArray cardPage(const Firm& f)
{
    auto item = [](const char* label, const QString& value) {
        return QStringLiteral("<tr><td><font size=\"1\">%1</font><br><b>%2</b></td></tr>\n")
            .arg(QString::fromUtf8(label), value);
    };
    QString rows;
    rows += item("NÚMERO DE INSCRIÇÃO", QString::fromUtf8(f.printed) + QStringLiteral("<br>MATRIZ"));
    rows += item("DATA DE ABERTURA", QStringLiteral("03/11/2005"));
    rows += item("NOME EMPRESARIAL", QString::fromUtf8(f.nome));
    rows += item("LOGRADOURO", QStringLiteral("&nbsp;&nbsp;") + QString::fromUtf8(f.rua) + QStringLiteral("&nbsp;&nbsp;"));
    rows += item("NÚMERO", QString::fromUtf8(f.numero));
    rows += item("COMPLEMENTO", QString::fromUtf8(f.complemento));
    rows += item("CEP", QString::fromUtf8(f.cep));
    rows += item("BAIRRO/DISTRITO", QString::fromUtf8(f.bairro));
    rows += item("MUNICÍPIO", QString::fromUtf8(f.municipio));
    rows += item("UF", QString::fromUtf8(f.uf));
    rows += item("SITUAÇÃO CADASTRAL", QStringLiteral("ATIVA"));
    rows += item("DATA DA SITUAÇÃO CADASTRAL", QStringLiteral("03/11/2005"));
    rows += item("CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL",
                 QStringLiteral("47.30-3-00 - Comércio varejista"));
    return (QStringLiteral("<html><body><table>\n") + rows +
            QStringLiteral("</table><p><a id=\"voltar\" href=\"Cnpjreva_Solicitacao2.asp\">Voltar</a></p></body></html>"))
        .toUtf8();
}

// An office that answers every request, the sent form's included, with the request page
// again (its form sent to the request page itself).
const QString kLoopPath = QStringLiteral("/outra/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp");

// The office's pages and a JSON service answering for the firms above.
LocalHttpServer::Response answer(const LocalHttpServer::Request& rq)
{
    LocalHttpServer::Response r;
    if (rq.path == kLoopPath) {
        r.body = requestPage().replace("Cnpjreva_Comprovante.asp", "Cnpjreva_Solicitacao2.asp");
    } else if (rq.path == kRequestPath) {
        r.body = requestPage();
    } else if (rq.path == kCardPath) {
        const QString cnpj = rq.formValue(QStringLiteral("cnpj"));
        r.body = "<html><body><p>CNPJ inexistente</p></body></html>";
        for (const Firm& f : kFirms)
            if (cnpj == QLatin1String(f.cnpj))
                r.body = cardPage(f);
    } else if (rq.path.startsWith(QLatin1String("/api/cnpj/"))) {
        r.contentType = "application/json";
        const QString cnpj = rq.path.section(QLatin1Char('/'), -1);
        r.status = 404;
        for (const Firm& f : kFirms)
            if (cnpj == QLatin1String(f.cnpj)) {
                r.status = 200;
                r.body = QStringLiteral(R"({"cnpj":"%1","razao_social":"%2","logradouro":"%3","numero":"%4",)"
                                        R"("cep":"%5","bairro":"%6","municipio":"%7","uf":"%8",)"
                                        R"("descricao_situacao_cadastral":"ATIVA"})")
                             .arg(f.cnpj, QString::fromUtf8(f.nome), f.rua, f.numero, f.cep, f.bairro, f.municipio, f.uf)
                             .toUtf8();
            }
    } else if (rq.path == QLatin1String("/lento")) {
        r.hang = true;
    } else {
        r.status = 404;
    }
    return r;
}

// How many times the card page was asked for with this CNPJ in the form.
int postsWithIn(const LocalHttpServer& server, const QString& cnpj)
{
    int n = 0;
    for (const auto& rq : server.requestsTo(kCardPath))
        n += rq.formValue(QStringLiteral("cnpj")) == cnpj ? 1 : 0;
    return n;
}

bool waitFor(const std::function<bool()>& condition, int ms = kPageWait)
{
    return QTest::qWaitFor(condition, ms);
}

// The CNPJ box of the page the window shows (empty while the page has none).
QString cnpjInPage(TfoConsultaCnpj* w)
{
    QString value;
    bool answered = false;
    w->WebBrowser1->page()->runJavaScript(
        QStringLiteral("(function () { var f = document.forms[0]; return f && f.elements['cnpj'] ? "
                       "f.elements['cnpj'].value : ''; })()"),
        [&](const QVariant& v) {
            value = v.toString();
            answered = true;
        });
    QTest::qWaitFor([&] { return answered; }, 5000);
    return value;
}

class ConsultaCnpjWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(browserFlags);
        ASSERT_TRUE(server.listening());
        desktop::Settings::setValue(QStringLiteral("cnpj/consultaUrl"), server.base() + kRequestPath);
        desktop::Settings::setValue(QStringLiteral("cnpj/servicoUrl"), server.base() + QStringLiteral("/api/cnpj/{cnpj}"));
        for (auto& b : boxes)
            b = std::make_unique<QLineEdit>();
        for (int i = 0; i < consult::kMarkTargetCount; ++i)
            targets[i] = boxes[i].get();
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    }
    QStringList boxTexts() const
    {
        QStringList t;
        for (const auto& b : boxes)
            t << b->text();
        return t;
    }
    int postsWith(const QString& cnpj) const { return postsWithIn(server, cnpj); }

    testsupport::TempHome home;
    desktop::ScriptedDialogs dialogs;
    LocalHttpServer server{answer};
    std::array<std::unique_ptr<QLineEdit>, consult::kMarkTargetCount> boxes;
    consult::CnpjTargets targets;
};

// The whole road: opened for a CNPJ, the request page is filled and sent by itself, the
// card is read into the fields, and "Marcar no Cliente" writes the dotted CNPJ back as 14
// digits, the street without the blanks around it and the number's digits.
TEST_F(ConsultaCnpjWindow, RequestCardAndMarkingIntoTheClient)
{
    bool ran = false;
    desktop::queueModalHandler([&](QDialog& d) {
        ran = true;
        auto* w = qobject_cast<TfoConsultaCnpj*>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("foConsultaCnpj"));
        EXPECT_EQ(w->height(), 700);
        EXPECT_EQ(w->EdCnpj->text(), QStringLiteral("12345678000195"));
        EXPECT_TRUE(w->BtnMarcar->isVisible());
        EXPECT_TRUE(waitFor([&] { return !w->field(CardField::Nome)->text().isEmpty(); }))
            << w->MemoDados->toPlainText().toStdString();
        EXPECT_EQ(postsWith(QStringLiteral("12345678000195")), 1);
        EXPECT_EQ(w->field(CardField::Cnpj)->text(), QStringLiteral("12.345.678/0001-95"));
        EXPECT_EQ(w->field(CardField::Nome)->text(), QStringLiteral("ACME COMERCIO DE PECAS LTDA"));
        EXPECT_EQ(w->field(CardField::Logradouro)->text(), QStringLiteral("R DAS FLORES"));
        EXPECT_EQ(w->field(CardField::Situacao)->text(), QStringLiteral("ATIVA"));
        EXPECT_EQ(w->field(CardField::CnaePrincipal)->text(), QStringLiteral("47.30-3-00 - Comércio varejista"));
        EXPECT_TRUE(w->field(CardField::Motivo)->text().isEmpty());  // a label the card lacks
        EXPECT_EQ(w->field(CardField::Nome)->toolTip(), QStringLiteral("NOME EMPRESARIAL"));
        EXPECT_TRUE(waitFor([&] { return w->MemoFonte->toPlainText().contains(QLatin1String("Voltar")); }));
        EXPECT_TRUE(w->MemoDados->toPlainText().contains(QLatin1String("NOME EMPRESARIAL\nACME")));
        EXPECT_FALSE(w->LbCarregando->isVisible());
        w->BtnMarcar->click();
        return int(QDialog::Accepted);
    });
    consult::ConsultaCnpj(QStringLiteral("12345678000195"), true, targets);
    ASSERT_TRUE(ran);
    EXPECT_EQ(boxTexts(), QStringList({"12345678000195", "ACME COMERCIO DE PECAS LTDA", "R DAS FLORES", "120", "SALA 2",
                                       "CENTRO HISTORICO", "90010150", "PORTO ALEGRE", "RS"}));
    // The request page was asked for when the window showed.
    EXPECT_FALSE(server.requestsTo(kRequestPath).isEmpty());
}

// Back on the request page after the card, the CNPJ goes in again by itself but is not
// sent until "Preencher" is pressed; "Preencher" notes each form element in "Dados".
TEST_F(ConsultaCnpjWindow, ReturningToTheRequestPageFillsTheCnpjAgain)
{
    desktop::queueModalHandler([&](QDialog& d) {
        auto* w = qobject_cast<TfoConsultaCnpj*>(&d);
        EXPECT_TRUE(waitFor([&] { return !w->field(CardField::Nome)->text().isEmpty(); }));
        EXPECT_EQ(postsWith(QStringLiteral("11222333000181")), 1);
        // "Voltar" on the card.
        w->WebBrowser1->page()->runJavaScript(QStringLiteral("document.getElementById('voltar').click()"));
        EXPECT_TRUE(waitFor([&] { return cnpjInPage(w) == QStringLiteral("11222333000181"); }));
        EXPECT_GE(server.requestsTo(kRequestPath).size(), 2);
        QTest::qWait(1000);
        EXPECT_EQ(postsWith(QStringLiteral("11222333000181")), 1);
        w->BtnPreencher->click();
        EXPECT_TRUE(waitFor([&] { return postsWith(QStringLiteral("11222333000181")) == 2; }));
        // The notes of the request page's form (read before the CNPJ went in).
        w->MemoDados->clear();
        w->WebBrowser1->setHtml(QString::fromUtf8(requestPage()).replace(QLatin1String("submit1"), QLatin1String("x")),
                                server.url(kRequestPath));
        EXPECT_TRUE(waitFor([&] { return w->MemoDados->toPlainText().contains(QLatin1String("origem")); }));
        EXPECT_EQ(w->MemoDados->toPlainText(),
                  QStringLiteral("cnpj >> \ntxtTexto_captcha >> \norigem >> comprovante\nconsultar >> x"));
        return int(QDialog::Rejected);
    });
    consult::ConsultaCnpj(QStringLiteral("11222333000181"), false, targets);
    // Closed without marking: the caller's boxes are untouched.
    EXPECT_EQ(boxTexts().join(QString()), QString());
}

// An office that answers the sent form with the request page again gets one submission
// per press: the page "Acessar" brings (the window's opening, then the button) is sent
// once by itself, "Preencher" sends once; the pages that come back get the CNPJ only.
TEST_F(ConsultaCnpjWindow, EachPressSendsTheFormOnceWhenTheOfficeAnswersWithTheRequestPage)
{
    desktop::Settings::setValue(QStringLiteral("cnpj/consultaUrl"), server.base() + kLoopPath);
    TfoConsultaCnpj w;
    w.EdCnpj->setText(QStringLiteral("12345678000195"));
    QSignalSpy shown(&w, &TfoConsultaCnpj::pageShown);
    auto posts = [&] {
        int n = 0;
        for (const auto& rq : server.requestsTo(kLoopPath))
            n += rq.method == "POST" && rq.formValue(QStringLiteral("cnpj")) == QStringLiteral("12345678000195");
        return n;
    };
    const struct {
        const char* press;
        std::function<void()> act;
    } presses[] = {
        {"opening", [&] { w.show(); }},
        {"Preencher", [&] { w.BtnPreencher->click(); }},
        {"Acessar", [&] { w.BtnAcessar->click(); }},
    };
    int sent = 0;
    for (const auto& p : presses) {
        SCOPED_TRACE(p.press);
        const int pages = shown.count();
        p.act();
        ++sent;
        // Sent, and the office's answer (the request page again) shown.
        ASSERT_TRUE(waitFor([&] { return posts() >= sent && shown.count() > pages; }))
            << "posts " << posts() << ", pages " << shown.count() - pages;
        EXPECT_TRUE(waitFor([&] { return cnpjInPage(&w) == QStringLiteral("12345678000195"); }));
        QTest::qWait(1500);
        EXPECT_EQ(posts(), sent);
    }
}

TEST_F(ConsultaCnpjWindow, OnlyFourteenCharactersOpenIt)
{
    for (const QString& text : {QString(), QStringLiteral("1234567800019"), QStringLiteral("123456780001955"),
                                QStringLiteral("52998224725")})
        consult::ConsultaCnpj(text, true, targets);
    EXPECT_TRUE(desktop::unexpectedModals().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ConsultaCnpjWindow, CopyButtonFollowsTheFlag)
{
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        bool visible = !show;
        desktop::queueModalHandler([&](QDialog& d) {
            visible = qobject_cast<TfoConsultaCnpj*>(&d)->BtnMarcar->isVisible();
            return int(QDialog::Rejected);
        });
        consult::ConsultaCnpj(QStringLiteral("12345678000195"), show, targets);
        EXPECT_EQ(visible, show);
    }
}

TEST_F(ConsultaCnpjWindow, LoadingIsShownWhileAPageLoads)
{
    TfoConsultaCnpj w;
    w.show();
    w.WebBrowser1->load(server.url(QStringLiteral("/lento")));
    EXPECT_TRUE(waitFor([&] { return w.LbCarregando->isVisible(); }));
    EXPECT_EQ(w.LbCarregando->text(), QStringLiteral("Carregando ..."));
    w.WebBrowser1->load(server.url(kRequestPath));
    EXPECT_TRUE(waitFor([&] { return !w.LbCarregando->isVisible() && !w.MemoFonte->toPlainText().isEmpty(); }));
}

TEST_F(ConsultaCnpjWindow, WithoutTheAddressTheBrowserNamesTheSetting)
{
    desktop::Settings::setValue(QStringLiteral("cnpj/consultaUrl"), QString());
    TfoConsultaCnpj w;
    w.show();
    EXPECT_TRUE(waitFor([&] { return w.MemoFonte->toPlainText().contains(QLatin1String("cnpj/consultaUrl")); }));
    EXPECT_TRUE(server.requests().isEmpty());
}

// "Consultar Serviço": the JSON service fills the same fields; an unknown CNPJ gives one
// message and fills nothing.
TEST_F(ConsultaCnpjWindow, ServiceFillsTheFieldsOrSaysWhy)
{
    desktop::Settings::setValue(QStringLiteral("cnpj/consultaUrl"), QString());  // the browser stays out of it
    TfoConsultaCnpj w;
    w.setTargets(targets);
    w.show();
    w.EdCnpj->setText(QStringLiteral("99.999.999/0001-91"));
    dialogs.expectDlg(QStringLiteral("CNPJ 99999999000191 não encontrado no serviço de consulta."),
                      desktop::MsgKind::Error, desktop::Answer::Ok);
    QSignalSpy done(&w, &TfoConsultaCnpj::serviceDone);
    w.BtnServico->click();
    ASSERT_TRUE(done.wait(15000));
    EXPECT_TRUE(w.values().empty());

    w.EdCnpj->setText(QStringLiteral("11222333000181"));
    w.BtnServico->click();
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(w.field(CardField::Nome)->text(), QStringLiteral("MARIA SILVA MODAS ME"));
    EXPECT_EQ(w.field(CardField::Situacao)->text(), QStringLiteral("ATIVA"));
    w.BtnMarcarClick();
    EXPECT_EQ(boxTexts(), QStringList({"11222333000181", "MARIA SILVA MODAS ME", "AV BRASIL", "3", "", "SE",
                                       "01001000", "SAO PAULO", "SP"}));
}

// ---- the register's "?" ----

class RegisterCnpjButton : public registerwindow::CadastroCliForTest {
protected:
    void SetUp() override
    {
        CadastroCliForTest::SetUp();
        ASSERT_TRUE(server.listening());
        desktop::Settings::setValue(QStringLiteral("cnpj/consultaUrl"), server.base() + kRequestPath);
    }
    int postsWith(const QString& cnpj) const { return postsWithIn(server, cnpj); }
    LocalHttpServer server{answer};
    desktop::ScriptedOutside outside;
};

TEST_F(RegisterCnpjButton, MarksTheCardIntoTheClientBeingChanged)
{
    clifor::TFoCadastroCliFor* w = open();
    select(w, 10);
    w->BtnAlterarClick();
    ASSERT_EQ(w->state(), clifor::TFoCadastroCliFor::State::Alter);
    EXPECT_EQ(w->BtnConsultaCnpj->text(), QStringLiteral("?"));
    EXPECT_EQ(w->BtnConsultaCnpj->toolTip(), QStringLiteral("Consulta Situação Cnpj Site Receita"));
    desktop::queueModalHandler([&](QDialog& d) {
        auto* c = qobject_cast<TfoConsultaCnpj*>(&d);
        EXPECT_TRUE(c->BtnMarcar->isVisible());
        EXPECT_TRUE(waitFor([&] { return !c->field(CardField::Nome)->text().isEmpty(); }));
        c->BtnMarcar->click();
        return int(QDialog::Accepted);
    });
    w->BtnConsultaCnpj->click();
    EXPECT_EQ(outside.clipboardText(), QStringLiteral("11222333000181"));
    EXPECT_EQ(postsWith(QStringLiteral("11222333000181")), 1);
    const QList<std::pair<const char*, const char*>> expected{
        {"CGC", "11222333000181"}, {"NOME", "MARIA SILVA MODAS ME"}, {"ENDERECO", "AV BRASIL"},
        {"NUMERO", "3"},           {"COMPLEMENTO", ""},              {"BAIRRO", "SE"},
        {"COD_CEPEND", "01001000"}, {"CIDADE", "SAO PAULO"},         {"ESTADO", "SP"}};
    for (const auto& [column, text] : expected)
        EXPECT_EQ(w->fieldText(QString::fromLatin1(column)), QString::fromUtf8(text)) << column;
    // The second CPF/CNPJ box, on "Dados Complementares", follows.
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("EdCGC2"))->text(), QStringLiteral("11222333000181"));
    w->BtnCancelarClick();
}

// A name, street or district longer than the register's boxes, from the card or from the
// service: each box keeps its beginning and the operator is told which were cut and what
// they kept.
TEST_F(RegisterCnpjButton, ValuesLongerThanTheClientsBoxesAreCutAndTold)
{
    desktop::Settings::setValue(QStringLiteral("cnpj/servicoUrl"), server.base() + QStringLiteral("/api/cnpj/{cnpj}"));
    const QString told = QStringLiteral(
        "Dados maiores que os campos do cliente foram cortados:\n"
        "Nome (40 caracteres): ficou \"DISTRIBUIDORA DE PRODUTOS ALIMENTICIOS D\"\n"
        "Endereço (40 caracteres): ficou \"AVENIDA PRESIDENTE GETULIO DORNELLES VAR\"\n"
        "Bairro (20 caracteres): ficou \"DISTRITO INDUSTRIAL \"");
    const struct {
        const char* source;
        bool service;
    } sources[] = {{"the card", false}, {"the service", true}};
    clifor::TFoCadastroCliFor* w = open();
    for (const auto& c : sources) {
        SCOPED_TRACE(c.source);
        select(w, 10);
        w->BtnAlterarClick();
        ASSERT_EQ(w->state(), clifor::TFoCadastroCliFor::State::Alter);
        qobject_cast<QLineEdit*>(w->fieldControl(QStringLiteral("CGC")))->setText(QStringLiteral("33444555000190"));
        desktop::queueModalHandler([&](QDialog& d) {
            auto* consult = qobject_cast<TfoConsultaCnpj*>(&d);
            if (c.service) {
                EXPECT_TRUE(waitFor([&] { return !consult->field(CardField::Nome)->text().isEmpty(); }));
                for (const consult::CardFieldInfo& info : consult::cardFields())
                    consult->field(info.field)->clear();
                QSignalSpy done(consult, &TfoConsultaCnpj::serviceDone);
                consult->BtnServico->click();
                EXPECT_TRUE(done.wait(15000));
            } else {
                EXPECT_TRUE(waitFor([&] { return !consult->field(CardField::Nome)->text().isEmpty(); }));
            }
            EXPECT_EQ(consult->field(CardField::Nome)->text(),
                      QStringLiteral("DISTRIBUIDORA DE PRODUTOS ALIMENTICIOS DO VALE DO TAQUARI LTDA"));
            dialogs.expectDlg(told, desktop::MsgKind::Warning, desktop::Answer::Ok);
            consult->BtnMarcar->click();
            return int(QDialog::Accepted);
        });
        w->BtnConsultaCnpj->click();
        EXPECT_TRUE(dialogs.allUsed());
        EXPECT_EQ(w->fieldText(QStringLiteral("NOME")), QStringLiteral("DISTRIBUIDORA DE PRODUTOS ALIMENTICIOS D"));
        EXPECT_EQ(w->fieldText(QStringLiteral("ENDERECO")), QStringLiteral("AVENIDA PRESIDENTE GETULIO DORNELLES VAR"));
        EXPECT_EQ(w->fieldText(QStringLiteral("BAIRRO")), QStringLiteral("DISTRITO INDUSTRIAL "));
        EXPECT_EQ(w->fieldText(QStringLiteral("CIDADE")), QStringLiteral("LAJEADO"));
        EXPECT_EQ(w->fieldText(QStringLiteral("COD_CEPEND")), QStringLiteral("95900000"));
        w->BtnCancelarClick();
    }
}

TEST_F(RegisterCnpjButton, APersonsNumberOpensNothingButIsCopied)
{
    clifor::TFoCadastroCliFor* w = open();
    select(w, 20);  // CGC 52998224725, a CPF
    w->BtnAlterarClick();
    w->BtnConsultaCnpj->click();
    EXPECT_EQ(outside.clipboardText(), QStringLiteral("52998224725"));
    EXPECT_TRUE(server.requests().isEmpty());
    w->BtnCancelarClick();
}

}  // namespace
