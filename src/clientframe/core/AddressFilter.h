// Cleaning of text typed or pasted into an address field while the "Address Filter" setting is on:
// a web or mail address is reduced to its host name, so that pasting a link just works.
#pragma once

#include <string>
#include <string_view>

namespace clientframe {

// With "://": drops the scheme and cuts the rest before the first "/", "?" or "#". Then, with an
// at-sign: drops everything up to and including the first one (the user part). A port stays, so
// "http://host:8080/x" gives "host:8080", which the target iteration turns into host and port.
[[nodiscard]] std::string FilterAddress(std::string_view text);

} // namespace clientframe
