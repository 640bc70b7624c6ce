#include "ulv/UlvXml.h"
#include "ulv/PersistCollection.h"

#include "RandomDraws.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(UlvXmlTest, ReportsUnreadableAndMalformedInputAndDropsTheOldDocument)
{
    TempFolder folder;
    UlvXmlDocument document;
    ASSERT_TRUE(document.ParseText("<a/>"));

    EXPECT_FALSE(document.ParseFile(folder / "missing.xml"));
    EXPECT_EQ(document.GetRoot(), nullptr);
    EXPECT_TRUE(Contains(document.GetError(), "missing.xml: cannot be read")) << document.GetError();

    const std::string bad = folder.Write("bad.xml", "<a>\n<b></a>\n");
    EXPECT_FALSE(document.ParseFile(bad));
    EXPECT_EQ(document.GetRoot(), nullptr);
    EXPECT_TRUE(Contains(document.GetError(), "bad.xml: line 2")) << document.GetError();

    for (const char* text : {"", "   ", "<?xml version=\"1.0\"?>", "<a>", "<a></b>", "\xff\xfe<"}) {
        EXPECT_FALSE(document.ParseText(text, "input")) << text;
        EXPECT_TRUE(Contains(document.GetError(), "input: ")) << document.GetError();
        EXPECT_EQ(document.GetRoot(), nullptr);
    }

    const std::string good = folder.Write("good.xml", "<root><x/></root>\r\n");
    ASSERT_TRUE(document.ParseFile(good)) << document.GetError();
    EXPECT_EQ(UlvGetName(document.GetRoot()), "root");
    EXPECT_EQ(document.GetError(), "");
}

// An element's attributes cost the parser the square of their count: one
// with more than any real description has is refused, by the line of its
// tag, before the parser sees the document. What is no attribute (a "="
// in a value, a comment, character data or an instruction) is not counted.
TEST(UlvXmlTest, AnElementWithMoreAttributesThanAnyRealOneIsRefusedBeforeItIsParsed)
{
    const auto element = [](std::size_t attributes) {
        std::string text = "<core";
        for (std::size_t i = 0; i < attributes; ++i) text += " a" + std::to_string(i) + "='x=y'";
        return text + "/>";
    };
    const std::string hidden = "<!-- = = = --><?pi a=b c=d?>\n<![CDATA[ = = ]]>";
    UlvXmlDocument document;
    for (const std::string& around : {std::string(), hidden}) {
        EXPECT_TRUE(document.ParseText("<root>" + around + element(kUlvMaxAttributes) + "</root>"))
            << document.GetError();
        const std::string crowded = "<root>\n" + around + "\n" + element(kUlvMaxAttributes + 1) + "</root>";
        EXPECT_FALSE(document.ParseText(crowded, "c1.cxf"));
        EXPECT_EQ(document.GetRoot(), nullptr);
        const std::string line = around.empty() ? "line 3" : "line 4";
        EXPECT_TRUE(Contains(document.GetError(), "c1.cxf: " + line + ": an element with more than 256 attributes"))
            << document.GetError();
    }
    // Spread over many elements, as many attributes are no fault.
    std::string many = "<root>";
    for (int i = 0; i < 40; ++i) many += element(kUlvMaxAttributes);
    EXPECT_TRUE(document.ParseText(many + "</root>")) << document.GetError();
    // A tag the scan cannot close is left to the parser, which refuses it.
    EXPECT_FALSE(document.ParseText("<root a='1' b=\"2"));
    EXPECT_FALSE(Contains(document.GetError(), "attributes")) << document.GetError();
}

// Documents parsed one after the other, on one thread and on two, with
// failures of every kind among them: each document read stays whole while
// the others are parsed and after they go, and a failure leaves no trace on
// the next parse.
TEST(UlvXmlTest, ManyDocumentsLiveSideBySideWhateverFailsBetweenThem)
{
    const auto parseSeries = [](int count, const std::string& tag) {
        std::vector<std::unique_ptr<UlvXmlDocument>> kept;
        const char* const failing[] = {"<a>", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "<a></b>", ""};
        for (int i = 0; i < count; ++i) {
            UlvXmlDocument refused;
            EXPECT_FALSE(refused.ParseText(failing[i % 4], "bad")) << i;
            auto document = std::make_unique<UlvXmlDocument>();
            const std::string name = tag + std::to_string(i);
            EXPECT_TRUE(document->ParseText("<" + name + " n=\"" + std::to_string(i) + "\"><c/></" + name + ">"))
                << document->GetError();
            EXPECT_EQ(document->GetError(), "");
            kept.push_back(std::move(document));
            if (i % 3 == 0) kept.erase(kept.begin() + i / 3 % static_cast<int>(kept.size()));
        }
        for (const auto& document : kept) {
            const std::string name = UlvGetName(document->GetRoot());
            ASSERT_EQ(name.rfind(tag, 0), 0u) << name;
            std::string number;
            ASSERT_TRUE(UlvGetAttribute(document->GetRoot(), "n", number));
            EXPECT_EQ(name, tag + number);
            EXPECT_EQ(UlvGetChildElements(document->GetRoot()).size(), 1u);
        }
    };
    parseSeries(40, "main");
    std::thread other(parseSeries, 40, "other");
    parseSeries(40, "again");
    other.join();
}

