/*
 * Implements the program's outside doors on the window system. The clipboard goes through the
 * application's clipboard, and an address is opened by starting a configured opener program
 * detached, with its refusals reported by reason. waitFor first waits quietly and shows a modal
 * "Aguarde" window with a Cancelar button only when the work outlasts that interval.
 * installDesktopOutside makes one static instance the process's doors.
 */
#include "desktop/ui/DesktopOutside.h"

#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/Paths.h"
#include "desktop/ui/QtDialogs.h"

namespace desktop {

void DesktopOutside::setClipboardText(const QString& text)
{
    // Without a clipboard object, setting does nothing and reading gives empty text.
    if (auto* cb = QGuiApplication::clipboard())
        cb->setText(text);
}

QString DesktopOutside::clipboardText()
{
    auto* cb = QGuiApplication::clipboard();
    return cb ? cb->text() : QString();
}

Outside::Refusal DesktopOutside::openAddress(const QUrl& url, bool)
{
    // A missing local file is refused before any opener is looked at, with no program named.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return {Refusal::DocumentNotFound, {}, {}};
    // The opener comes from the setting named by kOpenerSetting; a blank value falls back to
    // kDefaultOpener.
    QString opener = Settings::value(QString::fromLatin1(kOpenerSetting)).toString().trimmed();
    if (opener.isEmpty())
        opener = QString::fromLatin1(kDefaultOpener);
    // Checked beforehand so a missing or non-executable opener is reported with its own reason.
    if (const Refusal why = checkProgram(opener, {}); why.refused())
        return why;
    QProcess p;
    p.setProgram(opener);
    // A local file is passed as a plain path and any other address fully encoded; the maximised
    // flag is not used.
    p.setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    if (p.startDetached())
        return {};
    // When the error is UnknownError the system's words are left empty.
    return {Refusal::FailedToStart, opener, p.error() == QProcess::UnknownError ? QString() : p.errorString()};
}

bool DesktopOutside::waitFor(const QString& text, const std::function<bool()>& done)
{
    // A moment's wait shows nothing.
    QElapsedTimer clock;
    clock.start();
    // The base wait also ends after kQuietWaitMs, so work that finishes sooner never shows a
    // window; its result is ignored and done() is checked again.
    Outside::waitFor(text, [&] { return done() || clock.elapsed() >= kQuietWaitMs; });
    if (done())
        return true;

    QDialog window;
    window.setObjectName(QStringLiteral("foAguarde"));
    window.setWindowTitle(QStringLiteral("Aguarde"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(text, &window);
    label->setObjectName(QStringLiteral("LbAguarde"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* bar = new QProgressBar(&window);
    bar->setRange(0, 0);  // no measure of how long: it just moves
    layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), &window);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    QTimer poll;
    // done() is polled every 20 ms and accepts the window once the work has ended.
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (done())
            window.accept();
    });
    poll.start();
    // The wait succeeds only when the window was accepted and done() still holds after it closes.
    window.resize(380, window.sizeHint().height());
    // Closed by the work's end (accepted) or by the operator (Cancelar, Escape, the title
    // bar's close: rejected).
    return execModal(window) == QDialog::Accepted && done();
}

void installDesktopOutside()
{
    // A static instance that lives to the end of the program, since setOutside does not take
    // ownership.
    static DesktopOutside real;
    setOutside(&real);
}

}  // namespace desktop
