/*
 * Reads a schematic's page files and records, for one declared unit named by the schematic's
 * title, each symbol placed on a page as an instance. parse works out the folder of the page files
 * and the page range from the file name, reads the pages from last to first, hands each to
 * scanPage, and then calls finishScan. scanPage makes two passes over a page: the first collects
 * HDL block names from "AS" lines, and the second maps the symbol of each "I" line through them.
 * The statement hooks give fixed answers: the whole text is one statement, with no comments, no
 * tokens and no ports, and it counts as structural.
 */
#include "src/icmd/scan/zorpaSchematicParser.h"
#include "src/icmd/icmdText.h"

#include "imodel/design/ImodelModule.h"
#include "imodel/names/imodelUtl.h"
#include "src/icmd/scan/zorpaScanText.h"

#include <foundation/Brennic.h>
#include <foundation/Sys.h>
#include <zorpa/ZorpaString.h>

#include <climits>
#include <cstdio>
#include <unordered_map>

namespace {

// For example, base "../wir/top" and page 3 give "../wir/top.3".
std::string PageFile(const std::string& base, long long page) { return base + "." + std::to_string(page); }

// Calls `line` with each line of the text, without its line end.
template <class Function>
void ForEachSchematicLine(std::string_view text, Function line)
{
    const char* pos = text.data();
    const char* end = pos + text.size();
    while (pos < end) {
        const char* stop = zorpaScan::Find(pos, end, '\n');
        // `next` is taken before `stop` is moved, so a last line with no line feed is still passed
        // on, ending at `end`.
        const char* next = stop ? stop + 1 : end;
        if (stop == nullptr) stop = end;
        // Dropping a carriage return makes "AS x\r\n" and "AS x\n" both give "AS x".
        if (stop > pos && stop[-1] == '\r') --stop;
        line(std::string_view(pos, static_cast<std::size_t>(stop - pos)));
        pos = next;
    }
}

}  // namespace

template <class T>
zorpaSchematicParser<T>::zorpaSchematicParser(T prototype, T nullModule)
    : ZorpaParser<T>(prototype, nullModule, zorpaMODULE_SCHEMATIC)
{
}

template <class T>
bool zorpaSchematicParser<T>::parse(const std::string& fileName, const std::string& libraryName, NdbWorld* world,
                                    bool readPorts, int firstPage, int lastPage)
{
    if (this->prototype() == this->nullModule()) return false;
    this->prepare(fileName, libraryName, readPorts);
    // The world must outlive the scan: a temporary world is deleted when `scanWorld` goes out of
    // scope at the end of parse, after finishScan.
    const zorpaScan::ScanWorld scanWorld(world);
    this->setWorld(scanWorld.Get());

    // <parent>/<folder>/<title>.<page>: the pages are <parent>/wir/<title>.<page>.
    std::string name = fileName;
    ZorpaSetValidSeparator(name, false);
    const char separator = SysGetDirChar();
    // For "/proj/sch/top.2" with '/', folder is "/proj/sch/" and title "top.2". rfind from index 8
    // finds the slash at 5, so parent is "/proj/". A folder "sch/" has no earlier slash and gives
    // an empty parent. No folder keeps "../".
    const std::size_t slash = name.rfind(separator);
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string title = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string parent = "../";
    if (folder.size() == 1) {
        parent = folder;  // the root folder
    } else if (!folder.empty()) {
        const std::size_t parentSlash = folder.rfind(separator, folder.size() - 2);
        parent = parentSlash == std::string::npos ? std::string() : folder.substr(0, parentSlash + 1);
    }
    long long first = 0;
    const std::size_t dot = title.rfind('.');
    if (dot != std::string::npos) {
        // For "top.2", first becomes 2 and title becomes "top".
        first = BrennicAToI(std::string_view(title).substr(dot + 1));
        title.erase(dot);
    }
    const std::string wireBase = parent + "wir" + separator + title;
    long long last = first;
    // Both bounds -1 means the range is probed: `last` climbs while SysAccess answers 0 for the
    // next page's file. INT_MAX bounds the count.
    if (firstPage == -1 && lastPage == -1) {
        while (last < INT_MAX && SysAccess(PageFile(wireBase, last + 1), 4) == 0) ++last;
        // The unit stands for the schematic's last page; a schematic named
        // without a page number keeps its own file.
        if (dot != std::string::npos) {
            const std::string unitFile = PageFile(folder + title, last);
            this->prototype()->SetModuleFileName(unitFile, this->nullModule(), false);
            this->setFileName(unitFile);
        }
    } else {
        // The caller's bounds are used as given; when first is above last, the loop reads no page.
        first = firstPage;
        last = lastPage;
    }

    this->addDeclaredUnit(icmdUpper(title), false);
    for (long long page = last; page >= first; --page) {
        std::string text;
        const std::string wires = PageFile(wireBase, page);
        // A page that cannot be read is skipped and the remaining pages are still scanned.
        if (!SysReadFile(wires, text, kSysMaxSourceBytes)) {
            if (!ImodelRefuseTooLarge(wires, kSysMaxSourceBytes, "a source"))
                std::fputs("Unable to open file!\n", stdout);
            continue;
        }
        scanPage(text);
    }
    this->finishScan();
    return true;
}

