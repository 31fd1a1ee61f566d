/*
 * Fetches a short text over the network and raises a user notification when the version in it is
 * greater than the running one. runAt starts the request and returns; once the reply finishes,
 * handleReply passes the body to evaluateResponse, which extracts the version and gives it to
 * compareVersionString. Failures on the way are only logged, so the user hears of nothing but a
 * newer version.
 */
#include "UpdateCheck.h"

#include "AppInfo.h"
#include "Options.h"
#include "SafeLog.h"
#include "Signaling.h"
#include "UpdateReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

constexpr std::chrono::milliseconds transferTimeout{60000};
constexpr int severityUpdateAvailable = 2;
// A dynamic property under this name marks a reply that was aborted here for its length, which
// tells it apart from a network failure.
constexpr const char* overlongProperty = "quennixOverlong";

// Made on first use and kept until the process ends; replies never outlive it.
QNetworkAccessManager& networkAccess()
{
    // The pointer is never deleted, so no destructor of the manager runs during static
    // destruction, when the application object is already gone.
    static QNetworkAccessManager* const manager = new QNetworkAccessManager;
    return *manager;
}

void logOverlong()
{
    safelog::error("Update check reply is longer than {} bytes and was refused", UpdateCheck::maxReplyBytes);
}

void handleReply(QNetworkReply* reply)
{
    // Tested before error(), because an aborted reply also reports an error and would otherwise be
    // logged as a failed transfer.
    if (reply->property(overlongProperty).toBool()) {
        logOverlong();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        safelog::info("Update check aborted with error: {}", reply->errorString().toStdString());
        return;
    }
    // One byte more than allowed is enough to know the reply is too long.
    const QByteArray body = reply->read(UpdateCheck::maxReplyBytes + 1);
    // A body cut at 257 bytes exceeds the limit of 256, so evaluateResponse refuses it.
    UpdateCheck::evaluateResponse(body.toStdString());
}

} // namespace

void UpdateCheck::run()
{
    runAt(QUrl(QString::fromStdString(AppInfo::getAppUpdateUrl()), QUrl::TolerantMode), transferTimeout);
}

void UpdateCheck::runAt(const QUrl& address, std::chrono::milliseconds timeout)
{
    const std::optional<int> enabled = Options::get().getOption("updateCheck");
    // Only a stored 0 switches the check off; an option without a value leaves it on.
    if (enabled && *enabled == 0) {
        safelog::info("Skipping update check - disabled in options");
        return;
    }
    safelog::info("Starting update check");

    QNetworkRequest request(address);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    // Certificates are verified (Qt's default, never relaxed here); a redirect may not leave HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::string agent = "morvath " + AppInfo::getAppName() + " " + AppInfo::getAppVersionString() + " Update Check";
    request.setRawHeader("User-Agent", QByteArray::fromStdString(agent));

    QNetworkReply* reply = networkAccess().get(request);
    // A reply is a few dozen bytes: stop a longer one as soon as it shows, rather than buffering it.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        // Nothing is read before the reply finishes, so bytesAvailable() is the total received so
        // far. The property keeps a further readyRead from aborting twice.
        if (reply->bytesAvailable() > maxReplyBytes && !reply->property(overlongProperty).toBool()) {
            // Set before abort(), which emits finished and can run handleReply before it returns.
            reply->setProperty(overlongProperty, true);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] { handleReply(reply); });
    // The reply is freed through the event loop, since it is still emitting finished at this
    // point.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void UpdateCheck::evaluateResponse(const std::string& body)
{
    if (static_cast<long long>(body.size()) > maxReplyBytes) {
        logOverlong();
        return;
    }
    safelog::info("Update check received message: {}", body);
    const std::optional<std::string_view> version = updatereply::offeredVersion(body);
    if (!version) {
        safelog::error("Message has unexpected format and didn't get parsed correctly");
        return;
    }
    // The view points into body, hence the copy into a string of its own.
    compareVersionString(std::string(*version));
}

void UpdateCheck::compareVersionString(const std::string& version)
{
    const std::optional<updatereply::Version> offered = updatereply::parseVersion(version);
    if (!offered) {
        safelog::error("Update check could not parse version string '{}'", version);
        return;
    }
    const auto [major, minor, patch] = *offered;
    // long long holds both the int parts of this build and the unsigned 32-bit parts on offer, so
    // the comparisons mix no signs.
    const auto current = [](int part) { return static_cast<long long>(part); };
    const long long runningMajor = current(AppInfo::getVersionMajor());
    const long long runningMinor = current(AppInfo::getVersionMinor());
    const long long runningPatch = current(AppInfo::getVersionPatch());

    // The first part that differs decides: 2.0.5 is newer than 1.9.9 by its major number, while
    // 1.2.3 against 1.2.3 falls through to patch and is not newer.
    const bool newer = major != runningMajor ? major > runningMajor
        : minor != runningMinor             ? minor > runningMinor
                                            : patch > runningPatch;
    if (!newer) {
        safelog::info("Available version {}.{}.{} is not newer than current version {}.{}.{}", major, minor, patch,
                      runningMajor, runningMinor, runningPatch);
        return;
    }
    safelog::info("Available version {}.{}.{} is newer than current version {}.{}.{}", major, minor, patch,
                  runningMajor, runningMinor, runningPatch);
    const std::string message = "New version (" + std::to_string(major) + "." + std::to_string(minor) + "."
        + std::to_string(patch) + ")" + " is available at " + AppInfo::getAppUrl();
    signaling.emitUserNotification(severityUpdateAvailable, message);
}
