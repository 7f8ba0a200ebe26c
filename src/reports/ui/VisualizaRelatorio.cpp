/*
 * Builds the text-report preview: a read-only, unwrapped monospace view of a printed file's pages
 * and three buttons. showFile stores the file path, a copy of the print state and the split pages,
 * which BotaoPdfClick and BotaoVisualizadorClick then use, so it must run before either button
 * does anything useful. openTextPreview gets the window kept in foVisualizaRelatorio through
 * desktop::showSingle and loads it with the global print state as it stands at the call.
 */
#include "reports/ui/VisualizaRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/Dialogs.h"
#include "desktop/ui/Guard.h"
#include "desktop/Outside.h"
#include "reports/PrintedText.h"
#include "reports/ui/PrintGraphic.h"

namespace reports {

TfoVisualizaRelatorio* foVisualizaRelatorio = nullptr;

// ref_ is built from foVisualizaRelatorio and this window; openTextPreview hands that same global
// to showSingle.
TfoVisualizaRelatorio::TfoVisualizaRelatorio(QWidget* parent) : QWidget(parent), ref_(foVisualizaRelatorio, this)
{
    setObjectName(QStringLiteral("TfoVisualizaRelatorio"));
    // The window is deleted on close, so the next preview builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 640);
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setReadOnly(true);
    // No wrapping keeps each printed line on one screen row, so the report's columns stay aligned.
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Liberation Mono"));
    // The monospace hint lets Qt fall back to another fixed-pitch family when Liberation Mono is
    // absent.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(9);
    Texto->setFont(font);
    BotaoPdf = new QPushButton(QStringLiteral("Salvar em PDF"), this);
    BotaoPdf->setObjectName(QStringLiteral("BotaoPdf"));
    BotaoVisualizador = new QPushButton(QStringLiteral("Abrir no visualizador"), this);
    BotaoVisualizador->setObjectName(QStringLiteral("BotaoVisualizador"));
    BotaoFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BotaoFechar->setObjectName(QStringLiteral("BotaoFechar"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BotaoPdf);
    buttons->addWidget(BotaoVisualizador);
    buttons->addStretch();
    buttons->addWidget(BotaoFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Texto);
    layout->addLayout(buttons);
    desktop::onSignal(BotaoPdf, &QPushButton::clicked, this, QString(), [this] { BotaoPdfClick(); });
    desktop::onSignal(BotaoVisualizador, &QPushButton::clicked, this, QString(), [this] { BotaoVisualizadorClick(); });
    connect(BotaoFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfoVisualizaRelatorio::showFile(const QString& printFile, const PrintState& state)
{
    file_ = printFile;
    state_ = state;
    QFile f(printFile);
    // A file that cannot be opened is split as empty data; the page length comes from the given
    // state.
    pages_ = printedPages(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), state.pageLength);
    QStringList shown;
    for (qsizetype p = 0; p < pages_.size(); ++p) {
        // Every page after the first gets a blank line, "-- página N --" and a blank line; p is
        // zero-based, so the second page reads 2.
        if (p > 0)
            shown << QString() << QStringLiteral("-- página %1 --").arg(p + 1) << QString();
        shown << pages_[p];
    }
    Texto->setPlainText(shown.join(QLatin1Char('\n')));
    setWindowTitle(QStringLiteral("Visualizar relatório - %1").arg(QFileInfo(printFile).fileName()));
}

void TfoVisualizaRelatorio::BotaoPdfClick()
{
    const QFileInfo printed(file_);
    const std::optional<QString> path = desktop::dialogs().inputQuery(
        QStringLiteral("Salvar em PDF"), QStringLiteral("Arquivo PDF:"),
        printed.dir().filePath(printed.completeBaseName() + QStringLiteral(".pdf")));
    // A cancelled prompt or a blank name does nothing; the trimmed path is used from here on.
    if (!path || path->trimmed().isEmpty())
        return;
    // The PDF is drawn from the pages already split and the stored state, not by reading the file
    // again.
    if (!writeTextPagesPdf(pages_, state_, path->trimmed())) {
        desktop::dialogs().messageDlg(QStringLiteral("Não foi possível gravar %1").arg(path->trimmed()),
                                      desktop::MsgKind::Error, desktop::Buttons::Ok);
        return;
    }
    desktop::dialogs().showMessage(QStringLiteral("Relatório gravado em %1").arg(path->trimmed()));
}

void TfoVisualizaRelatorio::BotaoVisualizadorClick()
{
    // Opens the printed file itself, as a local-file URL.
    desktop::outside().openUrl(QUrl::fromLocalFile(file_), false);
}

QWidget* openTextPreview(const QString& printFile)
{
    TfoVisualizaRelatorio* w = desktop::showSingle(foVisualizaRelatorio);
    // The window takes the global print state at this moment, including its page length.
    w->showFile(printFile, printState());
    return w;
}

}  // namespace reports
