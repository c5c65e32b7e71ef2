// A tiny HTTP/1.1 server on 127.0.0.1 for the services tests: it answers every request with the
// answer set at the time, or holds the connection open without a word, and keeps what it got.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_http {

// One request as received: the path is as it stood in the request line, and the body holds as many
// bytes as Content-Length announced.
struct request {
    std::string method, path, body;
};

// One background thread accepts and serves connections one after the other. The tests change the
// answer and read the requests from their own thread, so both are kept under m_mutex. Every reply
// closes its connection, so each request arrives on a new one.
class loopback_server {
public:
    loopback_server()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Zeroed, so the port is 0 and the system picks a free one. That lets several test
        // programs run side by side; getsockname below reads back which port it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0)
            throw std::runtime_error("loopback_server: cannot listen");
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, when the socket is listening and every member has its initial value, as
        // the thread uses them from its first moment.
        m_thread = std::thread([this] { serve(); });
    }

    ~loopback_server()
    {
        // The thread looks at this flag between connections, at most 20 ms apart when idle. It is
        // joined before the listener is closed, because it still polls that descriptor.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    loopback_server(const loopback_server&) = delete;
    loopback_server& operator=(const loopback_server&) = delete;

    std::string url(const std::string& path = "/config") const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Applies to requests read from now on and also ends a hold for them. Connections already held
    // stay silent.
    void answer(int status, std::string body, std::string content_type = "application/json")
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
        m_content_type = std::move(content_type);
        m_hold = false;
    }

    // Read the request, then say nothing until the server stops.
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }

    // Returns a copy made under the lock, so a caller can loop over it while more requests arrive.
    std::vector<request> requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // Waits (at most `seconds`) until `count` requests have arrived.
    bool wait_for_requests(std::size_t count, double seconds = 20)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [&] { return m_requests.size() >= count; });
    }

private:
    void serve()
    {
        std::vector<int> held;
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            // The short timeout is what lets the loop notice m_stop when no client connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) continue;
            request r;
            if (!read_request(client, r)) {
                ::close(client);
                // A request that broke off or took too long is not recorded, so the tests count
                // complete ones only.
                continue;
            }
            bool hold_it;
            std::string reply;
            {
                // The request is recorded and its answer chosen under one lock, so a call to
                // answer() takes effect either wholly before or wholly after this request.
                std::lock_guard lock(m_mutex);
                m_requests.push_back(r);
                hold_it = m_hold;
                reply = "HTTP/1.1 " + std::to_string(m_status) + " X\r\nContent-Type: " + m_content_type +
                        "\r\nContent-Length: " + std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                        m_body;
            }
            // Sent before the reply, so wait_for_requests can return while the client is still
            // waiting, which the tests of cancelling need.
            m_arrived.notify_all();
            if (hold_it) {
                held.push_back(client);
                continue;
            }
            // send may take only part of a large reply, so it repeats from where it stopped.
            // MSG_NOSIGNAL turns a client that has hung up into an error return; otherwise SIGPIPE
            // would end the test program.
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += std::size_t(n);
            }
            ::close(client);
        }
        for (int client : held) ::close(client);
    }

    bool read_request(int client, request& r)
    {
        std::string data;
        char buffer[65536];
        std::size_t header_end = std::string::npos;
        std::size_t wanted = 0;
        for (;;) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, std::size_t(n));
            // The end of the headers may be split over two reads, so the search runs over all data
            // so far until it succeeds. Without a Content-Length the body is taken as empty; 16 is
            // the length of the header name with its colon and space.
            if (header_end == std::string::npos && (header_end = data.find("\r\n\r\n")) != std::string::npos) {
                const std::size_t at = data.find("Content-Length: ");
                if (at != std::string::npos && at < header_end) wanted = std::stoul(data.substr(at + 16));
            }
            if (header_end != std::string::npos && data.size() >= header_end + 4 + wanted) break;
        }
        const std::size_t space = data.find(' ');
        r.method = data.substr(0, space);
        // For "POST /collect HTTP/1.1" the spaces are at 4 and 13, so the path is the 13 - 4 - 1 =
        // 8 characters from index 5.
        r.path = data.substr(space + 1, data.find(' ', space + 1) - space - 1);
        r.body = data.substr(header_end + 4, wanted);
        return true;
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    int m_status = 200;
    std::string m_body = "{}";
    std::string m_content_type = "application/json";
    bool m_hold = false;
    std::vector<request> m_requests;
};

// An address on 127.0.0.1 where nothing listens.
inline std::string closed_port_url()
{
    // Binds to port 0 to be given a free port number, then closes the socket without ever
    // listening, so a connection to that port is refused.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config";
}

} // namespace test_http
