#pragma once

#include <chrono>
#include <string>

class QUrl;

// Asks the product's web site once for the newest version and tells the user when it is newer than
// this build. Asynchronous: the reply is handled on the main thread by the event loop. Switched off by
// the option "updateCheck".
class UpdateCheck {
public:
    // Replies longer than this are refused unread.
    static constexpr long long maxReplyBytes = 256;

    // Starts the check at the application's update address and returns at once.
    void run();
    // The same for a given address; a transfer that moves no data for transferTimeout is aborted.
    static void runAt(const QUrl& address, std::chrono::milliseconds transferTimeout);

    static void evaluateResponse(const std::string& body);
    static void compareVersionString(const std::string& version);
};
