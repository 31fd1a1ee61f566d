/*
 * Tests the update check at two levels: reply texts and version strings are handed straight to its
 * static functions, and whole requests run against servers on the loopback address. Outcomes are
 * read from two places, the log lines held by a LogCapture and the userNotification signals that
 * the fixture collects. Network results arrive only while the event loop turns, so those tests
 * start the check with runAt and then spin in waitFor until the expected log line appears. The
 * option "updateCheck" has to be on before a run, or nothing is sent.
 */
#include <AppInfo.h>
#include <Options.h>
#include <Signaling.h>
#include <UpdateCheck.h>

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace {

using namespace std::chrono_literals;

// A one-page HTTP server on 127.0.0.1 for the duration of a test: it records each request's head and
// answers with the given reply text (nothing at all for an empty one). It closes with the test.
class LocalHttpServer {
public:
    explicit LocalHttpServer(QByteArray reply) : reply(std::move(reply))
    {
        // Port 0 lets the system pick a free port, which url() then reads back, so a test never
        // collides with a port in use.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                socket->setParent(&server);
                // The socket is also the context object, so the connection ends with the socket it
                // captures.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    QUrl url() const { return QUrl(QString("http://127.0.0.1:%1/UpdateCheck.php").arg(server.serverPort())); }
    const QList<QByteArray>& requests() const { return heads; }

    // Content-Length is computed from the body, so even the empty and the 40000-digit bodies
    // arrive as well-formed replies and only their content is judged.
    static QByteArray ok(const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void answer(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so they are gathered per socket until the blank
        // line that ends the head; "GET /Upd" alone, for example, stays in pending and gets no
        // answer yet.
        pending[socket] += socket->readAll();
        if (!pending[socket].contains("\r\n\r\n"))
            return;
        heads << pending.take(socket);
        if (reply.isEmpty())
            return; // silent: the connection stays open and unanswered
        socket->write(reply);
        // The socket closes only after the written reply has gone out.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QByteArray reply;
    QHash<QTcpSocket*, QByteArray> pending;
    QList<QByteArray> heads;
};

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
    // The condition is tested before the first pass, so one that already holds handles no events
    // here. Each pass is capped at 20 ms so that condition and deadline are looked at again soon.
    const QDeadlineTimer deadline(limit);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents called outside a running event loop leaves deleteLater objects alive, so they
    // are deleted here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return condition();
}

// Switches the check on before each test and records every notification as a pair of severity and
// text.
class UpdateCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options::get().setOption("updateCheck", 1);
        connection = QObject::connect(&signaling, &Signaling::userNotification, [this](int severity, const QVariant& text) {
            notifications.emplace_back(severity, text.toString().toStdString());
        });
    }
    // The lambda captures the fixture without a context object, so it has to be disconnected
    // before the fixture goes; a later signal would otherwise call into a destroyed object.
    void TearDown() override { QObject::disconnect(connection); }

    std::vector<std::pair<int, std::string>> notifications;
    QMetaObject::Connection connection;
};

TEST_F(UpdateCheckTest, NewerVersionNotifiesTheUser)
{
    LogCapture log;
    UpdateCheck::evaluateResponse("w1.2.0m1.3.0");
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].first, 2);
    EXPECT_EQ(notifications[0].second, "New version (1.3.0) is available at " + AppInfo::getAppUrl());
    EXPECT_TRUE(log.contains("Update check received message: w1.2.0m1.3.0"));
    EXPECT_TRUE(log.contains("Available version 1.3.0 is newer than current version 1.2.0"));
}

