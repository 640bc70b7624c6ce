/*
 * Moves the files of each folder move meant for the power-files mover, in list order. Each kind's
 * label is its extension in upper case, and each kind gets a slice of the progress meter.
 */
#include "iconvert/IconvertPowerFiles.h"

#include "imodel/names/imodelUtl.h"
#include "src/iconvert/IconvertFolders.h"

#include <algorithm>

bool IconvertPowerFiles::PreOpenConvert()
{
    std::vector<IconvertFolderMove> moves = IconvertFolderMoves();
    std::erase_if(moves, [](const IconvertFolderMove& move) { return move.mover != IconvertMover::PowerFiles; });
    if (moves.empty()) return true;
    // A reversed or empty range gives width zero: every kind but the last starts and ends at
    // m_start.
    const unsigned int range = m_end > m_start ? m_end - m_start : 0;
    // Each kind of file its share of the meter, the last up to its end.
    const auto share = [&](std::size_t n) {
        // With m_start 10, m_end 40 and three kinds, the bounds are 10, 20, 30 and 40. share(3)
        // returns m_end itself, so rounding down never leaves the meter short of its end.
        return n == moves.size() ? m_end : m_start + static_cast<unsigned int>(range * n / moves.size());
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const IconvertFolderMove& move = moves[i];
        std::string label = move.extension;
        ImodelMakeUpper(label);
        MoveAllFiles(IconvertProjectFolder(move.from), IconvertProjectFolder(move.to), label + " File", move.type,
                     share(i), share(i + 1), move.extension);
    }
    return true;
}
