// Stands for the suite's electronic-invoice program asked for a taxpayer's register
// entry ("NFe_Cadastro", the alias word, the branch, the tax number's digits): it notes
// its arguments beside the clipboard file and leaves its answer on the clipboard, one
// "marker@value" per line. A tax number it does not know leaves the clipboard as it is.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "../support/FileClipboard.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::FileClipboard clipboard;
    const QStringList args = app.arguments().mid(1);
    QFile noted(testsupport::FileClipboard::path() + QStringLiteral(".args"));
    if (noted.open(QIODevice::WriteOnly | QIODevice::Truncate))
        noted.write(args.join(QLatin1Char('\n')).toUtf8());
    if (args.value(3) != QLatin1String("11222333000181"))
        return 0;
    const QStringList answer{
        QStringLiteral("Ie@0960001234"),
        QStringLiteral("Nome@INDUSTRIA E COMERCIO DE MAQUINAS AGRICOLAS DO VALE DO TAQUARI LTDA"),
        QStringLiteral("Uf@RS"),
        QStringLiteral("Cidade@LAJEADO"),
        QStringLiteral("CodMunic@4311403"),
    };
    desktop::outside().setClipboardText(answer.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return 0;
}
