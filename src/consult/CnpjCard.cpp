/*
 * Turns a CNPJ registration card into field values from one of two sources. From a page's text it
 * takes, for each field, the line that follows its label; from a JSON web service it maps each
 * field through path expressions that settings can override. The kFields table drives both, giving
 * every field its label, settings key and default mapping. markValues and fitToBoxes strip masks
 * and cut values to the client form's box widths, and cutsMessage reports the cuts. CnpjService
 * runs one request at a time under a single-shot timeout and emits answered once for each lookup
 * it accepts, whether that lookup fails early, times out or finishes.
 */
#include "consult/CnpjCard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

#include "common/TextRoutines.h"
#include "desktop/Paths.h"

namespace consult {

namespace {

// The default JSON mappings read BrasilAPI (/api/cnpj/v1/{cnpj}), ReceitaWS (/v1/cnpj/{cnpj})
// and CNPJ.ws (/cnpj/{cnpj}, the firm's data under "estabelecimento").
const std::array<CardFieldInfo, kCardFieldCount> kFields{{
    {CardField::Cnpj, "CNPJ", "NÚMERO DE INSCRIÇÃO", "cnpj", "cnpj|estabelecimento.cnpj"},
    {CardField::Nome, "Nome", "NOME EMPRESARIAL", "nome", "razao_social|nome"},
    {CardField::Logradouro, "Endereço", "LOGRADOURO", "logradouro",
     "logradouro|estabelecimento.tipo_logradouro+estabelecimento.logradouro"},
    {CardField::Numero, "Nro", "NÚMERO", "numero", "numero|estabelecimento.numero"},
    {CardField::Complemento, "Compl.", "COMPLEMENTO", "complemento", "complemento|estabelecimento.complemento"},
    {CardField::Cep, "Cep", "CEP", "cep", "cep|estabelecimento.cep"},
    {CardField::Bairro, "Bairro", "BAIRRO/DISTRITO", "bairro", "bairro|estabelecimento.bairro"},
    {CardField::Municipio, "Municipio", "MUNICÍPIO", "municipio", "municipio|estabelecimento.cidade.nome"},
    {CardField::Uf, "UF", "UF", "uf", "uf|estabelecimento.estado.sigla"},
    {CardField::Situacao, "SITUAÇÃO :", "SITUAÇÃO CADASTRAL", "situacao",
     "descricao_situacao_cadastral|situacao|estabelecimento.situacao_cadastral"},
    {CardField::DataSituacao, "DATA :", "DATA DA SITUAÇÃO CADASTRAL", "dataSituacao",
     "data_situacao_cadastral|data_situacao|estabelecimento.data_situacao_cadastral"},
    {CardField::Motivo, "MOTIVO :", "MOTIVO DE SITUAÇÃO CADASTRAL", "motivo",
     "descricao_motivo_situacao_cadastral|motivo_situacao|estabelecimento.motivo_situacao_cadastral.descricao"},
    {CardField::SituacaoEspecial, "SITUAÇÃO ESPECIAL", "SITUAÇÃO ESPECIAL", "situacaoEspecial",
     "situacao_especial|estabelecimento.situacao_especial"},
    {CardField::DataSituacaoEspecial, "DATA :", "DATA DA SITUAÇÃO ESPECIAL", "dataSituacaoEspecial",
     "data_situacao_especial|estabelecimento.data_situacao_especial"},
    {CardField::CnaePrincipal, "Cnae I", "CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL", "cnaePrincipal",
     "cnae_fiscal+cnae_fiscal_descricao|atividade_principal|"
     "estabelecimento.atividade_principal.subclasse+estabelecimento.atividade_principal.descricao"},
    {CardField::CnaeSecundarias, "Cnae II", "CÓDIGO E DESCRIÇÃO DAS ATIVIDADES ECONÔMICAS SECUNDÁRIAS",
     "cnaeSecundarias", "cnaes_secundarios|atividades_secundarias|estabelecimento.atividades_secundarias"},
}};

// Removes every occurrence of each listed character, so "12.345-678" with ".-" gives "12345678".
QString without(QString text, const QString& characters)
{
    for (const QChar c : characters)
        text.remove(c);
    return text;
}

// Declared ahead because objectText and jsonText call each other to handle nested objects and
// arrays.
QString jsonText(const QJsonValue& v);

// Joins the non-empty member texts with " - " in QJsonObject's key order. Members that give no
// text leave no stray separator.
QString objectText(const QJsonObject& o)
{
    QStringList parts;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString t = jsonText(it.value());
        if (!t.isEmpty())
            parts << t;
    }
    return parts.join(QStringLiteral(" - "));
}

QString jsonText(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString().trimmed();
    // Whole numbers below 1e15 print as integers, so 62173620000 is shown in full instead of
    // QString::number's "6.21736e+10". Other numbers use the default six significant digits.
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    case QJsonValue::Array: {
        // Array elements are joined with "; ", skipping elements that give no text. An array of
        // activity objects therefore becomes "a - b; c - d".
        QStringList parts;
        for (const QJsonValue& e : v.toArray()) {
            const QString t = jsonText(e);
            if (!t.isEmpty())
                parts << t;
        }
        return parts.join(QStringLiteral("; "));
    }
    case QJsonValue::Object:
        return objectText(v.toObject());
    default:  // null, booleans, nothing
        return {};
    }
}

