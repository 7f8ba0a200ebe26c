// The CNPJ consult's logic without a browser: reading the registration card by its labels,
// what "Marcar no Cliente" writes, and the JSON service (over a local HTTP server).
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>

#include "consult/CnpjCard.h"
#include "desktop/Paths.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

using consult::CardField;
using consult::CardValues;
using consult::ServiceAnswer;

namespace {

// The card's text as a browser gives it: each label on its line, its value on the next.
QString cardText(const QList<std::pair<const char*, const char*>>& items)
{
    // The two heading lines are not labels, so they show that lines before the first label are
    // skipped and set no field.
    QString text = QStringLiteral("REPÚBLICA FEDERATIVA DO BRASIL\nCADASTRO NACIONAL DA PESSOA JURÍDICA\n");
    // Each pair becomes two lines: the label, then its value. The text ends with a newline after
    // the last value.
    for (const auto& [label, value] : items)
        text += QString::fromUtf8(label) + QLatin1Char('\n') + QString::fromUtf8(value) + QLatin1Char('\n');
    return text;
}

// One extraction case: its name for the failure trace, the page text, and the fields the text must
// fill.
struct ExtractCase {
    const char* name;
    QString text;
    QList<std::pair<CardField, QString>> expected;  // fields not listed must be empty
};

}  // namespace

// Each case is checked against every field that cardFields() lists. A field the case does not
// expect must come out empty, so a label matched by mistake also fails.
TEST(CnpjCard, ExtractionByLabels)
{
    // Traces: "CEP\n90.010-150\nUF" fills Cep, but UF is the last line and has no value line. The
    // repeated UF yields RS, the value after its second occurrence. "NÚMERO DE INSCRIÇÃO" fills
    // Cnpj and "MATRIZ" is skipped, so Numero gets "S/N" only from the bare NÚMERO line. The empty
    // line after MOTIVO leaves Motivo empty, and SITUAÇÃO ESPECIAL is still read as a label.
    const QList<ExtractCase> cases{
        {"street with blanks around it gives the street alone",
         QStringLiteral("LOGRADOURO\n   R DAS FLORES   \nNÚMERO\n 120 \n"),
         {{CardField::Logradouro, QStringLiteral("R DAS FLORES")}, {CardField::Numero, QStringLiteral("120")}}},
        {"a label with blanks and tabs around it still matches",
         QStringLiteral("\t NOME EMPRESARIAL \t\nACME LTDA\n"),
         {{CardField::Nome, QStringLiteral("ACME LTDA")}}},
        {"a label on the last line sets nothing", QStringLiteral("CEP\n90.010-150\nUF"),
         {{CardField::Cep, QStringLiteral("90.010-150")}}},
        {"a repeated label keeps the value after its last occurrence",
         QStringLiteral("UF\nSP\nMUNICÍPIO\nSAO PAULO\nUF\nRS\n"),
         {{CardField::Uf, QStringLiteral("RS")}, {CardField::Municipio, QStringLiteral("SAO PAULO")}}},
        {"labels are whole lines, not prefixes: NÚMERO is not NÚMERO DE INSCRIÇÃO",
         QStringLiteral("NÚMERO DE INSCRIÇÃO\n12.345.678/0001-95\nMATRIZ\nNÚMERO\nS/N\n"),
         {{CardField::Cnpj, QStringLiteral("12.345.678/0001-95")}, {CardField::Numero, QStringLiteral("S/N")}}},
        {"status and its date are told apart",
         QStringLiteral("SITUAÇÃO CADASTRAL\nATIVA\nDATA DA SITUAÇÃO CADASTRAL\n03/11/2005\n"
                        "MOTIVO DE SITUAÇÃO CADASTRAL\n\nSITUAÇÃO ESPECIAL\n********\n"
                        "DATA DA SITUAÇÃO ESPECIAL\n********\n"),
         {{CardField::Situacao, QStringLiteral("ATIVA")},
          {CardField::DataSituacao, QStringLiteral("03/11/2005")},
          {CardField::SituacaoEspecial, QStringLiteral("********")},
          {CardField::DataSituacaoEspecial, QStringLiteral("********")}}},
        {"Windows line ends", QStringLiteral("BAIRRO/DISTRITO\r\n CENTRO \r\nCOMPLEMENTO\r\nSALA 2\r\n"),
         {{CardField::Bairro, QStringLiteral("CENTRO")}, {CardField::Complemento, QStringLiteral("SALA 2")}}},
        {"lower case is not the label", QStringLiteral("nome empresarial\nACME\n"), {}},
        {"activities", cardText({{"CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL", "62.01-5-01 - Software"},
                                 {"CÓDIGO E DESCRIÇÃO DAS ATIVIDADES ECONÔMICAS SECUNDÁRIAS", "Não informada"}}),
         {{CardField::CnaePrincipal, QStringLiteral("62.01-5-01 - Software")},
          {CardField::CnaeSecundarias, QStringLiteral("Não informada")}}},
        {"empty page", QString(), {}},
    };
    for (const ExtractCase& c : cases) {
        // Failures inside the loop carry the case's name, so a failing case can be told apart from
        // the others.
        SCOPED_TRACE(c.name);
        const CardValues card = consult::extractByLabels(c.text);
        // Iterating cardFields() means a field added to the card is checked by every case without
        // editing them.
        for (const consult::CardFieldInfo& info : consult::cardFields()) {
            // want stays empty unless the case lists the field. If a field is listed twice, the
            // later pair wins.
            QString want;
            for (const auto& [f, v] : c.expected)
                if (f == info.field)
                    want = v;
            // Comparing std::string makes gtest print readable text on failure, and the streamed
            // label names the field that differs.
            EXPECT_EQ(card[info.field].toStdString(), want.toStdString()) << info.label;
        }
    }
}

