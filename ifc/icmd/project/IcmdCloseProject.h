// close_project: closes the open project, saving it first unless told not to.
//
//   close_project [-save <bool>]
//
// The host closes its editors first; a project that could not be saved
// stays open. The model goes back to no project and the views hear
// IeventProjectClosed.
#pragma once

#include "icmd/IcmdBase.h"

#include <foundation/AcmdParam.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IcmdCloseProject : public IcmdBase {
public:
    IcmdCloseProject();
    ~IcmdCloseProject() override;

    std::string GetName() const override { return "close_project"; }
    std::unique_ptr<AcmdBase> Clone() const override { return std::make_unique<IcmdCloseProject>(); }
    // The close that follows a failed open runs while the project is not
    // open yet.
    bool NeedProjectOpenedToExecute() const override { return m_normalClose; }
    AcmdEnum::Result execDo() override;

    // No save, no message, and the host is told the close is not a normal one.
    void SetCloseBecauseOpenProjectFailed();
    // Empties the model back to no project, without events or messages of its own.
    static void CloseModel();

    AcmdBoolParam save;

private:
    bool m_normalClose = true;
};

// Closes the open project, saving it first unless `openFailed` (the close
// that follows a failed open). True when it succeeded (kept in the command
// history with `keep`).
bool IcmdDoCloseProject(bool keep, bool openFailed);

// What the end of a session did with the open project.
enum class IcmdSessionEnd {
    NothingToSave,  // no project open, or nothing unsaved: left as it is
    Saved,          // saved and closed
    NotRewritten,   // nothing unsaved but the open's own rewrite of its file, which
                    // the open could not write: the file stays as it was
    Rescued,        // the save failed: what the project holds is kept in a rescue file
    Lost            // the save failed, and no rescue file could be written
};
// A folder where a rescue file may go when the project's own cannot take
// one.
struct IcmdRescuePlace {
    std::string folder;
    // Others may write there too (the temporary folder): the file goes in a
    // folder of the user's own made in it (foundation/SysPrivate.h).
    bool shared = false;
};
// A rescue file written: where, and of which project.
struct IcmdRescueFile {
    std::string path;
    std::string project;      // its name
    std::string projectFile;  // the file it takes the place of
};
// How a session ends with its project.
struct IcmdSessionEndWay {
    // Where a rescue file goes when the project's folder cannot take one,
    // in order.
    std::vector<IcmdRescuePlace> places;
    // The rescue file is written before the save (a signal ends the
    // session, and another may follow), and removed once the save is done.
    bool rescueFirst = false;
    // Told, with rescueFirst, once the rescue file holds the work, and
    // right before it is removed (the save done): from then on it no
    // longer holds it. Either may be empty.
    std::function<void(const IcmdRescueFile&)> rescueHolds;
    std::function<void()> rescueGoes;
};
// Ends a session with its project (the shell's input ended, exit, a signal):
// a project with unsaved changes is saved and closed as close_project does,
// and the user told. When the save fails, the project as it is held is
// written to a new rescue file beside its file, or else in the first of
// `way.places` that takes it, and the user is told where and how to take it
// up, and why each place before it took none; the project stays open. A
// rescue file is named after its writer as the temporaries are
// (foundation/SysTemporaries.h), without their leading '.' and ".tmp", and
// only its owner may read it:
//   "alu.prj.<pid>-<start>-<boot>-<machine>-<n>.rescue"
// No sweep takes it for a temporary, and no later rescue file replaces it.
IcmdSessionEnd IcmdCloseProjectAtSessionEnd(const IcmdSessionEndWay& way);
