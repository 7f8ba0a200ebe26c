#pragma once
#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <array>

#include "consult/CnpjCard.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;

namespace consult {

// The caller's boxes that "Marcar no Cliente" fills, in the order of MarkTarget: CNPJ,
// name, street, number, complement, district, postal code, city, state. A box that is
// gone (or was never given) is passed over.
using CnpjTargets = std::array<QPointer<QLineEdit>, kMarkTargetCount>;

// "foConsultaCnpj": the federal tax office's CNPJ pages in an embedded browser. The
// request page gets the CNPJ whenever it has loaded, and is sent once per "Acessar" (the
// page it brings) and once per "Preencher": an office answering with the request page
// again gets the CNPJ in it, not another submission. The registration card, once loaded,
// is read into the fields by its labels. "Consultar Serviço" asks a JSON service for the
// same data instead. "Marcar no Cliente" copies name and address into the caller's boxes,
// each cut to its box's width, and tells which were cut and what they kept; nothing is
// saved here. Created for each consultation, destroyed when closed.
class TfoConsultaCnpj : public QDialog {
    Q_OBJECT
public:
    explicit TfoConsultaCnpj(QWidget* parent = nullptr);
    ~TfoConsultaCnpj() override;

    QLineEdit* EdCnpj = nullptr;
    QPushButton* BtnAcessar = nullptr;
    QPushButton* BtnPreencher = nullptr;
    QPushButton* BtnServico = nullptr;  // "Consultar Serviço"
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabReceita = nullptr;
    QWidget* TabFonte = nullptr;
    QWidget* TabDados = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;
    QLabel* LbCarregando = nullptr;  // "Carregando ..." over the browser while a page loads
    QPlainTextEdit* MemoFonte = nullptr;
    QPlainTextEdit* MemoDados = nullptr;
    QGroupBox* GbSituacao = nullptr;  // "Situação Cadastral"
    QPushButton* BtnMarcar = nullptr;  // "Marcar no Cliente"

    QLineEdit* field(CardField f) const { return fields_[static_cast<int>(f)]; }
    CardValues values() const;

    void setShowCopy(bool show);
    void setTargets(const CnpjTargets& targets) { targets_ = targets; }
    CnpjService& service() { return *service_; }

    void BtnAcessarClick();
    void BtnPreencherClick();
    void BtnMarcarClick();
    void BtnServicoClick();

signals:
    // A page finished loading and its source is in "Código Fonte".
    void pageShown(const QUrl& url);
    // The card page was read into the fields.
    void cardRead();
    // "Consultar Serviço" has its answer (fields filled, or the message shown).
    void serviceDone();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadStarted();
    void loadFinished(bool ok);
    void fill(bool submit);
    void extract();
    void showCard(const CardValues& card);
    void serviceAnswered(const ServiceAnswer& answer);

    std::array<QLineEdit*, kCardFieldCount> fields_{};
    CnpjTargets targets_;
    CnpjService* service_ = nullptr;
    bool closing_ = false;
    bool submitOnLoad_ = false;  // the request page "Acessar" brings is sent once, by itself
};

// Opens the consultation for a CNPJ of exactly 14 characters (any other text: nothing
// happens) and waits until it is closed; `showCopy` shows "Marcar no Cliente", which
// writes into `targets`.
void ConsultaCnpj(const QString& cnpj, bool showCopy, const CnpjTargets& targets);

}  // namespace consult
