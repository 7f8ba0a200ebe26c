/*
 * Shows a dialog when there is no company to open, explaining from missingText whether the
 * catalogue is absent or empty. Its buttons offer three ways forward, each reporting through
 * done() with an Outcome value. Creating the demo runs a process-wide function that must be set
 * beforehand. Importing opens a modal Paradox import window. The configure button only opens the
 * settings file and leaves the dialog open. Closing the window yields Rejected, which is 0, the
 * same value as Sair.
 */
#include "shell/ui/PrimeiroUso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/Dialogs.h"
#include "desktop/Outside.h"
#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"
#include "desktop/ui/Guard.h"
#include "import/ParadoxImport.h"
#include "shell/CompanySelection.h"
#include "shell/ui/ImportaParadox.h"

namespace shell {

TfoPrimeiroUso::TfoPrimeiroUso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foPrimeiroUso"));
    setWindowTitle(QStringLiteral("VOCALVENDA - Primeiro uso"));
    LbMensagem = new QLabel(missingText(), this);
    LbMensagem->setObjectName(QStringLiteral("LbMensagem"));
    LbMensagem->setWordWrap(true);
    // Lets the user select and copy the paths shown in the message.
    LbMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BtCriarDemo = new QPushButton(QStringLiteral("Criar instalação de demonstração"), this);
    BtCriarDemo->setObjectName(QStringLiteral("BtCriarDemo"));
    BtImportar = new QPushButton(QStringLiteral("Importar dados Paradox..."), this);
    BtImportar->setObjectName(QStringLiteral("BtImportar"));
    BtConfigurar = new QPushButton(QStringLiteral("Configurar pastas..."), this);
    BtConfigurar->setObjectName(QStringLiteral("BtConfigurar"));
    BtSair = new QPushButton(QStringLiteral("Sair"), this);
    BtSair->setObjectName(QStringLiteral("BtSair"));
    desktop::onSignal(BtCriarDemo, &QPushButton::clicked, this, QString(), [this] { BtCriarDemoClick(); });
    desktop::onSignal(BtImportar, &QPushButton::clicked, this, QString(), [this] { BtImportarClick(); });
    desktop::onSignal(BtConfigurar, &QPushButton::clicked, this, QString(), [this] { BtConfigurarClick(); });
    desktop::onSignal(BtSair, &QPushButton::clicked, this, QString(), [this] { done(Sair); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtCriarDemo);
    buttons->addWidget(BtImportar);
    buttons->addWidget(BtConfigurar);
    buttons->addStretch();
    buttons->addWidget(BtSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbMensagem);
    layout->addLayout(buttons);
    // Pressing Enter in the dialog starts the demonstration setup.
    BtCriarDemo->setDefault(true);
    setMinimumWidth(560);
}

QString TfoPrimeiroUso::missingText()
{
    const QString suite = QDir::toNativeSeparators(desktop::Paths::suiteDir());
    // The wording depends on whether the catalogue file exists: if it does, it holds no company;
    // if not, it is missing.
    const QString what = catalogueExists()
                             ? QStringLiteral("O catálogo de empresas (Empresa.db) da pasta do sistema não tem nenhuma "
                                              "empresa.")
                             : QStringLiteral("O catálogo de empresas (Empresa.db) não foi encontrado na pasta do "
                                              "sistema.");
    return QStringLiteral("Nenhuma empresa para abrir.\n\n") + what + QStringLiteral("\nPasta do sistema: ") + suite +
           QStringLiteral("\nArquivo de configurações: ") + QDir::toNativeSeparators(desktop::Paths::settingsFile()) +
           QStringLiteral("\n\nCrie a instalação de demonstração para conhecer o programa, ou indique nas "
                          "configurações as pastas onde estão os dados da empresa (paths/suite, paths/dataRoot) e "
                          "abra o programa de novo. Os dados do sistema antigo (tabelas Paradox) podem ser "
                          "importados com \"Importar dados Paradox...\".");
}

std::function<void()>& TfoPrimeiroUso::createDemo()
{
    // Stays empty until the program assigns it; it is a function-local static, so a single
    // instance is shared by every dialog.
    static std::function<void()> f;
    return f;
}

void TfoPrimeiroUso::BtCriarDemoClick()
{
    // With no function assigned, the click does nothing and the dialog stays open.
    if (!createDemo())
        return;
    try {
        createDemo()();
    } catch (const std::exception& e) {
        desktop::dialogs().messageDlg(QStringLiteral("Não foi possível criar a instalação de demonstração:\n") +
                                          QString::fromLocal8Bit(e.what()),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    // Reports where the installation was made, with the operator and password the user can log in
    // with.
    desktop::dialogs().messageDlg(QStringLiteral("Instalação de demonstração criada em ") +
                                      QDir::toNativeSeparators(desktop::Paths::home()) +
                                      QStringLiteral(".\nOperador 000001, senha ADMIN."),
                                  desktop::MsgKind::Information, desktop::Buttons::Ok);
    done(DemoCriada);
}

void TfoPrimeiroUso::BtImportarClick()
{
    TfoImportaParadox window(paradox::configuredDataDir(), true, this);
    // Closes only when the import was accepted and the catalogue now exists; a cancelled or
    // partial import leaves the dialog up.
    if (desktop::execModal(window) == QDialog::Accepted && catalogueExists())
        done(Importado);
}

void TfoPrimeiroUso::BtConfigurarClick()
{
    // The settings file is plain text: it is made when missing and opened with the
    // desktop's editor.
    const QString file = desktop::Paths::settingsFile();
    // A missing file is created with just a "[paths]" section header, giving the editor something
    // to open; if the write fails, nothing is reported here.
    if (!QFile::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write("[paths]\n");
    }
    // When it does not open, why (the opening program and what kept it), and what to do.
    QString error;
    // When the file cannot be opened, the reason in error is shown together with the file's path,
    // so it can be edited by hand.
    if (!desktop::outside().openUrl(QUrl::fromLocalFile(file), false, &error))
        desktop::dialogs().messageDlg(error + QStringLiteral("\n\nAbra o arquivo de configurações em um editor de texto:\n") +
                                          QDir::toNativeSeparators(file),
                                      desktop::MsgKind::Information, desktop::Buttons::Ok);
}

}  // namespace shell