QJsonValue follow(const QJsonObject& object, const QString& path)
{
    // Walks a dotted path such as estabelecimento.cidade.nome. Stepping through anything that is
    // not an object gives Undefined, which jsonText turns into empty text. Keys are trimmed, and
    // letter case still matters.
    QJsonValue at(object);
    for (const QString& key : path.split(QLatin1Char('.'))) {
        if (!at.isObject())
            return QJsonValue(QJsonValue::Undefined);
        at = at.toObject().value(key.trimmed());
    }
    return at;
}

}  // namespace

const std::array<CardFieldInfo, kCardFieldCount>& cardFields()
{
    return kFields;
}

const CardFieldInfo& cardField(CardField f)
{
    // Indexes by the enumerator's value, which relies on kFields listing its entries in CardField
    // order.
    return kFields[static_cast<int>(f)];
}

QString cardLabel(CardField f)
{
    return QString::fromUtf8(cardField(f).label);
}

bool CardValues::empty() const
{
    // True only when every field's text is empty.
    for (const QString& t : text)
        if (!t.isEmpty())
            return false;
    return true;
}

CardValues extractByLabels(const QString& pageText)
{
    CardValues card;
    QString normalised = pageText;
    // "\r\n" and lone "\r" become "\n" first, so the split gives exactly one entry per line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    // The loop stops one line short of the end because the last line has no following value. A
    // line must equal a label exactly and with the same letter case. Every field whose label
    // equals the line takes the next line, and a later repeat of a label overwrites an earlier
    // value.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        for (const CardFieldInfo& f : kFields)
            if (line == QString::fromUtf8(f.label))
                card[f.field] = lines[i + 1].trimmed();
    }
    return card;
}

std::array<QString, kMarkTargetCount> markValues(const CardValues& card)
{
    std::array<QString, kMarkTargetCount> v;
    // The CNPJ loses its dots, dash and slash, the CEP its dot and dash, and the number keeps only
    // what SoDigitos leaves of it. The other targets take the card's text unchanged.
    v[MarkCnpj] = without(card[CardField::Cnpj], QStringLiteral(".-/"));
    v[MarkNome] = card[CardField::Nome];
    v[MarkRua] = card[CardField::Logradouro];
    v[MarkNumero] = common::SoDigitos(card[CardField::Numero]);
    v[MarkComplemento] = card[CardField::Complemento];
    v[MarkBairro] = card[CardField::Bairro];
    v[MarkCep] = without(card[CardField::Cep], QStringLiteral(".-"));
    v[MarkCidade] = card[CardField::Municipio];
    v[MarkUf] = card[CardField::Uf];
    return v;
}

QString markTargetName(MarkTarget target)
{
    static const char* const names[kMarkTargetCount] = {
        "CNPJ", "Nome", "Endereço", "Número", "Complemento", "Bairro", "Cep", "Cidade", "UF"};
    // A target outside the table gives an empty name instead of reading past the array.
    return target >= 0 && target < kMarkTargetCount ? QString::fromUtf8(names[target]) : QString();
}

MarkFill fitToBoxes(const std::array<QString, kMarkTargetCount>& values,
                    const std::array<int, kMarkTargetCount>& widths)
{
    MarkFill fill;
    for (int i = 0; i < kMarkTargetCount; ++i) {
        const QString& given = values[i];
        const int width = widths[i];
        // A width of 0 or less means no limit. A longer value keeps its first `width` characters,
        // and the cut is recorded with both texts: a 60-character name in a 40-wide box keeps 40
        // characters and adds one MarkCut.
        if (width > 0 && given.size() > width) {
            fill.values[i] = given.left(width);
            fill.cuts << MarkCut{static_cast<MarkTarget>(i), width, given, fill.values[i]};
        } else {
            fill.values[i] = given;
        }
    }
    return fill;
}