template <class T>
void zorpaSchematicParser<T>::scanPage(std::string_view text)
{
    // The HDL blocks of the page, by lower-cased name: "AS ... VHDL=<name>".
    std::unordered_map<std::string, std::string_view> hdlBlocks;
    ForEachSchematicLine(text, [&](std::string_view line) {
        if (!line.starts_with("AS ")) return;
        if (line.find("VHDL=") == std::string_view::npos && line.find("VERILOG=") == std::string_view::npos) return;
        const std::string_view block = line.substr(line.rfind('=') + 1);
        hdlBlocks.emplace(zorpaScan::Lowered(block), block);
    });
    ForEachSchematicLine(text, [&](std::string_view line) {
        if (!line.starts_with("I ")) return;
        // "I <number> <symbol> ...": words separated by single blanks.
        const std::size_t firstBlank = line.find(' ', 2);
        if (firstBlank == std::string_view::npos) return;
        std::string_view symbol = line.substr(firstBlank + 1);
        symbol = symbol.substr(0, symbol.find(' '));
        if (symbol.empty() || symbol == "?" || symbol.find(':') != std::string_view::npos) return;
        const auto block = hdlBlocks.find(zorpaScan::Lowered(symbol));
        // A symbol that matches a block, case ignored, takes the block's own spelling; any other
        // symbol is upper-cased.
        const std::string instance = block != hdlBlocks.end() ? std::string(block->second) : icmdUpper(symbol);
        // A cell of the maker's library placed on a page is an instance like
        // any other: only the HDL scanners leave cells out.
        this->addInstance(instance);
    });
}

template <class T>
bool zorpaSchematicParser<T>::skipComment(const char*&, const char*)
{
    return false;
}

template <class T>
const char* zorpaSchematicParser<T>::findStatementEnd(const char*, const char* end)
{
    return end;
}

template <class T>
std::string_view zorpaSchematicParser<T>::readToken(const char*&, const char*, bool, bool, bool)
{
    return {};
}

template <class T>
std::string_view zorpaSchematicParser<T>::declaredUnitName(const char*, const char*)
{
    return {};
}

template <class T>
std::string_view zorpaSchematicParser<T>::instantiatedUnitName(const char*, const char*)
{
    return {};
}

template <class T>
ZorpaPortList zorpaSchematicParser<T>::readPorts(const char*, const char*)
{
    return {};
}

template <class T>
bool zorpaSchematicParser<T>::isStructuralStatement(const char*, const char*)
{
    return true;
}

// Only ImodelModule* is instantiated here, so any other T finds no definitions of these members at
// link time.
template class zorpaSchematicParser<ImodelModule*>;
