// What a mail check tells the main window, which keeps the notified-mail list ("account|identifier"
// entries, the messages the user has been told about) and tells the user of new mail. Plain data:
// the view fills it on its thread, the main window reads it while the view waits for the call.
#pragma once

#include <string>
#include <vector>

namespace clientframe {

// One account's part of a check.
struct NewMailReport {
    int newMessages = 0;                  // not in the notified list when the check began
    int unreadMessages = 0;               // not yet notified
    std::string account;                  // the account's full name
    std::vector<std::string> identifiers; // every message the check saw, in listing order
    bool complete = false; // the check saw the whole mailbox (its list replaces the account's entries)
};

} // namespace clientframe
