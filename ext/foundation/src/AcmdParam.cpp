/*
 * Helpers for command parameters, and the parameter classes built on AcmdParam. Tcl list texts are
 * split and joined through Tcl list objects, after Tcl has been set up once per process. Relative
 * paths are resolved against the command manager's current folder unless another folder is given,
 * and a path with two readings is refused with a PathReadTwoWays report. AcmdParam adds itself to
 * its owner command at most once and removes itself in its destructor. The string, file, folder,
 * bool and flag parameters refine how a text becomes a value, how it is checked and which
 * AcmdExportSink members export it; reading errors are reported only when the caller asks.
 */
#include <foundation/AcmdBase.h>
#include <foundation/AcmdManager.h>
#include <foundation/AcmdParam.h>
#include <foundation/Sys.h>
#include <foundation/SysTypedPath.h>
#include <foundation/UtlAscii.h>

#include <tcl.h>

#include <mutex>

namespace {

// Tcl's object and memory layers need their subsystems set up, also when no
// interpreter exists yet. A null name keeps the name a host already gave.
void EnsureTclReady()
{
    // call_once makes concurrent first callers wait for the single setup; later calls return at
    // once.
    static std::once_flag ready;
    std::call_once(ready, [] { Tcl_FindExecutable(nullptr); });
}

// A Tcl object holding a copy of `text`, released when the holder goes.
class TclText {
public:
    // A new Tcl object starts with no references. Taking one here and dropping it in the
    // destructor frees the object when the holder goes, unless something else took a reference in
    // between.
    explicit TclText(Tcl_Obj* object) : m_object(object) { Tcl_IncrRefCount(m_object); }
    ~TclText() { Tcl_DecrRefCount(m_object); }
    // Not copyable, so each holder drops exactly the one reference it took.
    TclText(const TclText&) = delete;
    TclText& operator=(const TclText&) = delete;
    Tcl_Obj* Get() const { return m_object; }

private:
    Tcl_Obj* m_object;
};

// A list and its words are texts of the commands, in the system encoding;
// an escape in a word ("\0", "\u00e9") gives the character it stands for.
std::string ToStdString(Tcl_Obj* object) { return AcmdFromTclString(object); }

Tcl_Obj* NewTclString(const std::string& text) { return AcmdToTclString(text); }

// Files and folders given as relative paths are looked for against the
// command manager's folder.
std::string InManagerFolder(const std::string& text)
{
    return AcmdGetFullPath(text, AcmdManager::GetInstance().GetCurrentFolder());
}

}  // namespace

// --- Tcl lists ------------------------------------------------------------------

bool AcmdSplitList(const std::string& text, std::vector<std::string>& words)
{
    EnsureTclReady();
    words.clear();
    TclText list(NewTclString(text));
    int count = 0;
    Tcl_Obj** elements = nullptr;
    // With a null interpreter, a malformed list such as "a {b" just gives false with no message,
    // and words stays empty. The elements array belongs to the list object, so the words are
    // copied out before `list` is destroyed.
    if (Tcl_ListObjGetElements(nullptr, list.Get(), &count, &elements) != TCL_OK) return false;
    words.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) words.push_back(ToStdString(elements[i]));
    return true;
}

std::string AcmdMergeList(const std::vector<std::string>& words)
{
    EnsureTclReady();
    // Each appended element is referenced by the list and freed with it. Tcl quotes words as
    // needed when the list becomes text, so {"a b", "c"} comes back as "{a b} c".
    TclText list(Tcl_NewListObj(0, nullptr));
    for (const std::string& word : words) {
        Tcl_ListObjAppendElement(nullptr, list.Get(), NewTclString(word));
    }
    return ToStdString(list.Get());
}

// A NUL becomes a backslash and a zero, so that "a", NUL, "b" is shown as the four characters a\0b
// in a message.
std::string AcmdShowNul(const std::string& text)
{
    std::string shown;
    for (const char c : text) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return shown;
}

