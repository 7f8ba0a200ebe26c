/*
 * Registers a tour step that shows the CNPJ consult over a built-in registration card and waits,
 * for up to 30 seconds, until the card has been read into the boxes.
 */
#include "consult/ui/ConsultaCnpjTour.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QWebEngineView>

#include "consult/ui/ConsultaCnpj.h"
#include "desktop/ui/Tour.h"

namespace consult {

namespace {

// A registration card laid out as the office prints it: each label over its value.
QString demoCard()
{
    // Label and value pairs; the empty reason and the asterisked special-situation entries give
    // fields with no real value.
    const QList<std::pair<const char*, const char*>> items{
        {"NÚMERO DE INSCRIÇÃO", "12.345.678/0001-95<br>MATRIZ"},
        {"DATA DE ABERTURA", "03/11/2005"},
        {"NOME EMPRESARIAL", "VOCALVENDA DEMONSTRACAO COMERCIO DE PECAS LTDA"},
        {"TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA)", "PECAS DEMO"},
        {"CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL",
         "45.30-7-03 - Comércio a varejo de peças e acessórios novos para veículos automotores"},
        {"CÓDIGO E DESCRIÇÃO DAS ATIVIDADES ECONÔMICAS SECUNDÁRIAS",
         "45.20-0-01 - Serviços de manutenção e reparação mecânica de veículos automotores"},
        {"LOGRADOURO", "R DOS ANDRADAS"},
        {"NÚMERO", "1234"},
        {"COMPLEMENTO", "SALA 501"},
        {"CEP", "90.020-008"},
        {"BAIRRO/DISTRITO", "CENTRO HISTORICO"},
        {"MUNICÍPIO", "PORTO ALEGRE"},
        {"UF", "RS"},
        {"SITUAÇÃO CADASTRAL", "ATIVA"},
        {"DATA DA SITUAÇÃO CADASTRAL", "03/11/2005"},
        {"MOTIVO DE SITUAÇÃO CADASTRAL", ""},
        {"SITUAÇÃO ESPECIAL", "********"},
        {"DATA DA SITUAÇÃO ESPECIAL", "********"},
    };
    QString rows;
    for (const auto& [label, value] : items)
        rows += QStringLiteral("<tr><td><font size=\"1\">%1</font><br><b>%2</b></td></tr>\n")
                    .arg(QString::fromUtf8(label), QString::fromUtf8(value));
    return QStringLiteral(
               "<html><body style=\"font-family: Arial, sans-serif\"><center>"
               "<p><b>REPÚBLICA FEDERATIVA DO BRASIL<br>CADASTRO NACIONAL DA PESSOA JURÍDICA</b></p>"
               "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\" width=\"90%\">"
               "<tr><td align=\"center\"><b>COMPROVANTE DE INSCRIÇÃO E DE SITUAÇÃO CADASTRAL</b></td></tr>\n") +
           rows + QStringLiteral("</table></center></body></html>");
}

}  // namespace

void registerConsultaCnpjTourStep()
{
    tour::addStep(QStringLiteral("TfoConsultaCnpj"), []() -> QWidget* {
        auto* w = new TfoConsultaCnpj;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->EdCnpj->setText(QStringLiteral("12345678000195"));
        // Showing the window runs Acessar; the demo card is set right after it, in its place.
        w->show();
        QEventLoop wait;
        // The wait is connected before the card is set, so a cardRead that comes quickly is not
        // missed.
        QObject::connect(w, &TfoConsultaCnpj::cardRead, &wait, &QEventLoop::quit);
        QTimer::singleShot(30000, &wait, &QEventLoop::quit);
        // The base address ends in the card page's name, as the card's own address would. The
        // local loop ends at cardRead or after 30 seconds, and the window is returned either way.
        w->WebBrowser1->setHtml(demoCard(), QUrl(QStringLiteral("http://127.0.0.1/PessoaJuridica/CNPJ/cnpjreva/") +
                                                 QLatin1String(kCardPageName)));
        wait.exec();
        return w;
    });
}

}  // namespace consult
