/*
 * Builds the generated designs declared in DesignShapes.h and turns them into VHDL files. Each
 * maker starts from Named, which sizes and names the unit list, then fills the `subs` index lists
 * (and, for packaged designs, `uses`). DesignShapeText reads those indices to emit instantiations
 * and use clauses, and WriteDesignShape writes one file per unit in list order. Every index stored
 * in `subs` or `uses` must point into `units`, since the text functions index it unchecked. Random
 * choices come from std::mt19937 seeded by the caller, so the same arguments give the same design.
 */
#include "DesignShapes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::string UnitName(int index) { return "unit_" + std::to_string(index); }

// Clamps the count to at least one, so a zero or negative request still yields a lone top, unit_0.
DesignShapeDesign Named(DesignShape shape, int units)
{
    DesignShapeDesign design;
    design.shape = shape;
    design.units.resize(static_cast<std::size_t>(std::max(units, 1)));
    for (std::size_t i = 0; i < design.units.size(); ++i) design.units[i].name = UnitName(static_cast<int>(i));
    return design;
}

// The sizes of the thirteen levels: the top alone, then growing by one
// factor per level, the last level taking what is left over.
std::vector<int> LevelSizes(int units)
{
    constexpr int kLevels = 13;
    std::vector<int> sizes;
    // Thirteen units or fewer give one unit per level, which LinkSharedBlocks then links as a
    // single column.
    if (units <= kLevels) return std::vector<int>(static_cast<std::size_t>(units), 1);
    // The growth factor g with 1 + g + ... + g^12 = units, by bisection.
    double low = 1.0;
    // The upper bound always brackets the root, since 8^12 alone already exceeds any int; sixty
    // halvings leave `low` just below the exact factor.
    double high = 8.0;
    for (int step = 0; step < 60; ++step) {
        const double g = (low + high) / 2;
        double sum = 0;
        for (int level = 0; level < kLevels; ++level) sum += std::pow(g, level);
        (sum < units ? low : high) = g;
    }
    int used = 0;
    for (int level = 0; level < kLevels - 1; ++level) {
        // Level sizes are the rounded powers of the factor, each at least 1, so their sum drifts
        // from `units` and the last level takes the difference.
        const int size = std::max(1, static_cast<int>(std::lround(std::pow(low, level))));
        sizes.push_back(size);
        used += size;
    }
    sizes.push_back(std::max(1, units - used));
    return sizes;
}

void LinkSharedBlocks(DesignShapeDesign& design, std::uint32_t seed)
{
    constexpr std::size_t kFanOut = 4;
    std::mt19937 random(seed);
    // `first` is the index of the current level's first unit; levels lie back to back in the unit
    // list, top first.
    const std::vector<int> sizes = LevelSizes(static_cast<int>(design.units.size()));
    int first = 0;
    for (std::size_t level = 0; level + 1 < sizes.size(); ++level) {
        const int here = sizes[level];
        const int next = first + here;
        const int below = sizes[level + 1];
        // Every unit of the next level gets a parent first, round robin;
        // then each parent is filled up with distinct units drawn at random.
        for (int child = 0; child < below; ++child)
            design.units[static_cast<std::size_t>(first + child % here)].subs.push_back(next + child);
        for (int parent = first; parent < next; ++parent) {
            std::vector<int>& subs = design.units[static_cast<std::size_t>(parent)].subs;
            // Capping the wanted count at the size of the level below keeps the loop of distinct
            // random draws finite, e.g. a level of 3 units fills each parent with all 3.
            const std::size_t wanted = std::min<std::size_t>(kFanOut, static_cast<std::size_t>(below));
            while (subs.size() < wanted) {
                // Draws stay within the next level, indices next to next + below - 1.
                const int child = next + static_cast<int>(random() % static_cast<std::uint32_t>(below));
                if (std::find(subs.begin(), subs.end(), child) == subs.end()) subs.push_back(child);
            }
        }
        first = next;
    }
}

// Entities in shared blocks, then the packages, each entity using one or
// two of them.
DesignShapeDesign MakePackaged(int files, std::uint32_t seed)
{
    // At least two files, so there is room for one entity and one package; e.g. 100 files give 100
    // / 25 = 4 packages and 96 entities.
    const int count = std::max(files, 2);
    const int packages = std::max(1, count / 25);
    DesignShapeDesign design = Named(DesignShape::SharedBlocks, count - packages);
    LinkSharedBlocks(design, seed);
    // Resets the shape that Named set to SharedBlocks when called above.
    design.shape = DesignShape::Packaged;
    std::mt19937 random(seed + 1);
    const int entities = static_cast<int>(design.units.size());
    for (DesignShapeUnit& unit : design.units) {
        // With a single package each entity uses exactly one, because the loop accepts only
        // distinct packages.
        const int wanted = packages > 1 ? 1 + static_cast<int>(random() % 2) : 1;
        while (static_cast<int>(unit.uses.size()) < wanted) {
            // Package indices point past the entities, at the units appended in the loop below, so
            // they become valid once that loop has run.
            const int package = entities + static_cast<int>(random() % static_cast<std::uint32_t>(packages));
            if (std::find(unit.uses.begin(), unit.uses.end(), package) == unit.uses.end())
                unit.uses.push_back(package);
        }
    }
    for (int k = 0; k < packages; ++k) {
        DesignShapeUnit& package = design.units.emplace_back();
        package.name = "pkg_" + std::to_string(k);
        package.package = true;
    }
    return design;
}

}  // namespace

