#pragma once
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace desktop {

// One running copy per title and home folder: the first copy listens; a later
// copy tells it to come forward and must exit without showing anything.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;
    // True when this process is the first copy (and now listens); false when another
    // copy runs: it has been asked to come forward.
    bool claim();
    // The local socket name the first copy with this title listens on; it is
    // unique per title, user and home folder.
    static QString serverName(const QString& title);

signals:
    void activateRequested();  // another copy started: bring the main window forward

private:
    QString key_;
    QLocalServer* server_ = nullptr;
};

}  // namespace desktop
