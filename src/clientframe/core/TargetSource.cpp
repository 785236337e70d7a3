#include "clientframe/core/TargetSource.h"

#include <utility>

namespace clientframe {
namespace {

constexpr const char* kNoValidInput = "No valid input data found in ";

} // namespace

TargetSource::TargetSource(std::string_view addressText, std::string_view queryText, int defaultPort,
                           const ITargetFiles& files)
    : m_address(ClassifyInput(addressText, files), files), m_query(ClassifyInput(queryText, files), files),
      m_defaultPort(defaultPort) {}

NextTarget TargetSource::Make(std::string query) const {
    NextTarget next;
    next.status = NextStatus::Target;
    HostPort hp = SplitHostPort(m_currentAddress, m_defaultPort);
    next.target.address = m_currentAddress;
    next.target.host = std::move(hp.host);
    next.target.port = hp.port;
    next.target.text = next.target.host + ":" + std::to_string(next.target.port);
    next.target.query = std::move(query);
    return next;
}

NextTarget TargetSource::Fail(std::string message) {
    m_finished = true;
    NextTarget next;
    next.status = NextStatus::Error;
    next.error = std::move(message);
    return next;
}

NextTarget TargetSource::Next() {
    if (m_finished) return {};

    if (!m_started) {
        m_started = true;
        // A reversed range would otherwise run through the wrap at 255.255.255.255 until stopped.
        if (AddressInput().IsReversedRange())
            return Fail(AddressInput().text + " is not a valid address range");
        if (QueryInput().IsReversedRange()) return Fail(QueryInput().text + " is not a valid range");
        auto address = m_address.Next();
        if (!address) return Fail(kNoValidInput + AddressInput().text);
        auto query = m_query.Next();
        if (!query) return Fail(kNoValidInput + QueryInput().text);
        m_currentAddress = std::move(*address);
        return Make(std::move(*query));
    }

    if (auto query = m_query.Next()) return Make(std::move(*query));
    auto address = m_address.Next();
    if (!address) {
        m_finished = true;
        return {};
    }
    m_currentAddress = std::move(*address);
    m_query.Restart();
    auto query = m_query.Next();
    if (!query) { // cannot happen: the query input yielded an item before and files are kept
        m_finished = true;
        return {};
    }
    return Make(std::move(*query));
}

} // namespace clientframe