TEST(CnpjCard, CardMissingALabelFillsTheOthers)
{
    // The card holds only two labels, and both are read.
    const CardValues card = consult::extractByLabels(cardText({{"NOME EMPRESARIAL", "ACME"}, {"CEP", "01.001-000"}}));
    EXPECT_EQ(card[CardField::Nome], QStringLiteral("ACME"));
    EXPECT_EQ(card[CardField::Cep], QStringLiteral("01.001-000"));
    // A label missing from the page leaves its field empty; extraction goes on.
    EXPECT_TRUE(card[CardField::Logradouro].isEmpty());
}

// markValues turns a card into the values written to the client, indexed by MarkTarget. CNPJ and
// CEP lose their separators, Numero keeps only its digits, and the other fields pass through as
// they are.
TEST(CnpjCard, WhatMarkingWritesIntoTheClient)
{
    struct Case {
        const char* name;
        QString cnpj, numero, cep;
        QString wantCnpj, wantNumero, wantCep;
    };
    // Traces: "12.345.678/0001-95" gives "12345678000195". "12.ABC.345/01DE-35" gives
    // "12ABC34501DE35", keeping letters in the CNPJ. "7 A" gives "7", because letters are dropped
    // from the number. "S/N" gives an empty number. "KM 1.234, LOTE 5" gives "12345", with every
    // digit joined in order. An empty CNPJ or CEP stays empty.
    const QList<Case> cases{
        {"dotted CNPJ and postal code", QStringLiteral("12.345.678/0001-95"), QStringLiteral("120"),
         QStringLiteral("90.010-150"), QStringLiteral("12345678000195"), QStringLiteral("120"),
         QStringLiteral("90010150")},
        {"alphanumeric CNPJ keeps its letters", QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("7 A"),
         QStringLiteral("01001-000"), QStringLiteral("12ABC34501DE35"), QStringLiteral("7"),
         QStringLiteral("01001000")},
        {"a number without digits is empty", QStringLiteral("12345678000195"), QStringLiteral("S/N"),
         QStringLiteral("01001000"), QStringLiteral("12345678000195"), QString(), QStringLiteral("01001000")},
        {"digits are picked out of the number", QString(), QStringLiteral("KM 1.234, LOTE 5"), QString(), QString(),
         QStringLiteral("12345"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The card starts with every field empty; only the fields set below have values.
        CardValues card;
        card[CardField::Cnpj] = c.cnpj;
        card[CardField::Numero] = c.numero;
        card[CardField::Cep] = c.cep;
        // These six fields are the same in every case and are expected to come out unchanged in
        // their boxes.
        card[CardField::Nome] = QStringLiteral("ACME LTDA");
        card[CardField::Logradouro] = QStringLiteral("R DAS FLORES");
        card[CardField::Complemento] = QStringLiteral("SALA 2");
        card[CardField::Bairro] = QStringLiteral("CENTRO");
        card[CardField::Municipio] = QStringLiteral("PORTO ALEGRE");
        card[CardField::Uf] = QStringLiteral("RS");
        card[CardField::Situacao] = QStringLiteral("ATIVA");
        const auto v = consult::markValues(card);
        EXPECT_EQ(v[consult::MarkCnpj], c.wantCnpj);
        EXPECT_EQ(v[consult::MarkNumero], c.wantNumero);
        EXPECT_EQ(v[consult::MarkCep], c.wantCep);
        EXPECT_EQ(v[consult::MarkNome], QStringLiteral("ACME LTDA"));
        EXPECT_EQ(v[consult::MarkRua], QStringLiteral("R DAS FLORES"));
        EXPECT_EQ(v[consult::MarkComplemento], QStringLiteral("SALA 2"));
        EXPECT_EQ(v[consult::MarkBairro], QStringLiteral("CENTRO"));
        EXPECT_EQ(v[consult::MarkCidade], QStringLiteral("PORTO ALEGRE"));
        EXPECT_EQ(v[consult::MarkUf], QStringLiteral("RS"));
    }
}

// The register's boxes keep CNPJ 14, name 40, street 40, number 10, complement 20,
// district 20, postal code 8, city 40 and state 2 characters: a longer value keeps its
// beginning, and each cut is told with the box's name and what it kept.
TEST(CnpjCard, ValuesLongerThanTheirBoxesAreCutAndNamed)
{
    // The widths follow the order of the boxes in the comment above. fitToBoxes reads them by
    // MarkTarget, the same index as the values.
    const std::array<int, consult::kMarkTargetCount> widths{14, 40, 40, 10, 20, 20, 8, 40, 2};
    // 40 characters: COMERCIO(8)+1+DE(2)+1+PECAS(5)+1+E(1)+1+ACESSORIOS(10)+1+AUTOMOTIV(9) = 40.
    const QString name40 = QStringLiteral("COMERCIO DE PECAS E ACESSORIOS AUTOMOTIV");
    // Cases with an empty kept value expect no cut; the others expect exactly one cut.
    const struct {
        const char* what;
        consult::MarkTarget target;
        QString given;
        QString kept;  // empty: not cut
    } cases[] = {
        {"exactly the width", consult::MarkNome, name40, {}},
        {"one past the width", consult::MarkNome, name40 + QStringLiteral("O"), name40},
        {"accented letters count once", consult::MarkBairro, QStringLiteral("JARDIM SÃO JOÃO DA BOA VISTA"),
         QStringLiteral("JARDIM SÃO JOÃO DA B")},
        {"a two-letter state given whole", consult::MarkUf, QStringLiteral("RIO GRANDE DO SUL"), QStringLiteral("RI")},
        {"empty", consult::MarkComplemento, QString(), {}},
    };
    // Trace for the accented case: "JARDIM SÃO JOÃO DA B" is 6+1+3+1+4+1+2+1+1 = 20 characters,
    // the Bairro width, because each Ã counts as one character.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the box under test has a value, so any cut must come from it.
        std::array<QString, consult::kMarkTargetCount> values;
        values[c.target] = c.given;
        const consult::MarkFill fill = consult::fitToBoxes(values, widths);
        // A value not longer than its box is kept as given and records no cut.
        if (c.kept.isEmpty()) {
            EXPECT_TRUE(fill.cuts.isEmpty());
            EXPECT_EQ(fill.values[c.target], c.given);
            continue;
        }
        EXPECT_EQ(fill.values[c.target], c.kept);
        // ASSERT stops the case before cuts[0] is read when no cut was recorded.
        ASSERT_EQ(fill.cuts.size(), 1);
        EXPECT_EQ(fill.cuts[0].target, c.target);
        // The cut keeps the whole value given, as well as the prefix that went into the box.
        EXPECT_EQ(fill.cuts[0].given, c.given);
        EXPECT_EQ(fill.cuts[0].kept, c.kept);
    }

    // Several at once, in the boxes' order; a box without a width takes any length.
    std::array<QString, consult::kMarkTargetCount> values;
    // The trailing space makes "RS " three characters, so it is cut to "RS" and reported. The
    // value is not trimmed before it is measured.
    values[consult::MarkUf] = QStringLiteral("RS ");
    // name40 plus " LTDA" is 45 characters and is cut back to name40.
    values[consult::MarkNome] = name40 + QStringLiteral(" LTDA");
    values[consult::MarkCidade] = QString(60, QLatin1Char('X'));
    // A width of zero lifts the limit for the city. Its 60 characters pass whole and do not appear
    // in the message.
    std::array<int, consult::kMarkTargetCount> open = widths;
    open[consult::MarkCidade] = 0;
    const consult::MarkFill fill = consult::fitToBoxes(values, open);
    EXPECT_EQ(fill.values[consult::MarkCidade], values[consult::MarkCidade]);
    // UF is set before Nome, yet Nome is listed first, because cuts follow the box order. Each
    // line names the box and its width and quotes only the part kept. The lines are joined by
    // newlines, with none at the end.
    EXPECT_EQ(consult::cutsMessage(fill.cuts),
              QStringLiteral("Dados maiores que os campos do cliente foram cortados:\n"
                             "Nome (40 caracteres): ficou \"COMERCIO DE PECAS E ACESSORIOS AUTOMOTIV\"\n"
                             "UF (2 caracteres): ficou \"RS\""));
    // With no cuts, the message is empty.
    EXPECT_EQ(consult::cutsMessage({}), QString());
}

// Pages are recognised by the file name in the URL path. The host and the query string play no
// part.
TEST(CnpjCard, PagesAreToldApartByName)
{
    EXPECT_TRUE(consult::isRequestPage(QUrl("http://x/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp")));
    EXPECT_FALSE(consult::isCardPage(QUrl("http://x/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp")));
    EXPECT_TRUE(consult::isCardPage(QUrl("http://x/cnpjreva/Cnpjreva_Comprovante.asp?x=1")));
    EXPECT_FALSE(consult::isRequestPage(QUrl("http://x/cnpjreva/Cnpjreva_Comprovante.asp")));
}

// ---- the JSON service ----

namespace {

// The shapes of the common public services.
const char* kBrasilApi = R"({"cnpj":"12345678000195","razao_social":"ACME COMERCIO LTDA","logradouro":"DAS FLORES",
 "descricao_tipo_de_logradouro":"RUA","numero":"120","complemento":"SALA 2","bairro":"CENTRO","cep":"90010150",
 "municipio":"PORTO ALEGRE","uf":"RS","descricao_situacao_cadastral":"ATIVA","data_situacao_cadastral":"2005-11-03",
 "motivo_situacao_cadastral":0,"descricao_motivo_situacao_cadastral":"SEM MOTIVO","situacao_especial":null,
 "data_situacao_especial":null,"cnae_fiscal":6201501,"cnae_fiscal_descricao":"Desenvolvimento de software",
 "cnaes_secundarios":[{"codigo":6202300,"descricao":"Consultoria"},{"codigo":6209100,"descricao":"Suporte"}]})";
