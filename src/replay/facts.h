#pragma once
// The replay's output: one fact a line. As text, the kind then its fields separated by TAB, each
// field's "\", CR, LF and TAB escaped as "\\", "\r", "\n", "\t" (UTF-8); with --json, one JSON
// object a line with the kind as "fact" and the fields by name.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fw::replay {

class Facts {
public:
    Facts(std::ostream& out, bool json) : out_(out), json_(json) {}
    using Fields = std::vector<std::pair<const char*, std::string>>;  // values in Windows-1252
    void add(const std::string& kind, const Fields& fields);

private:
    std::ostream& out_;
    bool json_;
};

}  // namespace fw::replay