// Reports only the first word that holds a NUL and stops there; an empty list passes.
bool AcmdCheckNoNul(const std::string& name, const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (word.find('\0') == std::string::npos) continue;
        AcmdReport(AcmdMsg::InvalidValue, {AcmdShowNul(word), name, "a text without a NUL character"});
        return false;
    }
    return true;
}

// An empty folder means the manager's current folder. `full` is written even when false is
// returned. A non-empty doubt means the text names two places; with report false, callers can test
// a path silently.
bool AcmdReadTypedPath(const std::string& text, const std::string& name, std::string& full, bool report,
                       const std::string& folder)
{
    SysTypedPath read =
        SysReadTypedPath(text, folder.empty() ? AcmdManager::GetInstance().GetCurrentFolder() : folder);
    full = std::move(read.path);
    if (read.doubt.empty()) return true;
    if (report) AcmdReport(AcmdMsg::PathReadTwoWays, {text, name, read.doubt});
    return false;
}

// {"a", "b", "c"} gives "a, b or c"; {"a", "b"} gives "a or b"; an empty list gives "".
std::string AcmdJoinAlternatives(const std::vector<std::string>& words)
{
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) joined += i + 1 == words.size() ? " or " : ", ";
        joined += words[i];
    }
    return joined;
}

std::string AcmdToLower(std::string text)
{
    UtlMakeLower(text);
    return text;
}

// --- AcmdParam --------------------------------------------------------------------

AcmdParam::AcmdParam(const char* name, AcmdBase* owner, AcmdValueType type)
    : m_name(name ? name : ""), m_owner(owner), m_type(type)
{
}

AcmdParam::~AcmdParam()
{
    // Only a registered parameter asks its owner to remove it, so the owner is never asked to drop
    // one it never added.
    if (m_owner && m_registered) m_owner->RemoveParam(this);
}

void AcmdParam::RegisterToCmd()
{
    // Repeated calls add the parameter once; with no owner nothing happens and it stays
    // unregistered.
    if (!m_owner || m_registered) return;
    m_owner->AddParam(this);
    m_registered = true;
}

void AcmdParam::initAndValidateObject(AcmdEnum::Result& /*result*/)
{
    // The warning is shown only when value texts were given, that is, when the option was used.
    if (m_deprecated && !GetValueTexts().empty()) DisplayDepreciatedWarning();
}

void AcmdParam::setNewValue(const std::string& text)
{
    // Clearing first makes the new text replace earlier values instead of adding to them.
    Reset();
    SetValueFromText(text.c_str());
}

void AcmdParam::Reset() { m_valueTexts.clear(); }

void AcmdParam::SetDepreciated(bool deprecated, const std::string& replacement)
{
    m_deprecated = deprecated;
    m_replacement = replacement;
}

void AcmdParam::DisplayDepreciatedWarning() const
{
    if (m_replacement.empty()) {
        AcmdReport(AcmdMsg::Deprecated, {m_name});
    } else {
        AcmdReport(AcmdMsg::DeprecatedReplaced, {m_name, m_replacement});
    }
}

void AcmdParam::SetToolTipDescription(const std::string& text, const std::string& details)
{
    m_toolTip = text;
    m_toolTipDetails = details;
}

// --- AcmdStringParam ------------------------------------------------------------------

AcmdStringParam::AcmdStringParam(const char* name, AcmdBase* owner, AcmdValueType type, bool required,
                                 const char* label, std::string defaultText, bool rejectDefault)
    : AcmdTypedParam<std::string>(name, owner, type, required, std::move(defaultText), rejectDefault, label)
{
    // Single values are exported as text, lists as text lists.
    SetExportBindings(&AcmdExportSink::ExportText, &AcmdExportSink::ExportTextList);
}

bool AcmdStringParam::GetObjectFromString(const char* text, std::string& out, bool /*report*/, void* /*parentWindow*/)
{
    out = text ? text : "";
    return true;
}

// --- AcmdFileNameParam -----------------------------------------------------------------

