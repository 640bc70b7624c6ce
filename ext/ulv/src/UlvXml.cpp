#include "ulv/UlvXml.h"

#include <foundation/Sys.h>
#include <foundation/SysBoundedRead.h>
#include <foundation/UtlAscii.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <cstring>

namespace {

// Initialised once per process and never terminated: documents may live in
// static objects until the very end, and termination would free the
// parser's shared tables under them.
bool EnsureXercesInitialised(std::string& error)
{
    static const std::string failure = [] {
        try {
            xercesc::XMLPlatformUtils::Initialize();
            return std::string();
        } catch (const xercesc::XMLException& e) {
            return "cannot initialise the XML parser: " + UlvToUtf8(e.getMessage());
        } catch (...) {
            return std::string("cannot initialise the XML parser");
        }
    }();
    error = failure;
    return failure.empty();
}

// Keeps the first error of a parse as text; warnings are not errors.
class CollectingErrorHandler : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException& e) override { Record(e); }
    void fatalError(const xercesc::SAXParseException& e) override { Record(e); }
    void resetErrors() override { m_error.clear(); }
    const std::string& GetError() const { return m_error; }

private:
    void Record(const xercesc::SAXParseException& e)
    {
        if (m_error.empty()) {
            m_error = "line " + std::to_string(e.getLineNumber()) + ", column " + std::to_string(e.getColumnNumber()) +
                      ": " + UlvToUtf8(e.getMessage());
        }
    }
    std::string m_error;
};

// Thrown out of the parse at a document type declaration: what follows it
// (an internal subset that defines entities, an external DTD) is never
// scanned.
struct DoctypeRefused {};

