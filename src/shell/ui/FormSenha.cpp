/*
 * Implements the password dialog that ConfirmaSenha shows and the PasswordPrompt adapter that runs
 * it. installFormSenha installs a static FormSenhaPrompt. Each ask builds a fresh TFormSenha,
 * passes it the Inf_Usuario text, runs it modal and, when it is accepted, returns what typed
 * collects. FormShow decides on each programmatic show whether the operator panel appears. The
 * event filter turns Enter into either moving between fields or accepting.
 */
#include "shell/ui/FormSenha.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "desktop/Dialogs.h"
#include "desktop/ui/QtDialogs.h"
#include "shell/LoginContext.h"
#include "common/ui/KeyPreview.h"

namespace shell {

TFormSenha* FormSenha = nullptr;

namespace {

// The installation variant that shows the access code's Inf_Usuario before asking.
constexpr int kShowsInfUsuario = 164;

QLineEdit* maskedEntry(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class FormSenhaPrompt : public PasswordPrompt {
public:
    std::optional<TypedPassword> ask(int accessCode, const QString& infUsuario) override
    {
        // A new dialog for each question, so no typed text survives from an earlier confirmation.
        TFormSenha dialog;
        dialog.setWindowTitle(QStringLiteral("Entre com a senha ") + QString::number(accessCode));
        dialog.setInfUsuario(infUsuario);
        if (desktop::execModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.typed();
    }
};

}  // namespace

TFormSenha::TFormSenha(QWidget* parent) : QDialog(parent), ref_(FormSenha, this)
{
    setObjectName("FormSenha");
    setWindowTitle(QStringLiteral("Senha de Entrada"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Label1 = new QLabel(QStringLiteral("Senha"), this);
    EdSenha = maskedEntry(this, "EdSenha");
    Label1->setBuddy(EdSenha);

    PanelUsuario = new QWidget(this);
    PanelUsuario->setObjectName("PanelUsuario");
    Label2 = new QLabel(QStringLiteral("Usuário"), PanelUsuario);
    edUsuario = new QLineEdit(PanelUsuario);
    edUsuario->setObjectName("edUsuario");
    edUsuario->setMaxLength(6);
    Label2->setBuddy(edUsuario);
    Label3 = new QLabel(QStringLiteral("Senha"), PanelUsuario);
    edSenhaUsu = maskedEntry(PanelUsuario, "edSenhaUsu");
    edSenhaUsu->setMaxLength(8);
    Label3->setBuddy(edSenhaUsu);
    auto* panel = new QGridLayout(PanelUsuario);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(Label2, 0, 0);
    panel->addWidget(edUsuario, 0, 1);
    panel->addWidget(Label3, 1, 0);
    panel->addWidget(edSenhaUsu, 1, 1);
    // Kept hidden until FormShow decides, so the dialog opens with only the access password field.
    PanelUsuario->hide();

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName("BtnOk");
    BtnOk->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName("BtnCancelar");
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    for (QLineEdit* e : {EdSenha, edUsuario, edSenhaUsu})
        e->installEventFilter(this);
    setTabOrder(EdSenha, edUsuario);
    setTabOrder(edUsuario, edSenhaUsu);
    setTabOrder(edSenhaUsu, BtnOk);
    setTabOrder(BtnOk, BtnCancelar);

    auto* password = new QHBoxLayout;
    password->addWidget(Label1);
    password->addWidget(EdSenha);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    // With a fixed-size constraint the dialog shrinks and grows as the operator panel is hidden or
    // shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(password);
    layout->addWidget(PanelUsuario);
    layout->addLayout(buttons);
}

TFormSenha::~TFormSenha() = default;

void TFormSenha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window;
    // skipping them keeps the fields from being cleared in the middle of typing.
    if (!event->spontaneous())
        FormShow();
}

void TFormSenha::FormShow()
{
    PanelUsuario->hide();
    // For this FatModNf value only, the Inf_Usuario text is shown in a message before the panel
    // decision.
    if (loginContext().FatModNf == kShowsInfUsuario)
        desktop::dialogs().showMessage(infUsuario_);
    PanelUsuario->setVisible(requiresOperator(infUsuario_));
    for (QLineEdit* e : {EdSenha, edUsuario, edSenhaUsu})
        e->clear();
    EdSenha->setFocus();
}

TypedPassword TFormSenha::typed() const
{
    // isVisibleTo checks against the dialog itself, so the answer stays right after exec has
    // hidden the dialog. Without the panel, the operator fields come back empty.
    if (!PanelUsuario->isVisibleTo(this))
        return TypedPassword{EdSenha->text(), {}, {}};
    return TypedPassword{EdSenha->text(), edUsuario->text(), edSenhaUsu->text()};
}

void TFormSenha::EdSenhaEnter()
{
    // With the panel shown, Enter in the access password moves on to the operator code instead of
    // accepting.
    if (PanelUsuario->isVisibleTo(this))
        edUsuario->setFocus();
    else
        accept();
}

bool TFormSenha::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(event)) {
        if (watched == EdSenha) {
            EdSenhaEnter();
            // Returning true consumes the key, so the default OK button is not triggered by it.
            return true;
        }
        if (watched == edUsuario || watched == edSenhaUsu) {
            // In the operator fields, Enter moves focus onward instead of accepting the dialog.
            common::EnterMovesFocus::focusNext(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void installFormSenha()
{
    static FormSenhaPrompt prompt;
    setPasswordPrompt(&prompt);
}

}  // namespace shell
