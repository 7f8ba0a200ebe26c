#include "reports/PrintSystem.h"

#include <cups/cups.h>

namespace reports {

namespace {

QString lastWords()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The server is looked up again at each use (CUPS_SERVER, the client configuration):
// a scheduler started or moved while the program runs is found.
void lookUpServer()
{
    cupsSetServer(nullptr);
}

}  // namespace

PrintQueues printQueues()
{
    PrintQueues q;
    lookUpServer();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        q.message = lastWords();
        return q;
    }
    q.available = true;
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance)
            continue;  // an instance is a set of options on a queue, not a queue
        PrintQueue queue;
        queue.name = QString::fromUtf8(dests[i].name);
        const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options);
        queue.description = info && *info ? QString::fromUtf8(info) : queue.name;
        if (dests[i].is_default) {
            q.defaultQueue = queue.name;
            q.queues.prepend(queue);
        } else {
            q.queues << queue;
        }
    }
    cupsFreeDests(count, dests);
    return q;
}

HandOver handToQueue(const QString& queue, const QString& file)
{
    lookUpServer();
    const QByteArray name = queue.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {false, lastWords()};
    // A stopped queue would keep the job until someone starts it, unseen by the operator.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    QString stopped;
    if (state && QByteArray(state) == QByteArray::number(IPP_PSTATE_STOPPED)) {
        const char* why = cupsGetOption("printer-state-message", dest->num_options, dest->options);
        const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        stopped = QStringLiteral("a fila está parada (%1)")
                      .arg(QString::fromUtf8(why && *why ? why : (reasons ? reasons : "stopped")));
    }
    cupsFreeDests(1, dest);
    if (!stopped.isEmpty())
        return {false, stopped};
    cups_option_t* options = nullptr;
    const int optionCount = cupsAddOption("raw", "true", 0, &options);
    const QByteArray path = file.toLocal8Bit();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), path.constData(), "VOCALVENDA", optionCount,
                                   options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        return {false, lastWords()};
    return {true, {}};
}

}  // namespace reports
