#pragma once
// A tiny HTTP server on 127.0.0.1 for download tests: every connection gets the response
// registered for its path (raw bytes, status line included), or a 404 page. After the bytes
// the connection is closed, held open without a byte more (a stalled server), or fed
// endlessly. It runs on its own thread because the download blocks the thread that asks for it.
#include <QByteArray>
#include <QList>
#include <QMap>

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~LocalHttpServer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }

    int port() const { return m_port; }
    QByteArray url(const char* path) const
    {
        return "http://127.0.0.1:" + QByteArray::number(m_port) + path;
    }

    // What happens after a response's bytes are sent.
    enum class Then { Close, Stall, Endless };

    // The whole response for a path, sent as given, then the connection is closed (or, with
    // Stall, held open until the server goes; with Endless, fed more bytes until the client
    // hangs up).
    void setResponse(const QByteArray& path, const QByteArray& raw, Then then = Then::Close)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_responses[path] = {raw, then};
    }
    static QByteArray ok(const QByteArray& body, const QByteArray& status = "200 OK")
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // The request heads received so far, in order.
    QList<QByteArray> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    // Blocks until `count` requests have come in; false when the server stops first.
    bool waitForRequests(qsizetype count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_stopping || m_requests.size() >= count; });
        return m_requests.size() >= count;
    }

    // A port on 127.0.0.1 that nothing listens on.
    static int closedPort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    void serve()
    {
        while (!m_stopping) {
            const int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0)
                return;
            QByteArray head;
            char buf[4096];
            while (!head.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                head.append(buf, n);
            }
            Response response;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.append(head);
                const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
                const QByteArray path = first.size() > 1 ? first[1] : QByteArray();
                response = m_responses.value(path, {ok("no such page", "404 Not Found"), Then::Close});
            }
            m_changed.notify_all();
            bool open = sendAll(c, response.raw);
            if (open && response.then == Then::Endless) {
                const QByteArray more(64 * 1024, 'e');
                while (!m_stopping && sendAll(c, more)) {
                }
            } else if (open && response.then == Then::Stall) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return bool(m_stopping); });
            }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    // False when the client has gone.
    static bool sendAll(int c, const QByteArray& bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(c, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    struct Response {
        QByteArray raw;
        Then then = Then::Close;
    };

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QMap<QByteArray, Response> m_responses;
    QList<QByteArray> m_requests;
};