// ReceitaWS sends dotted CNPJ and CEP values, and the mapping keeps them as sent.
const char* kReceitaWs = R"({"status":"OK","cnpj":"12.345.678/0001-95","nome":"ACME COMERCIO LTDA",
 "logradouro":"R DAS FLORES","numero":"S/N","complemento":"","bairro":"CENTRO","cep":"90.010-150",
 "municipio":"PORTO ALEGRE","uf":"RS","situacao":"ATIVA","data_situacao":"03/11/2005","motivo_situacao":"",
 "situacao_especial":"","data_situacao_especial":"",
 "atividade_principal":[{"code":"62.01-5-01","text":"Desenvolvimento de software"}],
 "atividades_secundarias":[{"code":"62.02-3-00","text":"Consultoria"}]})";
// CNPJ.ws nests the address under estabelecimento, and the city and state one level deeper.
const char* kCnpjWs = R"({"razao_social":"ACME COMERCIO LTDA","estabelecimento":{"cnpj":"12345678000195",
 "tipo_logradouro":"RUA","logradouro":"DAS FLORES","numero":"120","complemento":null,"bairro":"CENTRO",
 "cep":"90010150","cidade":{"nome":"Porto Alegre"},"estado":{"sigla":"RS"},"situacao_cadastral":"Ativa",
 "data_situacao_cadastral":"2005-11-03","atividade_principal":{"subclasse":"6201501","descricao":"Software"}}})";

}  // namespace

