#pragma once
#include <QString>
#include <QList>
#include <QStringList>

// The print system (CUPS, through libcups: the server of CUPS_SERVER or the client
// configuration) as the reports reach it: its queues, and the hand-over of a raw print
// file to one of them. Tests reach a private CUPS server.
namespace reports {

struct PrintQueue {
    QString name;         // the queue's name, what a print goes to
    QString description;  // what the system calls the printer (its name when it says nothing)
};
struct PrintQueues {
    bool available = false;  // false: no print system answered (see message)
    QString message;         // the print system's own words when it is not available
    QList<PrintQueue> queues;  // the default queue first, then the others in the system's order
    QString defaultQueue;    // empty when the system has none
};
PrintQueues printQueues();

struct HandOver {
    bool taken = false;  // the print system has the file: it may be deleted
    QString message;     // the print system's own words when it did not take it
};
// Hands a raw file to a queue as a raw job (as `lp -d <queue> -o raw <file>` does):
// refused for an unknown queue and for a stopped one (it would keep the job until
// someone starts it, unseen by the operator). Once taken, CUPS keeps its own copy.
HandOver handToQueue(const QString& queue, const QString& file);
// Hands a document (a PDF page of graphic mode) to a queue, which converts it for its
// printer: `title` names the job, `copies` above 1 asks for that many. Refused as above.
HandOver handDocumentToQueue(const QString& queue, const QString& file, const QString& title, int copies = 1);

}  // namespace reports