TEST_F(UpdateCheckTest, VersionsAreComparedAsNumbers)
{
    // The table below holds only for this current version, so the test stops here if it differs.
    ASSERT_EQ(AppInfo::getAppVersionString(), "1.2.0");
    // "1.10.0" is newer because 10 > 2, though as text it sorts before "1.2.0". Leading zeros
    // don't count: "01.02.001" is 1.2.1, and "1.02.0" equals the current version.
    const std::pair<const char*, bool> cases[] = {
        {"1.2.1", true},  {"1.3.0", true},  {"2.0.0", true},   {"1.10.0", true},  {"01.02.001", true},
        {"1.2.0", false}, {"1.1.9", false}, {"0.99.99", false}, {"1.02.0", false},
    };
    for (const auto& [version, newer] : cases) {
        notifications.clear();
        // A fresh capture for each case keeps a line logged for an earlier version from satisfying
        // this one.
        LogCapture log;
        UpdateCheck::compareVersionString(version);
        EXPECT_EQ(notifications.size(), newer ? 1u : 0u) << version;
        EXPECT_EQ(log.contains("is not newer than current version 1.2.0"), !newer) << version;
    }
}

TEST_F(UpdateCheckTest, OtherRepliesOnlyLog)
{
    // A reply can fail at two stages: the whole text must first fit the w...m... format, then the
    // part after the m must parse as three numbers. "wm1..3" passes the first and fails the
    // second.
    const std::string formatError = "Message has unexpected format and didn't get parsed correctly";
    const std::string parseError = "Update check could not parse version string ";
    // The number after the w is not what gets compared: "w9.9.9m1.2.0" is still measured against
    // 1.2.0. Wrapped to 32 bits, 4294967297.0.0 would read as 1.0.0. The last body needs its
    // explicit length of 8, since a plain literal would end at the zero byte and become "wm1.3".
    const std::pair<std::string, std::string> cases[] = {
        {"w9.9.9m1.2.0", "Available version 1.2.0 is not newer than current version 1.2.0"},
        {"w1.2.0m1.3.0\n", formatError},
        {" w1.2.0m1.3.0", formatError},
        {"w1.2.0m1.3.0 x", formatError},
        {"w1.2.0 m1.3.0", formatError},
        {"", formatError},
        {"<html>busy</html>", formatError},
        {"w1.0m", parseError + "''"},
        {"wm1..3", parseError + "'1..3'"},
        {"wm1.2.", parseError + "'1.2.'"},
        {"wm1.2.3.4", parseError + "'1.2.3.4'"},
        {"wm.", parseError + "'.'"},
        // numbers beyond 32 bits would wrap to small ones
        {"wm1.2.4294967296", parseError + "'1.2.4294967296'"},
        {"wm4294967297.0.0", parseError + "'4294967297.0.0'"},
        {"wm99999999999999999999999.0.0", parseError + "'99999999999999999999999.0.0'"},
        {std::string("wm1.3\0.0", 8), formatError},
    };
    for (const auto& [body, message] : cases) {
        LogCapture log;
        UpdateCheck::evaluateResponse(body);
        EXPECT_TRUE(log.contains(message)) << body << " -> " << testing::PrintToString(log.lines());
    }
    // The list is not cleared between cases, so this one check covers the whole table.
    EXPECT_TRUE(notifications.empty());
}

TEST_F(UpdateCheckTest, LongRepliesAreRefusedUnread)
{
    // Far longer than any reply; a backtracking matcher runs out of stack on bodies like these.
    const std::string longBody = "w" + std::string(40000, '1') + "m1.3.0";
    LogCapture log;
    UpdateCheck::evaluateResponse(longBody);
    // Seven characters plus maxReplyBytes nines go just seven over the limit, where the first body
    // is far beyond it.
    UpdateCheck::evaluateResponse("w1.2.0m" + std::string(UpdateCheck::maxReplyBytes, '9'));
    // Two calls, two lines: a refused reply leaves no further message, such as a format error.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Update check reply is longer than 256 bytes and was refused"));
    EXPECT_TRUE(notifications.empty());
}

// One reply to serve and what has to follow; an empty reply makes the server stay silent, so that
// the check's own time limit must end the wait.
struct ServedCase {
    const char* label;
    QByteArray reply;
    std::string logged;
    bool notifies;
};

