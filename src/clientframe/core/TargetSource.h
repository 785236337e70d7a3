// The sequence of targets of one run: every item of the address field combined with every item of
// the query field, addresses outermost. The client view creates a TargetSource when Go starts and
// calls Next() for the first query and again each time a query ends; it drops the source when the
// run stops (which also lets go of any file it read).
#pragma once

#include "clientframe/core/TargetInput.h"

#include <string>
#include <string_view>

namespace clientframe {

struct Target {
    std::string address; // the address item as read, e.g. "host:8080" or "10.0.0.7"
    std::string host;    // the address item before its first ":"
    int port = 0;        // the port after that ":", else the default port
    std::string text;    // "%s:%d" of host and port, as shown to the user
    std::string query;   // the query item; empty when the query field is empty
};

enum class NextStatus {
    Target, // target holds the next combination
    End,    // every combination has been yielded
    Error,  // nothing can run; error holds the text to show (only ever from the first call)
};

struct NextTarget {
    NextStatus status = NextStatus::End;
    Target target;
    std::string error;
};

class TargetSource {
public:
    // Classifies both texts at once. `files` must outlive the source.
    TargetSource(std::string_view addressText, std::string_view queryText, int defaultPort,
                 const ITargetFiles& files = DiskFiles());

    [[nodiscard]] const TargetInput& AddressInput() const { return m_address.Input(); }
    [[nodiscard]] const TargetInput& QueryInput() const { return m_query.Input(); }
    // Either field holds several targets; errors of such a run belong in the output pane.
    [[nodiscard]] bool IsMultiTarget() const {
        return AddressInput().multiTarget || QueryInput().multiTarget;
    }

    // The next (address, query) pair. The first call reports an input that yields nothing:
    //   "No valid input data found in <field text>" (a file that cannot be read, a file or list
    //   without items), "<text> is not a valid address range" for an address range whose start lies
    //   above its end, "<text> is not a valid range" for such a range in the query field.
    // After End or Error every further call answers End.
    [[nodiscard]] NextTarget Next();

private:
    [[nodiscard]] NextTarget Make(std::string query) const;
    [[nodiscard]] NextTarget Fail(std::string message);

    InputItems m_address;
    InputItems m_query;
    int m_defaultPort;
    bool m_started = false;
    bool m_finished = false;
    std::string m_currentAddress;
};

} // namespace clientframe
