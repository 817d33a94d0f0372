#pragma once
// An address with query values, built once as (key, value) pairs. The plain address is what the
// program shows, remembers and compares; the wire address is what goes to the server.
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct QueryField {
    std::string key;  // with its separator: "?AA=", "&pswrd=" ...
    std::string value;
};

struct QueryAddress {
    std::string page;  // server base and page
    std::vector<QueryField> fields;

    // The address as built: values as they are.
    [[nodiscard]] std::string address() const;
    // The address sent: every value percent-encoded, so that "&", "#", "%", "+" or a space in a
    // user name, password or title reaches the server as typed.
    [[nodiscard]] std::string wireAddress() const;
};

namespace text {
// Percent-encoding of one query value: RFC 3986 unreserved characters stay, every other byte
// (Windows-1252) becomes %XX; a space is %20.
std::string PercentEncode(std::string_view value);
}  // namespace text

}  // namespace fw