QString cutsMessage(const QList<MarkCut>& cuts)
{
    // Empty when nothing was cut, so a caller can show it only when it has text. Otherwise it is a
    // heading line followed by one line for each cut.
    if (cuts.isEmpty())
        return {};
    QStringList lines{QStringLiteral("Dados maiores que os campos do cliente foram cortados:")};
    for (const MarkCut& c : cuts)
        lines << QStringLiteral("%1 (%2 caracteres): ficou \"%3\"")
                     .arg(markTargetName(c.target), QString::number(c.width), c.kept);
    return lines.join(QLatin1Char('\n'));
}

bool isRequestPage(const QUrl& url)
{
    // Matches the name as a substring anywhere in the whole URL text, including its query,
    // ignoring letter case.
    return url.toString().contains(QLatin1String(kRequestPageName), Qt::CaseInsensitive);
}

bool isCardPage(const QUrl& url)
{
    return url.toString().contains(QLatin1String(kCardPageName), Qt::CaseInsensitive);
}

QUrl requestPageUrl()
{
    const QString address = desktop::Settings::value(QLatin1String(kRequestPageSetting)).toString().trimmed();
    // A blank setting gives an empty, invalid QUrl. TolerantMode lets addresses with small typing
    // errors through.
    return address.isEmpty() ? QUrl() : QUrl(address, QUrl::TolerantMode);
}

QString serviceCnpj(const QString& text)
{
    // Strips dots, slashes, dashes, spaces and tabs, uppercases the rest, and then accepts only
    // exactly 14 digits or letters. "12.345.678/0001-95" becomes "12345678000195"; anything else
    // returns empty.
    QString t = without(text, QStringLiteral("./- \t")).toUpper();
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Z]{14}$"));
    return shape.match(t).hasMatch() ? t : QString();
}

QUrl serviceUrl(const QString& urlTemplate, const QString& cnpj)
{
    const QString t = urlTemplate.trimmed();
    if (t.isEmpty())
        return {};
    QString address = t;
    // Every "{cnpj}" is replaced. A template without one opens the same address for every CNPJ,
    // and a blank template gives an empty URL.
    address.replace(QStringLiteral("{cnpj}"), cnpj);
    return QUrl(address, QUrl::TolerantMode);
}

QString mapJsonField(const QJsonObject& object, const QString& mapping)
{
    // Alternatives separated by "|" are tried left to right, and the first that yields any text
    // wins. Within one alternative, the paths joined by "+" are concatenated with " - " and empty
    // ones are skipped. With "cnae_fiscal+cnae_fiscal_descricao|atividade_principal", the result
    // is "code - description" when either of the first two paths has text; otherwise it is
    // atividade_principal's text.
    for (const QString& alternative : mapping.split(QLatin1Char('|'))) {
        QStringList parts;
        for (const QString& path : alternative.split(QLatin1Char('+'))) {
            if (path.trimmed().isEmpty())
                continue;
            const QString t = jsonText(follow(object, path.trimmed()));
            if (!t.isEmpty())
                parts << t;
        }
        if (!parts.isEmpty())
            return parts.join(QStringLiteral(" - "));
    }
    return {};
}

QString serviceFieldMapping(CardField f)
{
    const CardFieldInfo& info = cardField(f);
    // A setting under "cnpj/campos/" plus the field's key replaces the default mapping that
    // kFields gives.
    return desktop::Settings::value(QStringLiteral("cnpj/campos/") + QLatin1String(info.setting),
                                    QString::fromUtf8(info.json))
        .toString();
}

