// Safe XML reading for the tool-framework library: a parsed document that
// owns its parser, text conversion between XML and UTF-8, and small helpers
// to walk elements.
//
// Every XML file the suite reads is ours and needs no DTD, so a document
// with a document type declaration (<!DOCTYPE ...>) is refused before
// anything in it is acted on. Without a DTD there is no entity but the five
// predefined ones and character references: nothing outside the document is
// ever read, and the parsed text is never larger than the input. Schemas are
// never loaded, and a file larger than its reader allows is refused before
// it is read. Nothing here throws; failures are a false result and an error
// text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

// The largest XML file a reader takes unless it says otherwise: far above
// any description or result file a tool writes, far below what would
// exhaust memory once parsed.
inline constexpr std::int64_t kUlvMaxFileSize = std::int64_t{32} << 20;
// The most attributes one element may have: real descriptions, workspaces
// and catalogues have a handful. The parser's work for an element grows with
// the square of its attributes, so a document with a more crowded element is
// refused before it is parsed, and a file within the size limit is read in
// time linear in its size.
inline constexpr std::size_t kUlvMaxAttributes = 256;
// The most parts (elements, attributes, comments, processing instructions
// and character data sections) a document may have, and the deepest its
// elements may nest: a description of 16,000 files has about 100,000 parts
// and nests 5 deep; the template database nests its sections at will, and
// is read with a stack of its own. Each part costs the parsed tree a few
// hundred bytes and each level of nesting more, whatever few bytes of text
// it takes: a document beyond either limit is refused before it is parsed,
// so that the tree of any document read takes at most a few hundred
// megabytes.
inline constexpr std::size_t kUlvMaxParts = 1000000;
inline constexpr std::size_t kUlvMaxDepth = 8192;

// Reads a whole regular file of at most `maxSize` bytes into `content`. A
// file whose size says more is refused before it is read, as is anything
// that is not a regular file; one that gives more than its size said (a
// file under /proc, a file growing) is read no further than the limit.
// False then, with `error` saying why (the path first), and `beyondLimit`
// (when given) saying which limit it passed, for a user to read after the
// file's name ("it gives more than 4194304 bytes (its size says 0)"); left
// empty when the file was refused for another reason.
bool UlvReadFile(const std::string& path, std::int64_t maxSize, std::string& content, std::string& error,
                 std::string* beyondLimit = nullptr);

class UlvXmlDocument {
public:
    UlvXmlDocument();
    ~UlvXmlDocument();
    UlvXmlDocument(const UlvXmlDocument&) = delete;
    UlvXmlDocument& operator=(const UlvXmlDocument&) = delete;

    // Parses a file of at most `maxSize` bytes, or a text (`name` stands for
    // it in error texts). Any earlier document is dropped first. False when
    // the input cannot be read, is too large, is not well-formed or has a
    // document type declaration, an element with more than
    // kUlvMaxAttributes attributes, more than kUlvMaxParts parts or elements
    // nested deeper than kUlvMaxDepth; GetError() then says why.
    bool ParseFile(const std::string& path, std::int64_t maxSize = kUlvMaxFileSize);
    bool ParseText(const std::string& text, const std::string& name = "XML text");

    // The root element of the parsed document, null when none is parsed.
    // Elements stay valid while this object lives and parses nothing else.
    xercesc::DOMElement* GetRoot() const;
    const std::string& GetError() const;
    // Which limit of the reader the last input passed, for a user to read
    // after the file's name ("it holds more than 1000000 elements, attributes
    // and other parts (line 4)"); empty when it passed none.
    const std::string& GetBeyondLimit() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// --- text ----------------------------------------------------------------------

// XML text (UTF-16) as UTF-8; null gives "". An unpaired surrogate becomes
// U+FFFD.
std::string UlvToUtf8(const XMLCh* text);
// UTF-8 as XML text; a byte that does not start a valid sequence becomes
// U+FFFD.
std::u16string UlvFromUtf8(const std::string& text);

// Equality without regard to ASCII letter case.
bool UlvIsStrEqualNoCase(const std::string& a, const std::string& b);

// --- elements ------------------------------------------------------------------

std::string UlvGetName(const xercesc::DOMElement* element);
// The value of an attribute; false (and `value` unchanged) when absent.
bool UlvGetAttribute(const xercesc::DOMElement* element, const std::string& name, std::string& value);
// The child elements, in document order.
std::vector<xercesc::DOMElement*> UlvGetChildElements(const xercesc::DOMElement* element);
// The first child element with this name (exact), null when none.
xercesc::DOMElement* UlvFindChildElement(const xercesc::DOMElement* element, const std::string& name);
// The element's own text: its text and CDATA children joined, in order
// (the text of nested elements is not included).
std::string UlvGetText(const xercesc::DOMElement* element);