AcmdFileNameParam::AcmdFileNameParam(const char* name, AcmdBase* owner, AcmdValueType type, bool required,
                                     const char* label, std::string defaultText)
    : AcmdStringParam(name, owner, AcmdValueType(type.list, true), required, label, std::move(defaultText), false)
{
    SetExportBindings(&AcmdExportSink::ExportFilePath, &AcmdExportSink::ExportTextList);
}

std::string AcmdFileNameParam::GetTypeDescription() const
{
    return m_mayNotExist ? "a file path" : "the path of an existing file";
}

bool AcmdFileNameParam::GetObjectFromString(const char* text, std::string& out, bool report, void* /*parentWindow*/)
{
    out = text ? text : "";
    // The text is kept as given; it is read once here, where a path the
    // kernel would read otherwise is refused.
    std::string full;
    // `out` keeps the text as given, while `full` holds the resolved path used only for the
    // existence check. A two-way path has already been reported by AcmdReadTypedPath, so false is
    // returned without a second message.
    if (!out.empty() && !AcmdReadTypedPath(out, GetName(), full, report)) return false;
    if (m_mayNotExist || UtlDoesFileExist(full)) return true;
    if (report) AcmdReport(AcmdMsg::FileDoesNotExist, {out, GetName()});
    return false;
}

bool AcmdFileNameParam::isSetAndValid() const
{
    if (!AcmdStringParam::isSetAndValid()) return false;
    if (m_mayNotExist) return true;
    // Every stored value is looked up again, relative ones against the manager's current folder;
    // all_of gives true for an empty list.
    return std::all_of(m_values.begin(), m_values.end(),
                       [](const std::string& file) { return UtlDoesFileExist(InManagerFolder(file)); });
}

bool AcmdFileNameParam::ExportParam() const
{
    // Without export-only-when-set, the base class decides.
    if (!IsExportOnlyWhenSet()) return AcmdParam::ExportParam();
    // A list of names is set by its texts, its single object left empty.
    return IsRequired() || !GetObject().empty() || !GetValueTexts().empty();
}

void AcmdFileNameParam::AddFilter(const std::string& description, const std::vector<std::string>& extensions)
{
    m_filters.push_back(Filter{description, extensions});
}

void AcmdFileNameParam::GetFilterExtensions(std::set<std::string>& out) const
{
    out.clear();
    // The set merges extensions shared by several filters.
    for (const Filter& filter : m_filters) out.insert(filter.extensions.begin(), filter.extensions.end());
}

// The filter {"Text", {"txt", "log"}} gives "Text (*.txt; *.log)|*.txt; *.log|". The final "|"
// makes the text end in "||".
std::string AcmdFileNameParam::GetFilterString() const
{
    std::string text;
    for (const Filter& filter : m_filters) {
        std::string patterns;
        for (const std::string& extension : filter.extensions) {
            if (!patterns.empty()) patterns += "; ";
            patterns += "*." + extension;
        }
        text += filter.description + " (" + patterns + ")|" + patterns + "|";
    }
    // The catch-all pair is added when asked for, or when no filter exists, so the text always
    // holds at least one pattern.
    if (m_allFiles || text.empty()) text += "All Files (*.*)|*.*|";
    return text + "|";
}

// --- AcmdFolderNameParam ---------------------------------------------------------------

AcmdFolderNameParam::AcmdFolderNameParam(const char* name, AcmdBase* owner, AcmdValueType type, bool required,
                                         const char* label, std::string defaultText)
    : AcmdStringParam(name, owner, AcmdValueType(type.list, true), required, label, std::move(defaultText), false)
{
    SetExportBindings(&AcmdExportSink::ExportFolderPath, &AcmdExportSink::ExportTextList);
}

std::string AcmdFolderNameParam::GetTypeDescription() const
{
    return m_mayNotExist ? "a directory path" : "the path of an existing directory";
}