ServiceAnswer readServiceAnswer(const QString& cnpj, int httpStatus, const QString& httpReason,
                                const QByteArray& body)
{
    // The checks run in this order: 404, any other status outside 200–299, a body that is not a
    // JSON object, a "status" of ERROR in the body, and finally a result with neither CNPJ nor
    // name. Status 0 skips both HTTP checks.
    ServiceAnswer a;
    const QString notFound = QStringLiteral("CNPJ %1 não encontrado no serviço de consulta.").arg(cnpj);
    if (httpStatus == 404) {
        a.outcome = ServiceAnswer::NotFound;
        a.message = notFound;
        return a;
    }
    // Status 0, meaning no HTTP status, falls through to parsing the body.
    if (httpStatus != 0 && (httpStatus < 200 || httpStatus > 299)) {
        a.outcome = ServiceAnswer::HttpError;
        a.message = QStringLiteral("O serviço de consulta de CNPJ respondeu com o erro HTTP %1%2.")
                        .arg(httpStatus)
                        .arg(httpReason.isEmpty() ? QString() : QStringLiteral(" (") + httpReason + QLatin1Char(')'));
        return a;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Well-formed JSON that is not an object, such as an array, also lands here, with no parser
    // text appended.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        a.outcome = ServiceAnswer::InvalidJson;
        a.message = QStringLiteral("O serviço de consulta de CNPJ não devolveu dados válidos (JSON)%1.")
                        .arg(error.error != QJsonParseError::NoError ? QStringLiteral(": ") + error.errorString()
                                                                     : QString());
        return a;
    }
    const QJsonObject o = doc.object();
    // A body whose "status" is ERROR, compared ignoring case, counts as not found. The service's
    // "message" is appended in parentheses when it has any.
    if (o.value(QStringLiteral("status")).toString().compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0) {
        a.outcome = ServiceAnswer::NotFound;
        const QString said = o.value(QStringLiteral("message")).toString().trimmed();
        a.message = said.isEmpty() ? notFound : notFound + QStringLiteral(" (") + said + QLatin1Char(')');
        return a;
    }
    CardValues card;
    for (const CardFieldInfo& f : kFields)
        card[f.field] = mapJsonField(o, serviceFieldMapping(f.field));
    // Not found only when both CNPJ and name map to nothing; any other field may be empty.
    if (card[CardField::Cnpj].isEmpty() && card[CardField::Nome].isEmpty()) {
        a.outcome = ServiceAnswer::NotFound;
        a.message = notFound;
        return a;
    }
    a.outcome = ServiceAnswer::Found;
    a.card = card;
    return a;
}

CnpjService::CnpjService(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    // The timeout sets timedOut_ before aborting. The finished handler, which the abort triggers,
    // then reports a timeout instead of a network error.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (reply_) {
            timedOut_ = true;
            reply_->abort();
        }
    });
}

CnpjService::~CnpjService()
{
    if (reply_) {
        // Disconnecting first keeps the finished handler from running on a destroyed object when
        // abort emits finished.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void CnpjService::finish(const ServiceAnswer& answer)
{
    emit answered(answer);
}

void CnpjService::lookup(const QString& cnpjText)
{
    // A lookup while a reply is still pending returns at once and emits nothing.
    if (reply_)
        return;
    ServiceAnswer a;
    // Kept in cnpj_ for the finished handler, which needs it for the not-found message.
    cnpj_ = serviceCnpj(cnpjText);
    if (cnpj_.isEmpty()) {
        a.outcome = ServiceAnswer::BadCnpj;
        a.message = QStringLiteral("Informe um CNPJ de 14 caracteres para consultar o serviço.");
        finish(a);
        return;
    }
    const QUrl url = serviceUrl(desktop::Settings::value(QLatin1String(kServiceSetting)).toString(), cnpj_);
    if (url.isEmpty() || !url.isValid()) {
        a.outcome = ServiceAnswer::NoAddress;
        a.message = QStringLiteral("O endereço do serviço de consulta de CNPJ não está configurado (%1).")
                        .arg(QLatin1String(kServiceSetting));
        finish(a);
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    // Redirects are followed only when they do not lower security, so a redirect from https to
    // http is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    timedOut_ = false;
    reply_ = network_->get(request);
    timer_->start(timeoutMs_);
    connect(reply_, &QNetworkReply::finished, this, [this] {
        timer_->stop();
        // reply_ is cleared before answered is emitted, so a slot may start a new lookup.
        // deleteLater keeps the reply readable until control returns to the event loop.
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ServiceAnswer a;
        // Checked first because an aborted reply also has status 0 and would otherwise read as a
        // network error.
        if (timedOut_) {
            a.outcome = ServiceAnswer::Timeout;
            // Seconds are shown with up to three significant digits, so 15000 ms gives "15".
            a.message = QStringLiteral("O serviço de consulta de CNPJ não respondeu em %1 segundos.")
                            .arg(timeoutMs_ / 1000.0, 0, 'g', 3);
        } else if (status == 0) {
            // Status 0 without a timeout means no HTTP answer arrived, so the reply's error text
            // explains why.
            a.outcome = ServiceAnswer::NetworkError;
            a.message = QStringLiteral("Não foi possível acessar o serviço de consulta de CNPJ: ") + reply->errorString();
        } else {
            a = readServiceAnswer(
                cnpj_, status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), reply->readAll());
        }
        finish(a);
    });
}

}  // namespace consult
