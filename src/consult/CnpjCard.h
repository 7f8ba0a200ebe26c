#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <array>

class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace consult {

// A firm's registration card as the federal tax office prints it: one text per item,
// each found in the page's text under its label.
enum class CardField {
    Cnpj,
    Nome,
    Logradouro,
    Numero,
    Complemento,
    Cep,
    Bairro,
    Municipio,
    Uf,
    Situacao,
    DataSituacao,
    Motivo,
    SituacaoEspecial,
    DataSituacaoEspecial,
    CnaePrincipal,
    CnaeSecundarias,
};
inline constexpr int kCardFieldCount = 16;

struct CardFieldInfo {
    CardField field;
    const char* caption;  // the window's caption of the field
    const char* label;    // the label the card prints the item under (UTF-8)
    const char* setting;  // the key of its JSON mapping under cnpj/campos/
    const char* json;     // the default mapping (see serviceFieldPaths)
};
// Every field, in the order above.
const std::array<CardFieldInfo, kCardFieldCount>& cardFields();
const CardFieldInfo& cardField(CardField f);
QString cardLabel(CardField f);

// The card's values, indexed by CardField.
struct CardValues {
    std::array<QString, kCardFieldCount> text;
    QString& operator[](CardField f) { return text[static_cast<int>(f)]; }
    const QString& operator[](CardField f) const { return text[static_cast<int>(f)]; }
    bool empty() const;
};

// Reads the card out of the page's text: for each line, with the blanks around it
// removed, that equals a field's label, the next line (blanks around it removed) is the
// field's value. A label on the last line gives nothing; a label printed several times
// keeps the value after its last occurrence; a label the page lacks leaves its field empty.
CardValues extractByLabels(const QString& pageText);

// What "Marcar no Cliente" writes into the client's boxes, in the caller's order:
// CNPJ, name, street, number, complement, district, postal code, city, state.
enum MarkTarget { MarkCnpj, MarkNome, MarkRua, MarkNumero, MarkComplemento, MarkBairro, MarkCep, MarkCidade,
                  MarkUf, kMarkTargetCount };
// The CNPJ without ".", "-" and "/"; the number's digits only; the postal code without
// "." and "-"; the other texts as the card gives them.
std::array<QString, kMarkTargetCount> markValues(const CardValues& card);
// Each box's name as the operator knows it, in MarkTarget order.
QString markTargetName(MarkTarget target);

// A value longer than its box (the register keeps each field to a width): the box, the
// value as given and what the box keeps of it.
struct MarkCut {
    MarkTarget target;
    int width = 0;
    QString given;
    QString kept;
};
struct MarkFill {
    std::array<QString, kMarkTargetCount> values;  // as the boxes keep them
    QList<MarkCut> cuts;                          // in MarkTarget order
};
// The values cut to their boxes' widths (0 or less: the box takes any length), each cut
// noted.
MarkFill fitToBoxes(const std::array<QString, kMarkTargetCount>& values,
                    const std::array<int, kMarkTargetCount>& widths);
// What the operator is told of the values cut: one line per box, its name, its width and
// what it kept.
QString cutsMessage(const QList<MarkCut>& cuts);

// The page addresses and the names that tell the request page and the card apart.
inline constexpr const char* kRequestPageName = "Cnpjreva_Solicitacao2.asp";
inline constexpr const char* kCardPageName = "Cnpjreva_Comprovante.asp";
bool isRequestPage(const QUrl& url);
bool isCardPage(const QUrl& url);
// The request page's address (setting cnpj/consultaUrl; no built-in value: empty when unset).
inline constexpr const char* kRequestPageSetting = "cnpj/consultaUrl";
inline constexpr const char* kServiceSetting = "cnpj/servicoUrl";
QUrl requestPageUrl();

// ---- the JSON service ----

// The CNPJ the service is asked for: the 14 letters and digits of `text` once ".", "/",
// "-" and blanks are gone (letters upper-cased); empty when that is not 14 characters.
QString serviceCnpj(const QString& text);
// The template's "{cnpj}" replaced by the CNPJ; empty for an empty template.
QUrl serviceUrl(const QString& urlTemplate, const QString& cnpj);

// A field's mapping: alternatives separated by "|", the first that gives a text wins;
// an alternative is one or more paths joined by "+" (their texts joined with " - "); a
// path is keys separated by "." into nested objects ("estabelecimento.cidade.nome"). A
// path that ends on an array gives its elements' texts joined with "; ", an element that
// is an object its values (in key order) joined with " - ".
QString mapJsonField(const QJsonObject& object, const QString& mapping);
// The mapping of each field: the setting cnpj/campos/<key>, else the default, which
// reads the field names of the common public CNPJ services.
QString serviceFieldMapping(CardField f);

struct ServiceAnswer {
    enum Outcome { Found, NotFound, HttpError, InvalidJson, Timeout, NetworkError, NoAddress, BadCnpj } outcome =
        NoAddress;
    CardValues card;  // filled only when Found
    QString message;  // the operator's message when not Found
};
// Reads a service's answer: the HTTP status (0: none), the body. A 404, an object whose
// "status" is "ERROR" or an object from which neither a CNPJ nor a name can be read is an
// unknown CNPJ.
ServiceAnswer readServiceAnswer(const QString& cnpj, int httpStatus, const QString& httpReason,
                                const QByteArray& body);

// Asks the service (setting cnpj/servicoUrl) for one CNPJ at a time, without blocking;
// gives up after the timeout (10 s unless told otherwise).
class CnpjService : public QObject {
    Q_OBJECT
public:
    explicit CnpjService(QObject* parent = nullptr);
    ~CnpjService() override;
    void setTimeout(int ms) { timeoutMs_ = ms; }
    bool busy() const { return reply_ != nullptr; }
    // Starts a lookup; `answered` follows (at once for a bad CNPJ or a missing address).
    void lookup(const QString& cnpjText);

signals:
    void answered(const consult::ServiceAnswer& answer);

private:
    void finish(const ServiceAnswer& answer);
    QNetworkAccessManager* network_;
    QNetworkReply* reply_ = nullptr;
    QTimer* timer_;
    QString cnpj_;
    int timeoutMs_ = 10000;
    bool timedOut_ = false;
};

}  // namespace consult