bool AcmdFolderNameParam::GetObjectFromString(const char* text, std::string& out, bool report, void* parentWindow)
{
    out = text ? text : "";
    // Unlike the file parameter, this one replaces `out` with the resolved path. A copy of the
    // text is passed because `out` is also the output argument.
    if (!out.empty() && !AcmdReadTypedPath(std::string(out), GetName(), out, report)) return false;
    if (m_mayNotExist || UtlDoesPathExist(out)) return true;
    // The report shows the resolved path, not the text as given.
    if (report) AcmdDisplayFolderDoesNotExistErrorMessage(GetName(), out, parentWindow);
    return false;
}

const std::vector<std::string>& AcmdFolderNameParam::GetExportTexts()
{
    // Rebuilt on each call; the returned reference stays valid until the next call.
    m_exportTexts = GetValueTexts();
    for (std::string& text : m_exportTexts) UtlSetUniversalValidSeparator(text);
    return m_exportTexts;
}

bool AcmdFolderNameParam::ExportParam() const
{
    if (!IsExportOnlyWhenSet()) return AcmdParam::ExportParam();
    // A list of names is set by its texts, its single object left empty.
    return IsRequired() || !GetObject().empty() || !GetValueTexts().empty();
}

// --- AcmdBoolParam ------------------------------------------------------------------------

AcmdBoolParam::AcmdBoolParam(const char* name, AcmdBase* owner, AcmdValueType type, bool required, bool defaultValue,
                             const char* label)
    : AcmdEnumParam<bool>(name, owner, type, required, defaultValue, false, label)
{
    // No list binding is given for booleans.
    SetExportBindings(&AcmdExportSink::ExportBool, nullptr);
    AddDefaultChoices();
    StoreStyle(0);
}

void AcmdBoolParam::AddDefaultChoices()
{
    static constexpr struct {
        bool value;
        const char* keyword;
    } kDefaults[] = {{true, "TRUE"}, {true, "1"}, {true, "true"}, {false, "FALSE"}, {false, "0"}, {false, "false"}};
    // Six keywords are accepted, three for each value.
    for (const auto& choice : kDefaults) AddChoice(choice.value, choice.keyword, "");
}

void AcmdBoolParam::SetStyle(int style)
{
    // Per style: keyword and label of false, then of true, put in front of
    // the defaults.
    static constexpr struct {
        const char* falseKeyword;
        const char* falseLabel;
        const char* trueKeyword;
        const char* trueLabel;
    } kStyles[] = {{"false", "0", "true", "1"}, {"false", "false", "true", "true"}, {"0", "0", "1", "1"}};

    // Styles 0 to 2 replace the choices, putting the style's false and true pair in front of the
    // defaults; style 2 therefore lists "0" and "1" before the defaults again. Style 3 keeps the
    // current choices. Any other value raises an assertion and is still stored.
    if (style >= 0 && style <= 2) {
        const auto& styled = kStyles[style];
        ClearChoices();
        AddChoice(false, styled.falseKeyword, styled.falseLabel);
        AddChoice(true, styled.trueKeyword, styled.trueLabel);
        AddDefaultChoices();
    } else if (style != 3) {
        BrnDoAssertion(__FILE__, __LINE__, "boolean style is 0, 1, 2 or 3");
    }
    StoreStyle(style);
}

// --- AcmdFlagParam ------------------------------------------------------------------------

AcmdEnum::Result AcmdFlagParam::CopyValue(const AcmdParam& other, bool firstTextOnly)
{
    // A flag that is present means true, so a typed flag is set true before the texts are copied.
    // Success is returned whatever the base copy gives.
    if (IsTyped()) SetObject(true);
    AcmdBoolParam::CopyValue(other, firstTextOnly);
    return AcmdEnum::Success;
}

void AcmdFlagParam::ExportValue(AcmdExportSink& sink)
{
    // Only the flag's name is exported, and only when it is true; false exports nothing.
    if (GetObject()) sink.ExportFlag(GetName().c_str());
}