class NoDoctypeParser : public xercesc::XercesDOMParser {
public:
    void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool,
                     const bool) override
    {
        throw DoctypeRefused{};
    }
};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos` (advancing it); an invalid, overlong
// or truncated sequence gives U+FFFD and skips one byte.
char32_t DecodeUtf8(const std::string& text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

// The first place where a document goes beyond what the reader takes: the
// attributes of one element, the parts of the whole tree, or the depth of
// its nesting. Each part costs the parsed tree a few hundred bytes, a level
// of nesting more, whatever few bytes of text it takes.
struct UlvExcess {
    enum Kind {
        None,
        Attributes,
        Parts,
        Depth
    };
    Kind kind = None;
    std::size_t line = 0;
    explicit operator bool() const { return kind != None; }
};

// One pass over `bytes` that counts the parts of the tree the parser would
// make (elements, attributes, comments, instructions, character data) and
// the nesting of elements, and stops at the first limit passed. It knows
// only what hides a "=", a "<" or a ">" from it: comments, character data,
// processing instructions and quoted values. Anything else it cannot take
// is left to the parser, which refuses what is not well-formed.
UlvExcess FindExcess(const std::string& bytes)
{
    const std::size_t size = bytes.size();
    std::size_t line = 1;
    std::size_t parts = 0;
    std::size_t depth = 0;
    const auto skipTo = [&](std::size_t from, std::string_view end) {
        const std::size_t at = bytes.find(end, from);
        const std::size_t stop = at == std::string::npos ? size : at + end.size();
        line += static_cast<std::size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                                    bytes.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        return stop;
    };
    for (std::size_t at = 0; at < size;) {
        const std::size_t open = bytes.find('<', at);
        if (open == std::string::npos) break;
        line += static_cast<std::size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                    bytes.begin() + static_cast<std::ptrdiff_t>(open), '\n'));
        const std::string_view rest = std::string_view(bytes).substr(open);
        const std::size_t tagLine = line;
        if (rest.starts_with("</")) {
            if (depth > 0) --depth;
            at = skipTo(open + 2, ">");
            continue;
        }
        if (++parts > kUlvMaxParts) return {UlvExcess::Parts, tagLine};
        if (rest.starts_with("<!--")) {
            at = skipTo(open + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = skipTo(open + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = skipTo(open + 2, "?>");
        } else if (rest.starts_with("<!")) {
            at = skipTo(open + 2, ">");
        } else {
            std::size_t attributes = 0;
            char quote = 0;
            std::size_t next = open + 1;
            for (; next < size; ++next) {
                const char c = bytes[next];
                if (c == '\n') ++line;
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > kUlvMaxAttributes) return {UlvExcess::Attributes, tagLine};
                    if (++parts > kUlvMaxParts) return {UlvExcess::Parts, tagLine};
                } else if (c == '>') {
                    break;
                }
            }
            if (depth + 1 > kUlvMaxDepth) return {UlvExcess::Depth, tagLine};
            // An element that is not empty ("<a/>", "<a />") holds what follows.
            std::size_t last = next;
            while (last > open + 1 && std::strchr(" \t\r\n", bytes[last - 1])) --last;
            if (next < size && bytes[last - 1] != '/') ++depth;
            at = next + 1;
        }
    }
    return {};
}

// Which limit a document passed, for a user to read after its name.
std::string DescribeExcess(const UlvExcess& excess)
{
    const std::string line = " (line " + std::to_string(excess.line) + ")";
    switch (excess.kind) {
    case UlvExcess::Attributes:
        return "an element has more than " + std::to_string(kUlvMaxAttributes) + " attributes" + line;
    case UlvExcess::Parts:
        return "it holds more than " + std::to_string(kUlvMaxParts) + " elements, attributes and other parts" + line;
    case UlvExcess::Depth:
        return "its elements nest more than " + std::to_string(kUlvMaxDepth) + " deep" + line;
    case UlvExcess::None:
        break;
    }
    return std::string();
}

// The error text of a document beyond a limit, after its name.
std::string ExcessError(const UlvExcess& excess)
{
    std::string what;
    switch (excess.kind) {
    case UlvExcess::Attributes:
        what = "an element with more than " + std::to_string(kUlvMaxAttributes) + " attributes";
        break;
    case UlvExcess::Parts:
        what = "more than " + std::to_string(kUlvMaxParts) + " elements, attributes and other parts";
        break;
    case UlvExcess::Depth:
        what = "elements nested more than " + std::to_string(kUlvMaxDepth) + " deep";
        break;
    case UlvExcess::None:
        break;
    }
    return "line " + std::to_string(excess.line) + ": " + what +
           ", more than any core description, workspace or catalogue has: it is not read";
}

}  // namespace

// --- document ------------------------------------------------------------------

namespace {

void Configure(xercesc::XercesDOMParser& parser)
{
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
}

// A parser kept between documents, one per thread: making one costs more
// than parsing a small file, and every open of a project parses one. Only a
// parser whose last parse went through is kept.
std::unique_ptr<NoDoctypeParser>& IdleParser()
{
    thread_local std::unique_ptr<NoDoctypeParser> idle;
    return idle;
}

}  // namespace

struct UlvXmlDocument::Impl {
    CollectingErrorHandler errors;
    // Taken from the parser, which then serves the next document.
    xercesc::DOMDocument* document = nullptr;
    std::string error;
    std::string beyondLimit;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { Drop(); }

    void Drop()
    {
        if (document) document->release();
        document = nullptr;
    }

    // Parses the bytes of a document; `name` is its system id and stands
    // for it in error texts.
    bool Parse(const std::string& bytes, const std::string& name)
    {
        Drop();
        errors.resetErrors();
        error.clear();
        beyondLimit.clear();
        if (!EnsureXercesInitialised(error)) return false;
        if (const UlvExcess excess = FindExcess(bytes)) {
            error = name + ": " + ExcessError(excess);
            beyondLimit = DescribeExcess(excess);
            return false;
        }
        std::unique_ptr<NoDoctypeParser> parser = std::move(IdleParser());
        bool parsed = false;
        try {
            const std::u16string id = UlvFromUtf8(name);
            const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                                    id.c_str(), false);
            if (!parser) {
                parser = std::make_unique<NoDoctypeParser>();
                Configure(*parser);
            }
            parser->setErrorHandler(&errors);
            parser->parse(source);
            parsed = true;
        } catch (const DoctypeRefused&) {
            error = "has a document type declaration (<!DOCTYPE ...>), which is not allowed: this file needs none";
        } catch (const xercesc::XMLException& e) {
            error = UlvToUtf8(e.getMessage());
        } catch (const xercesc::SAXException& e) {
            error = UlvToUtf8(e.getMessage());
        } catch (const xercesc::DOMException& e) {
            error = UlvToUtf8(e.getMessage());
        } catch (const xercesc::OutOfMemoryException&) {
            error = "out of memory";
        } catch (...) {
            error = "unexpected failure of the XML parser";
        }
        if (error.empty()) error = errors.GetError();
        if (parser) {
            parser->setErrorHandler(nullptr);
            document = parser->adoptDocument();
            // A parser left by a throw is not trusted with another document.
            if (parsed) IdleParser() = std::move(parser);
        }
        if (error.empty() && !Root()) error = "no root element";
        if (error.empty()) return true;
        error = name + ": " + error;
        Drop();
        return false;
    }

    xercesc::DOMElement* Root() const { return document ? document->getDocumentElement() : nullptr; }
};

UlvXmlDocument::UlvXmlDocument() : m_impl(std::make_unique<Impl>()) {}
UlvXmlDocument::~UlvXmlDocument() = default;

bool UlvXmlDocument::ParseFile(const std::string& path, std::int64_t maxSize)
{
    std::string content;
    if (UlvReadFile(path, maxSize, content, m_impl->error, &m_impl->beyondLimit)) return m_impl->Parse(content, path);
    m_impl->Drop();
    return false;
}

bool UlvXmlDocument::ParseText(const std::string& text, const std::string& name) { return m_impl->Parse(text, name); }

xercesc::DOMElement* UlvXmlDocument::GetRoot() const { return m_impl->Root(); }

const std::string& UlvXmlDocument::GetError() const { return m_impl->error; }

const std::string& UlvXmlDocument::GetBeyondLimit() const { return m_impl->beyondLimit; }

bool UlvReadFile(const std::string& path, std::int64_t maxSize, std::string& content, std::string& error,
                 std::string* beyondLimit)
{
    // Read from one opening, refused by its size before a byte is read, and
    // never past the limit, whatever the size said; never a named pipe or a
    // device.
    SysStatInfo info;
    int code = 0;
    const std::string limit = std::to_string(maxSize) + " bytes this file may have; it is not read";
    std::string excess;
    switch (SysReadFileAtMost(path, maxSize, content, info, code)) {
    case SysBoundedRead::Read:
        if (beyondLimit) beyondLimit->clear();
        return true;
    case SysBoundedRead::Missing:
    case SysBoundedRead::Unreadable:
        error = path + ": cannot be read" + (code != 0 ? " (" + std::string(std::strerror(code)) + ")" : "");
        break;
    case SysBoundedRead::NotRegular:
        error = path + ": not a file";
        break;
    case SysBoundedRead::TooLarge:
        error = path + ": " + std::to_string(info.size) + " bytes, more than the " + limit;
        excess = "it is " + std::to_string(info.size) + " bytes long (at most " + std::to_string(maxSize) + ")";
        break;
    case SysBoundedRead::Overflowed:
        error = path + ": holds more than its size of " + std::to_string(info.size) +
                " bytes said, and more than the " + limit;
        excess = "it gives more than " + std::to_string(maxSize) + " bytes (its size says " +
                 std::to_string(info.size) + ")";
        break;
    }
    if (beyondLimit) *beyondLimit = excess;
    return false;
}

// --- text ----------------------------------------------------------------------

std::string UlvToUtf8(const XMLCh* text)
{
    std::string out;
    if (!text) return out;
    for (const XMLCh* p = text; *p; ++p) {
        const char32_t unit = *p;
        if (unit >= 0xD800 && unit <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (p[1] - 0xDC00));
            ++p;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string UlvFromUtf8(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) AppendUtf16(out, DecodeUtf8(text, pos));
    return out;
}

bool UlvIsStrEqualNoCase(const std::string& a, const std::string& b) { return UtlIsSameNoCase(a, b); }

// --- elements ------------------------------------------------------------------

std::string UlvGetName(const xercesc::DOMElement* element)
{
    return element ? UlvToUtf8(element->getTagName()) : std::string();
}

bool UlvGetAttribute(const xercesc::DOMElement* element, const std::string& name, std::string& value)
{
    if (!element) return false;
    const std::u16string key = UlvFromUtf8(name);
    const xercesc::DOMAttr* attribute = element->getAttributeNode(key.c_str());
    if (!attribute) return false;
    value = UlvToUtf8(attribute->getValue());
    return true;
}

std::vector<xercesc::DOMElement*> UlvGetChildElements(const xercesc::DOMElement* element)
{
    std::vector<xercesc::DOMElement*> children;
    if (!element) return children;
    for (xercesc::DOMElement* child = element->getFirstElementChild(); child; child = child->getNextElementSibling()) {
        children.push_back(child);
    }
    return children;
}

xercesc::DOMElement* UlvFindChildElement(const xercesc::DOMElement* element, const std::string& name)
{
    if (!element) return nullptr;
    const std::u16string key = UlvFromUtf8(name);
    for (xercesc::DOMElement* child = element->getFirstElementChild(); child; child = child->getNextElementSibling()) {
        if (key == child->getTagName()) return child;
    }
    return nullptr;
}

std::string UlvGetText(const xercesc::DOMElement* element)
{
    std::string text;
    if (!element) return text;
    for (const xercesc::DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling()) {
        const auto type = child->getNodeType();
        if (type == xercesc::DOMNode::TEXT_NODE || type == xercesc::DOMNode::CDATA_SECTION_NODE) {
            text += UlvToUtf8(child->getNodeValue());
        }
    }
    return text;
}