const char* DesignShapeName(DesignShape shape)
{
    switch (shape) {
    case DesignShape::Tree:
        return "tree";
    case DesignShape::SharedBlocks:
        return "shared";
    case DesignShape::Chain:
        return "chain";
    case DesignShape::Diamond:
        return "diamond";
    case DesignShape::WideTop:
        return "wide";
    case DesignShape::Packaged:
        return "packaged";
    }
    return "";
}

DesignShapeDesign MakeDiamond(int depth)
{
    // A negative depth leaves only the top.
    DesignShapeDesign design = Named(DesignShape::Diamond, 1 + 2 * std::max(depth, 0));
    std::vector<int> above{0};
    for (int level = 0; level < depth; ++level) {
        // Level `level` holds units 2·level+1 and 2·level+2; e.g. depth 2 links 0→1,2, then 1→3,4
        // and 2→3,4.
        const std::vector<int> here{1 + 2 * level, 2 + 2 * level};
        for (int parent : above)
            for (int sub : here) design.units[static_cast<std::size_t>(parent)].subs.push_back(sub);
        above = here;
    }
    return design;
}

DesignShapeDesign MakeDesignShape(DesignShape shape, int units, std::uint32_t seed)
{
    // Converts the unit count to a depth, rounding down: 6 units give depth 2, and so 5 units.
    if (shape == DesignShape::Diamond) return MakeDiamond((std::max(units, 1) - 1) / 2);
    if (shape == DesignShape::Packaged) return MakePackaged(units, seed);
    DesignShapeDesign design = Named(shape, units);
    const int count = static_cast<int>(design.units.size());
    switch (shape) {
    case DesignShape::Tree:
        // Unit i hangs under (i - 1) / 10: units 1–10 under unit 0, and unit 11 under unit 1.
        for (int i = 1; i < count; ++i) design.units[static_cast<std::size_t>((i - 1) / 10)].subs.push_back(i);
        break;
    case DesignShape::SharedBlocks:
        LinkSharedBlocks(design, seed);
        break;
    case DesignShape::Chain:
        for (int i = 0; i + 1 < count; ++i) design.units[static_cast<std::size_t>(i)].subs.push_back(i + 1);
        break;
    case DesignShape::WideTop:
        for (int i = 1; i < count; ++i) design.units[0].subs.push_back(i);
        break;
    // Already returned above; listed so the switch covers every enumerator.
    case DesignShape::Diamond:
    case DesignShape::Packaged:
        break;
    }
    return design;
}

std::string DesignShapePackageText(const std::string& name, const std::string& value)
{
    return "-- " + name +
           ": generated package\n"
           "library ieee;\nuse ieee.std_logic_1164.all;\n\n"
           "package " +
           name + " is\n  constant " + name + "_width : integer := 8;\n  constant " + name +
           "_reset : std_logic_vector(7 downto 0) := \"" + value + "\";\nend package;\n";
}

std::string DesignShapeText(const DesignShapeDesign& design, int unit, std::size_t padding)
{
    const DesignShapeUnit& self = design.units[static_cast<std::size_t>(unit)];
    // A package unit ignores `subs` and `padding` and always gets the all-zero reset value.
    if (self.package) return DesignShapePackageText(self.name, "00000000");
    std::string uses;
    for (int package : self.uses)
        uses += "use work." + design.units[static_cast<std::size_t>(package)].name + ".all;\n";
    for (const std::string& package : self.usesByName) uses += "use work." + package + ".all;\n";
    std::string text = "-- " + self.name +
                       ": generated design unit\n"
                       "library ieee;\nuse ieee.std_logic_1164.all;\n" +
                       uses +
                       "\n"
                       "entity " +
                       self.name +
                       " is\n  port (clk, rst : in std_logic; d : in std_logic_vector(7 downto 0);\n"
                       "        q : out std_logic_vector(7 downto 0));\nend entity;\n\n"
                       "architecture rtl of " +
                       self.name + " is\n  signal s, t : std_logic_vector(7 downto 0);\nbegin\n";
    // Padding is measured from the end of the header, so instantiation lines count toward it and a
    // unit with many subs may get no process at all; whole blocks are added, so the text can
    // overshoot by up to one block.
    const std::size_t bare = text.size();
    for (std::size_t i = 0; i < self.subs.size(); ++i)
        text += "  i" + std::to_string(i) + " : entity work." +
                design.units[static_cast<std::size_t>(self.subs[i])].name +
                " port map (clk => clk, rst => rst, d => d, q => s);\n";
    for (int block = 0; text.size() < bare + padding; ++block)
        text += "  p" + std::to_string(block) +
                " : process (clk)\n  begin\n    if rising_edge(clk) then\n"
                "      if rst = '1' then t <= (others => '0');  -- reset\n"
                "      else t <= s xor d; end if;\n    end if;\n  end process;\n";
    // A unit that uses others only wires them (structural); a leaf computes.
    return text + (self.subs.empty() ? "  q <= t xor d;\n" : "  q <= s;\n") + "end architecture;\n";
}

// Writes the units in list order and stops at the first failure, returning an empty list.
std::vector<std::string> WriteDesignShape(const DesignShapeDesign& design, const std::string& folder,
                                          std::size_t padding)
{
    std::error_code error;
    // A folder that cannot be made is not reported here; it shows up as the first file failing to
    // flush.
    std::filesystem::create_directories(folder, error);
    std::vector<std::string> files;
    files.reserve(design.units.size());
    for (std::size_t i = 0; i < design.units.size(); ++i) {
        const std::string path = folder + "/" + design.units[i].name + ".vhd";
        // An existing file of the same name is overwritten.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << DesignShapeText(design, static_cast<int>(i), padding);
        if (!out.flush()) return {};
        files.push_back(path);
    }
    return files;
}