TEST_F(UpdateCheckTest, RequestsTheAddressAndHandlesWhatComesBack)
{
    const ServedCase cases[] = {
        {"newer", LocalHttpServer::ok("w1.2.0m1.3.0"), "Available version 1.3.0 is newer", true},
        {"older", LocalHttpServer::ok("w1.2.0m1.1.0"), "is not newer than current version", false},
        {"malformed", LocalHttpServer::ok("w1.2.0m1.3.0\r\n"), "Message has unexpected format", false},
        {"empty", LocalHttpServer::ok(""), "Message has unexpected format", false},
        {"overlong", LocalHttpServer::ok("w" + QByteArray(40000, '1') + "m1.3.0"), "was refused", false},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         "Update check aborted with error: ", false},
        {"closed", "garbage", "Update check aborted with error: ", false},
        {"silent", "", "Update check aborted with error: ", false},
    };
    for (const ServedCase& c : cases) {
        notifications.clear();
        LocalHttpServer server(c.reply);
        LogCapture log;
        // The 500 ms limit is well below the 5 s that waitFor allows, so the silent case logs its
        // error in time.
        UpdateCheck::runAt(server.url(), 500ms);
        EXPECT_TRUE(log.contains("Starting update check")) << c.label;
        EXPECT_TRUE(waitFor([&] { return log.contains(c.logged); })) << c.label << ": " << testing::PrintToString(log.lines());
        // Checked as soon as the log line is seen, so the notification must come in the same round
        // of events as that line.
        EXPECT_EQ(notifications.size(), c.notifies ? 1u : 0u) << c.label;
        // A broken answer may be asked again by the network layer.
        ASSERT_GE(server.requests().size(), 1) << c.label;
        const QByteArray head = server.requests()[0];
        EXPECT_TRUE(head.startsWith("GET /UpdateCheck.php HTTP/1.1\r\n")) << head.toStdString();
        // The line breaks on both sides pin the header as a whole line, with nothing before or
        // after it.
        EXPECT_TRUE(head.contains("\r\nUser-Agent: morvath Quennix 1.2.0 Update Check\r\n")) << head.toStdString();
    }
}

TEST_F(UpdateCheckTest, SwitchedOffSendsNothing)
{
    Options::get().setOption("updateCheck", 0);
    LocalHttpServer server(LocalHttpServer::ok("w1.2.0m1.3.0"));
    LogCapture log;
    UpdateCheck::runAt(server.url(), 500ms);
    // The ordinary entry point must obey the option too; together with runAt it accounts for the
    // two log lines expected below.
    UpdateCheck().run();
    // Here running out of time is the success: 300 ms of event handling give a wrongly sent
    // request the chance to arrive.
    EXPECT_FALSE(waitFor([&] { return !server.requests().isEmpty(); }, 300ms));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Skipping update check - disabled in options"));
    EXPECT_TRUE(notifications.empty());
    // The options outlive the test, so the switch is put back for whatever runs next in this
    // process.
    Options::get().setOption("updateCheck", 1);
}

TEST_F(UpdateCheckTest, CertificatesAreVerified)
{
    // A local HTTPS server whose self-made certificate no authority vouches for: the check must give up
    // before it sends its request.
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString certPath = folder.filePath("cert.pem");
    const QString keyPath = folder.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certPath});
    // Also covers a missing openssl program, since waitForFinished returns false when the process
    // never started.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl could not make a certificate";
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    QSslServer server;
    server.setSslConfiguration(tls);
    QByteArray received;
    int handshakes = 0;
    QObject::connect(&server, &QSslServer::startedEncryptionHandshake, [&](QSslSocket*) { ++handshakes; });
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->setParent(&server);
            QObject::connect(socket, &QTcpSocket::readyRead, [&received, socket] { received += socket->readAll(); });
        }
    });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    LogCapture log;
    UpdateCheck::runAt(QUrl(QString("https://127.0.0.1:%1/UpdateCheck.php").arg(server.serverPort())), 2000ms);
    EXPECT_TRUE(waitFor([&] { return log.contains("Update check aborted with error: "); }))
        << testing::PrintToString(log.lines());
    // Shows that the client reached the TLS handshake; a refused connection would log the same
    // error and prove nothing about certificates.
    EXPECT_GE(handshakes, 1);
    // Would hold the decrypted request if the client had accepted the certificate and gone on.
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();
    EXPECT_TRUE(notifications.empty());
}

} // namespace
