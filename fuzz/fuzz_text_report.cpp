// The text report engine's page writer fed fuzzed layouts and fields: page size and
// compression, header texts, and texts placed anywhere (inside the page buffer or not,
// control sequences, the end-of-line mark, characters Windows-1252 lacks), pages output
// to a file as "VISUALIZAR" writes them.

#include "FuzzInput.h"
#include "reports/TextReport.h"
#include "shell/LoginContext.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

const QString& outputFile()
{
    static const QString path = QDir::temp().filePath(QStringLiteral("vv_fuzz_report_%1.txt").arg(getpid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    reports::PrintState& s = reports::printState();
    s = reports::PrintState();
    s.mode = u'T';
    s.destination = u'V';
    s.outputFileOverride = outputFile();
    const uint8_t compression = in.byte() % 3;
    s.compression = compression == 0 ? reports::kCompressed : compression == 1 ? reports::kNormal : QString();
    // Lines per page as the print dialog's three digits allow; widths the reports use and
    // beyond the buffer.
    s.pageLength = in.number(0, 999);
    s.linesChosen = s.pageLength;
    s.pageWidth = in.number(0, reports::kPageColumns + 40);
    s.currentLine = 99;
    s.pageNumber = 0;
    shell::loginContext().NomeSistema = in.text();
    shell::loginContext().FilialNome = in.text();

    reports::AbreRelatorio();
    reports::LimpaPagina();
    for (int op = 0; op < 24 && !in.empty(); ++op) {
        switch (in.byte() % 6) {
        case 0:
        case 1:
        case 2: {
            // A field of a row placed on the page: lines and columns around the buffer's edges.
            const int line = in.number(-2, reports::kPageLines + 2);
            const int column = in.number(-2, reports::kPageColumns + 2);
            const QString text = in.text();
            reports::EscreveTexto(line, column, text);
            if (reports::cellText(line, column).isEmpty() && line >= 1 && line <= reports::kPageLines &&
                column >= 1 && column <= reports::kPageColumns)
                fuzz::broken("a cell inside the buffer reads empty");
            break;
        }
        case 3: {
            const QString title = in.text();
            const QString subtitle = in.text();
            reports::CabecalhoPagina(title, subtitle);
            break;
        }
        case 4:
            reports::ImprimePagina();
            break;
        case 5:
            (void)reports::toWindows1252(in.text());
            break;
        }
    }
    reports::ImprimePagina();
    reports::FechaRelatorio();

    // Every page output has its page-length lines, each ended by CR LF (a field holding a
    // line end of its own adds to them: the reports cut their texts to the line).
    QFile f(outputFile());
    if (f.open(QIODevice::ReadOnly) && s.pageNumber > 1) {
        const QByteArray out = f.readAll();
        const qsizetype lines = out.count("\r\n");
        if (lines < qsizetype(s.pageLength) * (s.pageNumber - 1))
            fuzz::broken("a page written has fewer than page-length lines");
    }
    return 0;
}
