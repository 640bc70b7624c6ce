// Reading XML (core descriptions, the core workspace, the catalogue) costs
// time linear in the size of the file, whatever its shape:
// - a description of the shape tools write (a component with its files,
//   each a few attributes) at 1,000, 4,000 and 16,000 files: the bytes per
//   second should be about the same at every size;
// - files of 256 KiB to 8 MiB made of elements as crowded as the reader
//   takes (kUlvMaxAttributes attributes each): the bytes per second within
//   a small factor of the first, and about the same at every size;
// - one element with 112,500, 225,000 and 450,000 attributes (1.2 to 5 MiB,
//   within the size limit): refused before the parser sees it, in a time
//   that does not grow with the size (the scan stops at the element's
//   257th attribute);
// - documents of 1,000,001, 4,000,000 and 8,000,000 empty elements (4 to
//   32 MiB), more parts than a document may have: refused before the parser
//   sees them, in a time that does not grow with the size (the scan stops at
//   the part past the limit); parsed, the largest took 9 s and 2 GB;
// - a document of 999,999 empty elements, at the limit of the parts: parsed,
//   the most any document may cost;
// - elements nested 8,192 deep, as deep as a document may nest them:
//   parsed; and 1,000,000 deep (7 MB): refused at the 8,193rd level, in a
//   time that does not grow with the depth (parsed, it took 4 s and 600 MB).
// `tree_per_byte` is the memory the parsed tree holds per byte of its text:
// about 11 for a description as tools write it, 32 for the crowded
// elements, 54 at the limit of the parts (4 MB of empty elements, about
// 220 MB of tree: the most any document read costs), 36 at the limit of the
// nesting; nothing for what is refused.
#include <ulv/UlvXml.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <string>

namespace {

std::string Description(int files)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<spirit:component xmlns:spirit=\"http://www.spiritconsortium.org/XMLSchema/SPIRIT/1.4\">\n"
                       "  <spirit:vendor>brennic</spirit:vendor><spirit:library>ip</spirit:library>\n"
                       "  <spirit:name>fir</spirit:name><spirit:version>1.0</spirit:version>\n"
                       "  <spirit:fileSets><spirit:fileSet spirit:fileSetId=\"sources\">\n";
    for (int i = 0; i < files; ++i) {
        text += "    <spirit:file spirit:fileId=\"f" + std::to_string(i) +
                "\" spirit:type=\"verilogSource\" spirit:usage=\"synthesis\">"
                "<spirit:name>hdl/unit" +
                std::to_string(i) + ".v</spirit:name><spirit:logicalName>work</spirit:logicalName></spirit:file>\n";
    }
    return text + "  </spirit:fileSet></spirit:fileSets>\n</spirit:component>\n";
}

std::string Crowded(std::size_t bytes, std::size_t attributes)
{
    std::string text = "<root>\n";
    while (text.size() < bytes) {
        text += "<e";
        for (std::size_t i = 0; i < attributes; ++i) text += " a" + std::to_string(i) + "=\"v\"";
        text += "/>\n";
    }
    return text + "</root>\n";
}

// Bytes the allocator has handed out and not taken back.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void Parse(benchmark::State& state, const std::string& text, bool parses)
{
    // The parser, made once, is not the document's.
    UlvXmlDocument{}.ParseText("<a/>");
    const std::size_t before = HeapInUse();
    std::size_t most = 0;
    {
        UlvXmlDocument document;
        for (auto _ : state) {
            if (document.ParseText(text, "bench.xml") != parses) state.SkipWithError(document.GetError().c_str());
            state.PauseTiming();
            most = std::max(most, HeapInUse());
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["kb"] = static_cast<double>(text.size()) / 1024.0;
    // What the parsed tree holds, per byte of its text: the memory of an
    // open is this multiple of the descriptions it reads, one at a time.
    state.counters["tree_per_byte"] = static_cast<double>(most > before ? most - before : 0) /
                                      static_cast<double>(text.size());
}

void BM_Description(benchmark::State& state) { Parse(state, Description(static_cast<int>(state.range(0))), true); }
BENCHMARK(BM_Description)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_CrowdedElements(benchmark::State& state)
{
    Parse(state, Crowded(static_cast<std::size_t>(state.range(0)) << 10, kUlvMaxAttributes), true);
}
BENCHMARK(BM_CrowdedElements)->Arg(256)->Arg(1024)->Arg(2048)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

void BM_OneHugeElement(benchmark::State& state)
{
    const std::size_t attributes = static_cast<std::size_t>(state.range(0));
    std::string text = "<core";
    for (std::size_t i = 0; i < attributes; ++i) text += " a" + std::to_string(i) + "=\"v\"";
    Parse(state, text + "/>", false);
}
BENCHMARK(BM_OneHugeElement)->Arg(112500)->Arg(225000)->Arg(450000)->Unit(benchmark::kMillisecond);

void BM_ManyParts(benchmark::State& state)
{
    const auto parts = static_cast<std::size_t>(state.range(0));
    std::string text = "<r>";
    text.reserve(parts * 4 + 8);
    for (std::size_t i = 1; i < parts; ++i) text += "<a/>";
    Parse(state, text + "</r>", parts <= kUlvMaxParts);
}
BENCHMARK(BM_ManyParts)->Arg(999999)->Arg(1000001)->Arg(4000000)->Arg(8000000)->Unit(benchmark::kMillisecond);

void BM_DeepNesting(benchmark::State& state)
{
    const auto depth = static_cast<std::size_t>(state.range(0));
    std::string text;
    text.reserve(depth * 7);
    for (std::size_t i = 0; i < depth; ++i) text += "<n>";
    for (std::size_t i = 0; i < depth; ++i) text += "</n>";
    Parse(state, text, depth <= kUlvMaxDepth);
}
BENCHMARK(BM_DeepNesting)->Arg(8192)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
