#pragma once
// A tiny HTTP server on 127.0.0.1 for download tests: every connection gets the response
// registered for its path (raw bytes, status line included), or a 404 page. It runs on its
// own thread because the download blocks the thread that asks for it.
#include <QByteArray>
#include <QList>
#include <QMap>

#include <arpa/inet.h>
#include <atomic>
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
        m_stopping = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }

    int port() const { return m_port; }
    QByteArray url(const char* path) const
    {
        return "http://127.0.0.1:" + QByteArray::number(m_port) + path;
    }

    // The whole response for a path, sent as given, then the connection is closed.
    void setResponse(const QByteArray& path, const QByteArray& raw)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_responses[path] = raw;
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
            QByteArray response;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.append(head);
                const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
                const QByteArray path = first.size() > 1 ? first[1] : QByteArray();
                response = m_responses.value(path, ok("no such page", "404 Not Found"));
            }
            qsizetype sent = 0;
            while (sent < response.size()) {
                const ssize_t n = ::send(c, response.constData() + sent, size_t(response.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QMap<QByteArray, QByteArray> m_responses;
    QList<QByteArray> m_requests;
};
