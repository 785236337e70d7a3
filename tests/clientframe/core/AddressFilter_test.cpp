#include "clientframe/core/AddressFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressFilter, Cases) {
    const struct {
        const char* text;
        const char* filtered;
    } cases[] = {
        {"http://www.example.com", "www.example.com"},
        {"http://www.example.com/", "www.example.com"},
        {"http://www.example.com/path/page.html", "www.example.com"},
        {"https://www.example.com?q=1&r=2", "www.example.com"},
        {"https://www.example.com/search?q=a/b", "www.example.com"},
        {"http://www.example.com#top", "www.example.com"},
        // The port stays, for the target's host:port.
        {"http://www.example.com:8080/index.html", "www.example.com:8080"},
        {"http://www.example.com:8080", "www.example.com:8080"},
        {"ftp://user@ftp.example.com/pub", "ftp.example.com"},
        {"ftp://user:secret@ftp.example.com:2121/pub", "ftp.example.com:2121"},
        // An at-sign in the path goes with the path.
        {"http://www.example.com/~user@home", "www.example.com"},
        // Mail addresses keep the part after the first at-sign.
        {"user@mail.example.com", "mail.example.com"},
        {"mailto:user@mail.example.com", "mail.example.com"},
        {"a@b@c", "b@c"},
        // Plain input is left alone.
        {"www.example.com", "www.example.com"},
        {"host:8080", "host:8080"},
        {"10.0.0.1-10.0.0.3", "10.0.0.1-10.0.0.3"},
        {"a, b,,c", "a, b,,c"},
        {"C:\\hosts\\list.txt", "C:\\hosts\\list.txt"},
        {"/path/without/scheme", "/path/without/scheme"},
        {"", ""},
        {"http://", ""},
        {"://", ""},
        {"@", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clientframe::FilterAddress(c.text), c.filtered) << c.text;
}

} // namespace
