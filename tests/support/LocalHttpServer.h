/*
 * Serves HTTP over loopback for tests, one request per connection. The constructor listens on a
 * port the system picks. Each connection gets a buffer that grows until the headers and the
 * Content-Length body have arrived; the request line is then split into method, path and query.
 * The request is recorded before the handler's Response is written with Connection: close. Tests
 * build addresses from base() or url() and inspect the recorded requests afterwards.
 */
#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 for the tests' web pages and services: each
// request is answered by the handler the test gives (one answer, then the connection
// closes) and recorded. Runs on the test's own event loop.
class LocalHttpServer {
public:
    struct Request {
        QByteArray method;
        QString path;  // without the query
        QUrlQuery query;
        QByteArray body;
        // The fields of a form sent by POST (application/x-www-form-urlencoded) or GET.
        QString formValue(const QString& name) const
        {
            // QUrlQuery does not read '+' as a space, so it is replaced first. A field in the body
            // wins over a query-string field of the same name.
            QUrlQuery form(QString::fromUtf8(body).replace(QLatin1Char('+'), QLatin1Char(' ')));
            if (form.hasQueryItem(name))
                return form.queryItemValue(name, QUrl::FullyDecoded);
            return query.queryItemValue(name, QUrl::FullyDecoded);
        }
    };
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        bool hang = false;  // never answer (the connection stays open)
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // One newConnection signal can stand for several pending sockets, so all of them are
            // drained.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system choose a free port, which base() reads back. A failed listen
        // shows only through listening().
        server_.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return server_.isListening(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QUrl url(const QString& path) const { return QUrl(base() + path); }
    const QList<Request>& requests() const { return requests_; }
    // Matches by the end of the path only; the query is ignored.
    QList<Request> requestsTo(const QString& pathEnd) const
    {
        QList<Request> r;
        for (const Request& q : requests_)
            if (q.path.endsWith(pathEnd))
                r << q;
        return r;
    }

private:
    void serve(QTcpSocket* socket)
    {
        // The buffer is shared so it outlives each readyRead call and keeps the partial request
        // between them. Each socket has its own buffer.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            // The headers are not complete yet; wait for more data.
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            // Without a Content-Length header the body is taken as empty.
            qsizetype length = 0;
            for (const QByteArray& l : lines) {
                const int colon = l.indexOf(':');
                if (colon > 0 && l.left(colon).trimmed().toLower() == "content-length")
                    length = l.mid(colon + 1).trimmed().toLongLong();
            }
            // The headers and the blank line take end + 4 bytes. For example, with end 100 and
            // length 20, the handler runs only once 124 bytes are buffered.
            if (buffer->size() < end + 4 + length)
                return;
            Request rq;
            rq.method = first.value(0);
            // The request target "/a/b?x=1" gives path "/a/b" and query x=1.
            const QUrl target(QString::fromUtf8(first.value(1)));
            rq.path = target.path();
            rq.query = QUrlQuery(target);
            rq.body = buffer->mid(end + 4, length);
            buffer->clear();
            requests_.append(rq);
            const Response answer = handler_(rq);
            // No reply is written and the socket is not closed, so the client waits until it gives
            // up or closes the connection itself.
            if (answer.hang)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " " + reason(answer.status) + "\r\n";
            out += "Content-Type: " + answer.contentType + "\r\n";
            out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
            out += answer.body;
            socket->write(out);
            socket->disconnectFromHost();
        });
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        // Any status not listed gets this generic reason phrase.
        default: return "Status";
        }
    }

    QTcpServer server_;
    Handler handler_;
    QList<Request> requests_;
};

}  // namespace testsupport