// One internal entity of 100 KB referenced 5,000 times: about 2 GB once
// expanded, from a 125 KB file.
std::string EntityBomb()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"" + std::string(100000, 'x') + "\">]>\n<r>";
    for (int i = 0; i < 5000; ++i) text += "&e;";
    return text + "</r>\n";
}

TEST(UlvXmlTest, RefusesEveryDocumentTypeDeclarationBeforeActingOnIt)
{
    TempFolder folder;
    const std::string secret = folder.Write("secret.txt", "TOPSECRET");
    folder.Write("defaults.dtd", "<!ATTLIST r a CDATA \"from-dtd\">");
    std::string laughs = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) laughs += level == 1 ? "&lol;" : "&lol" + std::to_string(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><lolz>&lol9;</lolz>";
    std::string utf16 = "\xff\xfe";  // little-endian, with its byte order mark
    for (const char c : std::string("<!DOCTYPE r><r/>")) utf16 += {c, '\0'};
    const std::string cases[] = {
        EntityBomb(),
        laughs,
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><r/>",
        "<!DOCTYPE r [<!ENTITY x PUBLIC \"-//X//Y\" \"http://127.0.0.1:9/x\">]><r>&x;</r>",
        "<!DOCTYPE r SYSTEM \"defaults.dtd\"><r/>",
        "<?xml version=\"1.0\"?>\n<!-- a comment first -->\n<!DOCTYPE r>\n<r/>",
        utf16,
    };
    for (const std::string& text : cases) {
        UlvXmlDocument document;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(document.ParseFile(folder.Write("input.xml", text))) << text.substr(0, 80);
        EXPECT_EQ(document.GetRoot(), nullptr);
        EXPECT_TRUE(Contains(document.GetError(), "input.xml: has a document type declaration")) << document.GetError();
        EXPECT_FALSE(Contains(document.GetError(), "TOPSECRET"));
        EXPECT_FALSE(document.ParseText(text, "text"));
        EXPECT_TRUE(Contains(document.GetError(), "text: has a document type declaration")) << document.GetError();
        // Refused at the declaration, long before any expansion could start.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }

    // Without a DTD the predefined entities and character references remain.
    UlvXmlDocument document;
    ASSERT_TRUE(document.ParseText("<r>a &amp; b &lt;&gt; &#x41;&#66;</r>")) << document.GetError();
    EXPECT_EQ(UlvGetText(document.GetRoot()), "a & b <> AB");
    EXPECT_FALSE(document.ParseText("<r>&undeclared;</r>", "input"));
    EXPECT_TRUE(Contains(document.GetError(), "input: line 1")) << document.GetError();
}

TEST(UlvXmlTest, RefusesAFileLargerThanItsLimitBeforeReadingIt)
{
    TempFolder folder;
    // A sparse file of 1 GiB: read whole, it would take gigabytes of memory.
    const std::string huge = folder.Write("huge.xml", "<r>");
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    UlvXmlDocument document;
    EXPECT_FALSE(document.ParseFile(huge));
    EXPECT_EQ(document.GetError(), huge + ": 1073741824 bytes, more than the " + std::to_string(kUlvMaxFileSize) +
                                       " bytes this file may have; it is not read");
    PersistCollection collection("");
    EXPECT_FALSE(collection.readObjects(huge));
    EXPECT_TRUE(Contains(collection.getReadError(), "1073741824 bytes, more than")) << collection.getReadError();

    // A reader may set its own limit; a file of exactly that size is read.
    const std::string text = "<root><x/></root>";
    const std::string path = folder.Write("small.xml", text);
    const auto size = static_cast<std::int64_t>(text.size());
    EXPECT_TRUE(document.ParseFile(path, size)) << document.GetError();
    EXPECT_FALSE(document.ParseFile(path, size - 1));
    EXPECT_TRUE(Contains(document.GetError(), "small.xml: 17 bytes, more than the 16 bytes")) << document.GetError();
    EXPECT_FALSE(collection.readObjects(path, size - 1));
    EXPECT_TRUE(collection.readObjects(path, size));
}

// A file under /proc says it holds nothing and may give gigabytes: a
// workspace file that is a link to /proc/self/pagemap is read no further
// than the limit and refused, and a small one is read whole, whatever its
// size said.
TEST(UlvXmlTest, AFileThatGivesMoreThanItsSizeSaidIsReadNoFurtherThanTheLimit)
{
    TempFolder folder;
    const std::string workspace = folder / "kiltora.aws";
    ASSERT_EQ(::symlink("/proc/self/pagemap", workspace.c_str()), 0);
    std::string text = "as it was";
    std::string error;
    EXPECT_FALSE(UlvReadFile(workspace, std::int64_t{1} << 20, text, error));
    EXPECT_EQ(error, workspace + ": holds more than its size of 0 bytes said, and more than the 1048576 bytes this "
                                 "file may have; it is not read");
    EXPECT_EQ(text, "as it was");
    UlvXmlDocument document;
    EXPECT_FALSE(document.ParseFile(workspace));
    EXPECT_TRUE(Contains(document.GetError(), "and more than the 33554432 bytes")) << document.GetError();
    PersistCollection collection("");
    EXPECT_FALSE(collection.readObjects(workspace));

    const std::string status = folder / "status";
    ASSERT_EQ(::symlink("/proc/self/status", status.c_str()), 0);
    ASSERT_TRUE(UlvReadFile(status, std::int64_t{1} << 20, text, error)) << error;
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_FALSE(UlvReadFile(status, 4, text, error));
    EXPECT_TRUE(Contains(error, "more than the 4 bytes this file may have")) << error;
}

// What a received project's name may lead to besides a file: a named pipe
// with no writer or one that never stops, a folder, a device that never
// ends. Each is refused as not a file at once (nothing waits, nothing is
// read), and what the caller held is left as it was. A file that grows while
// it is read is taken only as far as the limit: whenever the read falls in
// the growth, what is kept is never more than the limit and is the file's
// own beginning.
TEST(UlvXmlTest, WhatIsNoFileIsRefusedAtOnceAndAGrowingFileIsKeptWithinTheLimit)
{
    TempFolder folder;
    const std::string idle = folder / "idle.aws";
    ASSERT_EQ(::mkfifo(idle.c_str(), 0600), 0);
    const std::string endless = folder / "endless.aws";
    ASSERT_EQ(::mkfifo(endless.c_str(), 0600), 0);
    // A writer that never stops: it opens the pipe without waiting for a
    // reader and writes while one is there.
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        // A reader that goes leaves the writer a broken pipe, not a signal.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const std::string chunk(4096, 'x');
        while (!stop) {
            const int fd = ::open(endless.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            while (!stop && (::write(fd, chunk.data(), chunk.size()) > 0 || errno == EAGAIN)) std::this_thread::yield();
            ::close(fd);
        }
    });
    const std::string link = folder / "zero.aws";
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(folder / "folder.aws"));
    for (const std::string& path : {idle, endless, link, folder / "folder.aws"}) {
        std::string text = "as it was";
        std::string error;
        std::string beyond = "none yet";
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(UlvReadFile(path, std::int64_t{1} << 20, text, error, &beyond)) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << path;
        EXPECT_EQ(error, path + ": not a file");
        EXPECT_EQ(beyond, "") << path;
        EXPECT_EQ(text, "as it was") << path;
        UlvXmlDocument document;
        EXPECT_FALSE(document.ParseFile(path)) << path;
        EXPECT_EQ(document.GetError(), path + ": not a file");
    }
    stop = true;
    writer.join();

    // Grown by 64 KiB at a time from half the limit to twice it while it is
    // read, again and again: it is read whole, refused by its size, or
    // refused as it passes the limit.
    constexpr std::int64_t kLimit = std::int64_t{1} << 20;
    const std::string growing = folder.Write("growing.aws", std::string(kLimit / 2, 'a'));
    std::atomic<bool> done = false;
    std::thread grower([&] {
        const std::string slice(std::size_t{1} << 16, 'b');
        while (!done) {
            std::filesystem::resize_file(growing, kLimit / 2);
            const int fd = ::open(growing.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            for (int i = 0; fd >= 0 && i < 24 && !done; ++i) {
                EXPECT_GT(::write(fd, slice.data(), slice.size()), 0);
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            if (fd >= 0) ::close(fd);
        }
    });
    for (int round = 0; round < 200; ++round) {
        std::string text;
        std::string error;
        std::string beyond;
        if (UlvReadFile(growing, kLimit, text, error, &beyond)) {
            ASSERT_LE(static_cast<std::int64_t>(text.size()), kLimit) << "round " << round;
            const std::size_t half = std::min<std::size_t>(kLimit / 2, text.size());
            ASSERT_EQ(text.substr(0, half), std::string(half, 'a')) << "round " << round;
            ASSERT_EQ(text.substr(half), std::string(text.size() - half, 'b')) << "round " << round;
            ASSERT_EQ(beyond, "");
        } else {
            ASSERT_EQ(text, "") << "round " << round;
            ASSERT_TRUE(Contains(beyond, "1048576")) << "round " << round << ": " << error;
        }
    }
    done = true;
    grower.join();
}

// A random element tree of the kinds of parts a document holds, with what
// hides a "=", a "<" or a ">" from a scan in every place it may stand; its
// parts and its depth are counted as it is made.
struct RandomTree {
    std::string text;
    std::size_t parts = 0;
    std::size_t depth = 0;

    RandomTree(Draws& draws, std::size_t budget) { Element(draws, 1, budget); }

    void Element(Draws& draws, std::size_t level, std::size_t budget)
    {
        depth = std::max(depth, level);
        ++parts;
        const std::string name = "e" + std::to_string(draws.Pick(4));
        text += "<" + name;
        const char* const values[] = {"'a=b'", "\"x>y\"", "'/'", "\"&lt;c=d&gt;\"", "'\"=\"'", "\"\""};
        const std::size_t attributes = draws.Pick(4);
        for (std::size_t i = 0; i < attributes; ++i) {
            ++parts;
            text += (draws.Chance(50) ? " " : "\n ") + std::string("a") + std::to_string(i) +
                    (draws.Chance(50) ? "=" : " = ") + values[draws.Pick(std::size(values))];
        }
        if (draws.Chance(25) || parts >= budget) {
            text += draws.Chance(50) ? "/>" : " />";
            return;
        }
        text += ">";
        while (parts < budget && draws.Chance(70)) {
            switch (draws.Pick(6)) {
            case 0:
                text += draws.Chance(50) ? "some = text > here &amp; \n" : "\n  ";
                break;
            case 1:
                ++parts;
                text += "<!-- <e0 a='1'> = > \n -->";
                break;
            case 2:
                ++parts;
                text += "<![CDATA[<e1 a=\"b\"> ]] > = \n]]>";
                break;
            case 3:
                ++parts;
                text += "<?step a=b c=\"<\" > ?>";
                break;
            default:
                Element(draws, level + 1, budget);
            }
        }
        text += "</" + name + (draws.Chance(50) ? ">" : " >");
    }
};

// The parts of a parsed tree as the parser made them, and its depth.
void CountParsed(const xercesc::DOMNode* node, std::size_t level, std::size_t& parts, std::size_t& depth)
{
    switch (node->getNodeType()) {
    case xercesc::DOMNode::ELEMENT_NODE:
        ++parts;
        depth = std::max(depth, level);
        parts += node->getAttributes()->getLength();
        break;
    case xercesc::DOMNode::COMMENT_NODE:
    case xercesc::DOMNode::CDATA_SECTION_NODE:
    case xercesc::DOMNode::PROCESSING_INSTRUCTION_NODE:
        ++parts;
        break;
    default:
        break;
    }
    for (const xercesc::DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        CountParsed(child, level + 1, parts, depth);
}

// The parsed tree of a document costs a few hundred bytes a part and more a
// level of nesting, whatever few bytes of text each takes: a document with
// more parts, or nested deeper, than any real one is refused before it is
// parsed. What the reader counts is what the parser makes, in random trees
// where quoted values, comments, character data and instructions hide
// markup: each is taken whole at the limits and refused one part, or one
// level, beyond them.
TEST(UlvXmlTest, ADocumentOfMorePartsOrDeeperNestingThanAnyRealOneIsRefusedBeforeItIsParsed)
{
    // A document the parser refuses at its first byte, after the reader
    // counted all of it: a refusal of the parser says the limits held.
    const auto refusedBy = [](const std::string& text) {
        UlvXmlDocument document;
        EXPECT_FALSE(document.ParseText(text, "d.cxf"));
        return document.GetError();
    };
    const std::string tooMany = "more than " + std::to_string(kUlvMaxParts) + " elements, attributes and other parts";
    const std::string tooDeep = "elements nested more than " + std::to_string(kUlvMaxDepth) + " deep";
    std::string comments;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Draws draws(seed);
        const RandomTree tree(draws, 20 + draws.Pick(300));
        UlvXmlDocument document;
        ASSERT_TRUE(document.ParseText(tree.text)) << "seed " << seed << ": " << document.GetError() << "\n"
                                                   << tree.text;
        std::size_t parts = 0;
        std::size_t depth = 0;
        CountParsed(document.GetRoot(), 1, parts, depth);
        ASSERT_EQ(parts, tree.parts) << "seed " << seed << "\n" << tree.text;
        ASSERT_EQ(depth, tree.depth) << "seed " << seed << "\n" << tree.text;

        comments.resize((kUlvMaxParts - tree.parts) * 7);
        for (std::size_t at = 0; at < comments.size(); at += 7) comments.replace(at, 7, "<!---->");
        const std::string full = "x" + tree.text + "\n" + comments;
        EXPECT_FALSE(Contains(refusedBy(full), "parts")) << "seed " << seed;
        EXPECT_TRUE(Contains(refusedBy(full + "<?pi?>"), tooMany)) << "seed " << seed;

        std::string open;
        std::string close;
        for (std::size_t level = tree.depth; level < kUlvMaxDepth; ++level) open += "<w>", close += "</w>";
        ASSERT_TRUE(document.ParseText(open + tree.text + close)) << "seed " << seed << ": " << document.GetError();
        EXPECT_TRUE(Contains(refusedBy("<w a='/'>" + open + tree.text + close + "</w>"), tooDeep)) << "seed " << seed;
    }

    // Refused at the line where the limit is passed, whatever follows.
    std::string crowd = "<Component>\n";
    for (std::size_t i = 1; i < kUlvMaxParts; ++i) crowd += i % 1000 == 0 ? "<a/>\n" : "<a/>";
    EXPECT_EQ(refusedBy(crowd + "<last/>\n<a/></Component>"),
              "d.cxf: line 1001: " + tooMany +
                  ", more than any core description, workspace or catalogue has: it is not read");
    std::string nested;
    for (std::size_t level = 0; level <= kUlvMaxDepth; ++level) nested += level == 40 ? "\n<n>" : "<n>";
    EXPECT_EQ(refusedBy(nested), "d.cxf: line 2: " + tooDeep +
                                     ", more than any core description, workspace or catalogue has: it is not read");
    // Siblings at one level are no nesting, closed however they are.
    std::string siblings = "<r>";
    for (std::size_t i = 0; i < 4 * kUlvMaxDepth; ++i) siblings += i % 2 ? "<s></s >" : "<s a='>' />";
    UlvXmlDocument document;
    EXPECT_TRUE(document.ParseText(siblings + "</r>")) << document.GetError();
}

TEST(UlvXmlTest, CollectionChecksTheRootNameAndWalksAtoms)
{
    TempFolder folder;
    const std::string path = folder.Write("c.xml", "<Synthesis><result>ok<x/></result><result>2</result></Synthesis>");

    PersistCollection any("");
    EXPECT_FALSE(any.getRootAtom());
    ASSERT_TRUE(any.readObjects(path)) << any.getReadError();
    EXPECT_EQ(any.getRootAtom()->getName(), "Synthesis");

    // The root name is matched ignoring ASCII case only.
    EXPECT_FALSE(UlvIsStrEqualNoCase("\xc3\xa9", "\xc3\x89"));
    PersistCollection named("synthesis");
    ASSERT_TRUE(named.readObjects(path));
    const auto result = named.getRootAtom()->findChildAtom("result");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getText(), "ok");
    EXPECT_EQ(result->getChildAtoms().size(), 1u);
    EXPECT_FALSE(result->findChildAtom("y"));
    EXPECT_EQ(named.getRootAtom()->getChildAtoms().size(), 2u);

    PersistCollection other("project");
    EXPECT_FALSE(other.readObjects(path));
    EXPECT_FALSE(other.getRootAtom());
    EXPECT_TRUE(Contains(other.getReadError(), "\"Synthesis\", not \"project\"")) << other.getReadError();

    EXPECT_TRUE(named.readObjects(path));
    EXPECT_FALSE(named.readObjects(folder / "none.xml"));
    EXPECT_FALSE(named.getRootAtom());
}

}  // namespace
