#include "simdata/extraction.h"

namespace fw::simdata {

std::string RetrieveVariables(App& app, const std::string&, const std::string&, const std::string&) {
    app.st.strValue.clear();
    return {};
}

std::string RetrieveVariablesAC(App& app, const std::string&, const std::string&, const std::string&) {
    app.st.strValue.clear();
    return {};
}

}  // namespace fw::simdata
