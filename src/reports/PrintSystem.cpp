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

namespace {

// The queue's refusal before anything is sent: unknown, or stopped (a stopped queue
// would keep the job until someone starts it, unseen by the operator). Empty: it can
// take the job.
QString refusal(const QByteArray& name)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) {
        const QString words = lastWords();
        return words.isEmpty() ? QStringLiteral("a fila não existe") : words;
    }
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    QString stopped;
    if (state && QByteArray(state) == QByteArray::number(IPP_PSTATE_STOPPED)) {
        const char* why = cupsGetOption("printer-state-message", dest->num_options, dest->options);
        const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        stopped = QStringLiteral("a fila está parada (%1)")
                      .arg(QString::fromUtf8(why && *why ? why : (reasons ? reasons : "stopped")));
    }
    cupsFreeDests(1, dest);
    return stopped;
}

HandOver submit(const QString& queue, const QString& file, const QString& title, int optionCount,
                cups_option_t* options)
{
    const QByteArray name = queue.toUtf8();
    const QString refused = refusal(name);
    if (!refused.isEmpty()) {
        cupsFreeOptions(optionCount, options);
        return {false, refused};
    }
    const QByteArray path = file.toLocal8Bit();
    const QByteArray jobTitle = title.toUtf8();
    const int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), path.constData(), jobTitle.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0)
        return {false, lastWords()};
    return {true, {}};
}

}  // namespace

HandOver handToQueue(const QString& queue, const QString& file)
{
    lookUpServer();
    cups_option_t* options = nullptr;
    const int optionCount = cupsAddOption("raw", "true", 0, &options);
    return submit(queue, file, QStringLiteral("VOCALVENDA"), optionCount, options);
}

HandOver handDocumentToQueue(const QString& queue, const QString& file, const QString& title, int copies)
{
    lookUpServer();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (copies > 1)
        optionCount = cupsAddOption("copies", QByteArray::number(copies).constData(), optionCount, &options);
    return submit(queue, file, title.isEmpty() ? QStringLiteral("VOCALVENDA") : title, optionCount, options);
}

}  // namespace reports
