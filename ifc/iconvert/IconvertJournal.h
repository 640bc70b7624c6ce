// The record of a conversion's moves. A conversion moves the files of an
// older layout into their current folders before it reads the project file,
// and writes the converted project file last: a shell killed in between, or
// an open that fails there, would leave the files moved while the project
// file still names their old places, and the next open would convert again
// and find them gone. So every move is written down before it is made, in
// "<project file>.converting" beside the project file, under the lock of
// that record ("<project file>.converting.lock"), which names the shell
// converting (foundation/SysStamp.h); and the record goes once the
// converted project file is written. The copies the open's parse makes of
// the packages into the package folder are recorded too, once the project
// is read, before any of them is made (a package moved out of that folder
// leaves its name free, and the copy of another may take it).
//
// An open that finds a record left by a shell that has ended looks again at
// the project file once the record's lock is its own: still of the version
// the record names, the conversion did not finish: its copies go, then its
// moves are undone, the last first; otherwise it did, and the record goes.
// The undoing is whole or not at all: a file in the way of one that goes
// back (neither a copy the record names, nor the moved file's own copy) is
// named, the record stays, and nothing is opened until the next open finds
// the way free. A record holding a move or copy the conversion never
// makes is refused whole, as one that cannot be read. The record holds the paths relative to the project folder,
// so a project folder moved or renamed meanwhile is recovered all the same.
#pragma once

#include <foundation/SysStamp.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class IconvertJournal {
public:
    // A move as the record holds it: two paths relative to the project folder.
    struct Move {
        std::string from;
        std::string to;
        bool operator==(const Move&) const = default;
    };
    // What a record says: the version converted from, the moves, and the
    // copies of files the conversion made (each from a file to a new name).
    struct Contents {
        int major = -1;
        int minor = -1;
        std::vector<Move> moves;
        std::vector<Move> copies;
        bool operator==(const Contents&) const = default;
    };
    // What undoing a conversion came to: how many files went back, and how
    // many could not (each told, with why).
    struct Undone {
        int back = 0;
        int stuck = 0;
    };

    // The record of the project file `projectFile` (a full path).
    explicit IconvertJournal(std::string projectFile);
    ~IconvertJournal();
    IconvertJournal(const IconvertJournal&) = delete;
    IconvertJournal& operator=(const IconvertJournal&) = delete;

    // The record's file for the project file `projectFile`.
    static std::string RecordOf(const std::string& projectFile);
    // The record's text, and the record read back from a text; nothing when
    // the text is not a record (damaged, or made by hand): a path that is
    // absolute, empty or leads up out of the project folder is none.
    static std::string Format(const Contents& contents);
    static std::optional<Contents> Parse(const std::string& text);

    // A recorded move (or copy) of a shape no conversion makes: moves go
    // from a folder of an older layout directly into the folder its files
    // have now, keeping the file's name or taking its numbered form, and
    // copies go directly into the package folder under the name of the file
    // copied. Undoing any other, a record that a stranger ships would move
    // the project's files where it likes.
    struct Foreign {
        Move move;
        bool copy = false;
        bool operator==(const Foreign&) const = default;
    };
    // The first recorded move or copy of `contents` of another shape; none
    // when every one is of a shape the conversion makes.
    static std::optional<Foreign> ForeignStep(const Contents& contents);

    // Takes the record's lock and writes a record of a conversion from the
    // version `major`.`minor`, with no move yet. False, with `reason` for
    // the user, when another shell holds the lock (it names that shell) or
    // the record cannot be written: nothing may be converted then.
    bool Begin(int major, int minor, std::string& reason);
    // Adds the moves (full paths in the project folder, each pair from and
    // to) to the record, on the disk before any of them is made. False when
    // they could not be written, or name a place outside the project
    // folder: none of them may be made then. Always true before Begin: a
    // conversion without a record (a converter run alone) moves unrecorded.
    bool Record(const std::vector<std::pair<std::string, std::string>>& moves);
    // The journal that holds its lock now, converting the open's project;
    // null when none does.
    static IconvertJournal* Active();
    // A copy of `from` to `to` (full paths in the project folder) that the
    // open makes while it converts: kept until MakeCopies. A copy that the
    // record cannot name (from outside the project folder) is not made
    // then; the next parse of its file makes it.
    void DeferCopy(const std::string& from, const std::string& to);
    // Adds the copies kept to the record, on the disk before any of them is
    // made, then makes them (a copy that fails is no failure). False when
    // the record could not hold them: none is made then.
    bool MakeCopies();
    // The converted project file is written: the lock and the record go.
    void Finish();
    // The conversion stops short: each recorded copy that was made goes and
    // each recorded move that was made is undone (a file that cannot be put
    // back is told, with why, and so is what the undoing came to), and the
    // lock goes. The record goes with it when every file is back, and stays
    // for the next open otherwise.
    Undone Undo();

    // What an open found of an unfinished conversion of `projectFile`.
    enum class Found {
        None,      // no record: nothing to do
        Undone,    // the project file was not converted: the moves were undone
        Finished,  // the project file was converted: the record went
        UnderWay,  // another shell converts the project now: told, left alone
        Damaged,   // the record cannot be read or taken up, or the project file's version read: nothing moved
        Stuck      // not every file could be put back: told, with each file in the way; the record stays
    };
    // Looks for the record of an unfinished conversion of `projectFile`
    // before the project is read, and settles it as said above, telling the
    // user what it did. `readVersion` reads the project file's version once
    // the record's lock is this shell's (false: it cannot be read, and the
    // record stays).
    static Found Recover(const std::string& projectFile,
                         const std::function<bool(int& major, int& minor)>& readVersion);

private:
    bool Write(std::string* error);
    // Undoes the copies, then the moves, of `contents` in the folder
    // `folder`, each file that cannot be put back told.
    static Undone UndoAll(const std::string& folder, const Contents& contents);
    // Tells what undoing the conversion of `projectFile` came to.
    static void TellUndone(const std::string& projectFile, const Undone& undone);
    // The lock goes, and the copies kept with it.
    void Release();

    std::string m_projectFile;
    std::string m_folder;
    std::string m_record;
    std::optional<SysLockFile> m_lock;
    Contents m_contents;
    std::vector<Move> m_waitingCopies;                         // full paths, until MakeCopies
    std::unordered_map<std::string, std::size_t> m_copyIndex;  // each waiting copy by its name
};