// Runs with no mapping in the settings, so the built-in mapping must read all three answer shapes.
TEST(CnpjService, DefaultMappingReadsTheCommonServices)
{
    testsupport::TempHome home;
    struct Case {
        const char* name;
        const char* json;
        QList<std::pair<CardField, QString>> expected;
    };
    // Traces: the BrasilAPI CNAE number becomes "6201501 - Desenvolvimento de software", and the
    // secondary activities are joined by "; ". A null situacao_especial gives an empty field. The
    // street type is left out for BrasilAPI, but CNPJ.ws gives "RUA - DAS FLORES". CNPJ.ws keeps
    // the city's case ("Porto Alegre").
    const QList<Case> cases{
        {"BrasilAPI", kBrasilApi,
         {{CardField::Cnpj, "12345678000195"},
          {CardField::Nome, "ACME COMERCIO LTDA"},
          {CardField::Logradouro, "DAS FLORES"},
          {CardField::Numero, "120"},
          {CardField::Cep, "90010150"},
          {CardField::Municipio, "PORTO ALEGRE"},
          {CardField::Uf, "RS"},
          {CardField::Situacao, "ATIVA"},
          {CardField::Motivo, "SEM MOTIVO"},
          {CardField::SituacaoEspecial, ""},
          {CardField::CnaePrincipal, "6201501 - Desenvolvimento de software"},
          {CardField::CnaeSecundarias, "6202300 - Consultoria; 6209100 - Suporte"}}},
        {"ReceitaWS", kReceitaWs,
         {{CardField::Cnpj, "12.345.678/0001-95"},
          {CardField::Nome, "ACME COMERCIO LTDA"},
          {CardField::Numero, "S/N"},
          {CardField::Complemento, ""},
          {CardField::Cep, "90.010-150"},
          {CardField::DataSituacao, "03/11/2005"},
          {CardField::CnaePrincipal, "62.01-5-01 - Desenvolvimento de software"},
          {CardField::CnaeSecundarias, "62.02-3-00 - Consultoria"}}},
        {"CNPJ.ws", kCnpjWs,
         {{CardField::Cnpj, "12345678000195"},
          {CardField::Logradouro, "RUA - DAS FLORES"},
          {CardField::Complemento, ""},
          {CardField::Municipio, "Porto Alegre"},
          {CardField::Uf, "RS"},
          {CardField::Situacao, "Ativa"},
          {CardField::CnaePrincipal, "6201501 - Software"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are the CNPJ asked, the HTTP status, the reason phrase (empty here) and
        // the body.
        const ServiceAnswer a = consult::readServiceAnswer(QStringLiteral("12345678000195"), 200, {}, c.json);
        // The service's message is printed when an answer is not Found, so a mapping failure shows
        // its reason.
        ASSERT_EQ(a.outcome, ServiceAnswer::Found) << a.message.toStdString();
        // Only the listed fields are checked; the others of each answer may hold anything.
        for (const auto& [f, v] : c.expected)
            EXPECT_EQ(a.card[f].toStdString(), v.toStdString()) << consult::cardField(f).label;
    }
}

// A setting under cnpj/campos/<field> replaces the built-in path for that field. A dot walks into
// a nested object and "|" separates alternatives. Both alternatives are present here, and the
// first one, empresa.nome_oficial, wins over "nome".
TEST(CnpjService, MappingFromTheSettings)
{
    testsupport::TempHome home;
    desktop::Settings::setValue(QStringLiteral("cnpj/campos/nome"), QStringLiteral("empresa.nome_oficial|nome"));
    desktop::Settings::setValue(QStringLiteral("cnpj/campos/cnpj"), QStringLiteral("documento"));
    const ServiceAnswer a = consult::readServiceAnswer(
        QStringLiteral("12345678000195"), 200, {},
        R"({"documento":"12345678000195","nome":"OUTRO","empresa":{"nome_oficial":"ACME OFICIAL"}})");
    ASSERT_EQ(a.outcome, ServiceAnswer::Found);
    EXPECT_EQ(a.card[CardField::Nome], QStringLiteral("ACME OFICIAL"));
    EXPECT_EQ(a.card[CardField::Cnpj], QStringLiteral("12345678000195"));
}

// Every failing answer leaves the card empty and carries a message for the operator.
TEST(CnpjService, AnswersThatFillNothing)
{
    testsupport::TempHome home;
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        ServiceAnswer::Outcome outcome;
        QString message;
    };
    // The not-found text names the CNPJ that was asked, not one taken from the body; the 404
    // body's own message is ignored.
    const QString notFound = QStringLiteral("CNPJ 12345678000195 não encontrado no serviço de consulta.");
    // A 200 answer whose status is "ERROR" counts as not found, with the service's message added
    // in parentheses. An object with no firm data also counts as not found. An HTTP error shows
    // the status and the reason phrase. Text that is not JSON only needs some message, while a
    // JSON array gets a fixed message.
    const QList<Case> cases{
        {"404", 404, R"({"message":"CNPJ 12345678000195 não encontrado."})", ServiceAnswer::NotFound, notFound},
        {"service's own error", 200, R"({"status":"ERROR","message":"CNPJ inválido"})", ServiceAnswer::NotFound,
         notFound + QStringLiteral(" (CNPJ inválido)")},
        {"object without the firm", 200, R"({"ok":true})", ServiceAnswer::NotFound, notFound},
        {"server error", 500, "oops", ServiceAnswer::HttpError,
         QStringLiteral("O serviço de consulta de CNPJ respondeu com o erro HTTP 500 (Internal Server Error).")},
        {"not JSON", 200, "<html>manutenção</html>", ServiceAnswer::InvalidJson, {}},
        {"JSON but not an object", 200, R"(["12345678000195"])", ServiceAnswer::InvalidJson,
         QStringLiteral("O serviço de consulta de CNPJ não devolveu dados válidos (JSON).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reason phrase is passed only with the 500 status, which the expected message quotes.
        const ServiceAnswer a = consult::readServiceAnswer(QStringLiteral("12345678000195"), c.status,
                                                           c.status == 500 ? QStringLiteral("Internal Server Error")
                                                                           : QString(),
                                                           c.body);
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_TRUE(a.card.empty());
        // An empty expected message means only that some message must be present.
        if (!c.message.isEmpty())
            EXPECT_EQ(a.message.toStdString(), c.message.toStdString());
        else
            EXPECT_FALSE(a.message.isEmpty());
    }
}

// Traces: separators are dropped and letters are uppercased, so "12.abc.345/01de-35" gives
// "12ABC34501DE35". Thirteen or fifteen characters are refused. "12345678#00195" has fourteen
// characters but is refused: a character that is not a digit, a letter or a separator refuses the
// whole value instead of being dropped.
TEST(CnpjService, CnpjAndAddress)
{
    struct Case {
        const char* typed;
        const char* cnpj;  // empty: refused
    };
    for (const Case& c : std::initializer_list<Case>{{"12345678000195", "12345678000195"},
                                                     {"12.345.678/0001-95", "12345678000195"},
                                                     {"12.abc.345/01de-35", "12ABC34501DE35"},
                                                     {"1234567800019", ""},
                                                     {"123456780001955", ""},
                                                     {"12345678#00195", ""},
                                                     {"", ""}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(consult::serviceCnpj(QString::fromUtf8(c.typed)), QString::fromUtf8(c.cnpj));
    }
    // {cnpj} is replaced in place, and the query string around it is kept.
    EXPECT_EQ(consult::serviceUrl(QStringLiteral("https://api.example/cnpj/{cnpj}?x=1"), QStringLiteral("12ABC34501DE35")),
              QUrl(QStringLiteral("https://api.example/cnpj/12ABC34501DE35?x=1")));
    // A template of blanks only gives an empty URL.
    EXPECT_TRUE(consult::serviceUrl(QStringLiteral("  "), QStringLiteral("12345678000195")).isEmpty());
}

namespace {

// Makes the signal-based lookup synchronous. The spy is attached before lookup, so an answer
// emitted inside lookup itself is caught and no wait happens.
ServiceAnswer ask(consult::CnpjService& service, const QString& cnpj)
{
    QSignalSpy spy(&service, &consult::CnpjService::answered);
    service.lookup(cnpj);
    if (spy.isEmpty())
        spy.wait(15000);
    // If nothing arrives within 15 seconds, the answer returned has the message "no answer", so
    // the test's outcome checks fail.
    if (spy.isEmpty())
        return {ServiceAnswer::NoAddress, {}, QStringLiteral("no answer")};
    // The answer is the first argument of the first answered emission, unpacked from its QVariant.
    return spy.first().first().value<ServiceAnswer>();
}

}  // namespace

TEST(CnpjService, OverHttp)
{
    testsupport::TempHome home;
    // The server chooses its reply by the last path segment, the CNPJ. Any CNPJ it does not know
    // gets 404.
    testsupport::LocalHttpServer server([](const testsupport::LocalHttpServer::Request& rq) {
        testsupport::LocalHttpServer::Response r;
        r.contentType = "application/json";
        const QString cnpj = rq.path.section(QLatin1Char('/'), -1);
        if (cnpj == QLatin1String("12ABC34501DE35"))
            r.body = QByteArray(kBrasilApi).replace("12345678000195", "12ABC34501DE35");
        else if (cnpj == QLatin1String("11111111000191"))
            r.hang = true;
        else if (cnpj == QLatin1String("22222222000191"))
            r.status = 503;
        else if (cnpj == QLatin1String("33333333000191"))
            r.body = "{\"cnpj\": ";
        else
            r.status = 404;
        return r;
    });
    ASSERT_TRUE(server.listening());

    // The service is built before the address is set, and the later lookups still use that
    // address. The setting is therefore read at lookup time, not at construction.
    consult::CnpjService service;
    // No address configured: the operator is told which setting, nothing is asked.
    ServiceAnswer a = ask(service, QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(a.outcome, ServiceAnswer::NoAddress);
    EXPECT_TRUE(a.message.contains(QLatin1String("cnpj/servicoUrl")));
    // With no address, no request reaches the server.
    EXPECT_TRUE(server.requests().isEmpty());

    desktop::Settings::setValue(QStringLiteral("cnpj/servicoUrl"), server.base() + QStringLiteral("/api/cnpj/v1/{cnpj}"));
    // Typed dotted and in lower case, but the request path carries the normalised CNPJ.
    a = ask(service, QStringLiteral("12.abc.345/01de-35"));
    ASSERT_EQ(a.outcome, ServiceAnswer::Found) << a.message.toStdString();
    EXPECT_EQ(a.card[CardField::Cnpj], QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(a.card[CardField::Nome], QStringLiteral("ACME COMERCIO LTDA"));
    // Still one request in all, so the earlier NoAddress lookup made none.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/cnpj/v1/12ABC34501DE35"));

    // 99999999000191 matches no route and gets 404, which the service reports as not found.
    a = ask(service, QStringLiteral("99999999000191"));
    EXPECT_EQ(a.outcome, ServiceAnswer::NotFound);
    a = ask(service, QStringLiteral("22222222000191"));
    EXPECT_EQ(a.outcome, ServiceAnswer::HttpError);
    EXPECT_TRUE(a.message.contains(QLatin1String("503")));
    a = ask(service, QStringLiteral("33333333000191"));
    EXPECT_EQ(a.outcome, ServiceAnswer::InvalidJson);

    // A bad CNPJ is refused without asking.
    const qsizetype before = server.requests().size();
    // "123" is refused by serviceCnpj before any request; the count taken just above is unchanged.
    a = ask(service, QStringLiteral("123"));
    EXPECT_EQ(a.outcome, ServiceAnswer::BadCnpj);
    EXPECT_EQ(server.requests().size(), before);

    // A service that never answers is given up (the timeout shortened for the test).
    service.setTimeout(500);
    QElapsedTimer clock;
    clock.start();
    a = ask(service, QStringLiteral("11111111000191"));
    EXPECT_EQ(a.outcome, ServiceAnswer::Timeout);
    EXPECT_TRUE(a.card.empty());
    EXPECT_LT(clock.elapsed(), 5000);
    // After a timeout the service is no longer busy and can take the next lookup.
    EXPECT_FALSE(service.busy());
}
