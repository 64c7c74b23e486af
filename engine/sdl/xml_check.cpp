/*
 * Parses the whole text in one go with expat, giving back an empty string on success or else the
 * line number and expat's message for the error.
 */
#include "xml_check.h"

#include <expat.h>

#include <climits>

namespace sdl {

std::string xmlProblem(const std::string& text) {
    if (text.size() > INT_MAX) return "too large";
    XML_Parser p = XML_ParserCreate(nullptr);
    if (!p) return "out of memory";
    std::string why;
    if (XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR)
        why = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " + XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    return why;
}

}  // namespace sdl
