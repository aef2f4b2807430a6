// The stand-in host application: loads plug-in bundles and talks to them only through their
// entry point, serves them its suites, and holds menus, notifiers, panels, preferences and the
// open document. One Host exists at a time; the suites reach it through CurrentHost(). The suites
// themselves live in a layer above this one: whoever makes a Host registers them
// (RegisterHostSuites in suites/HostSuites.h).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ActionParams.h"
#include "app/HostObjects.h"
#include "base/FileJob.h"
#include "app/PreferenceStore.h"
#include "app/SuiteRegistry.h"
#include "app/Transcript.h"
#include "app/UserInteraction.h"
#include "model/Document.h"

namespace zvhost {

struct HostOptions {
    std::string pluginsDir;         // the Plug-ins folder
    std::string localeCode = "en_US";
    ai::int32 majorVersion = 17;    // what the Runtime suite reports
    ai::int32 minorVersion = 0;
    std::string preferencesPath;    // "" keeps preferences in memory
};

struct PluginStartReport {
    std::string bundle;   // file name of the bundle
    ASErr error = 0;      // what start-up returned
    std::string problem;  // loading problem or "" when loaded
};

// A host operation on the current document (null when none is open), answering an error code:
// host commands and host menu items.
using HostCommand = std::function<ASErr(Document* current)>;
// An action event, played with its parameter block.
using ActionEventHandler = std::function<ASErr(Document* current, const ActionParams& params)>;

class Host {
public:
    Host(HostOptions options, UserInteraction& ui);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // --- plug-ins
    // Loads every "*.aip" bundle of the Plug-ins folder and starts it. Problems are reported,
    // and the other plug-ins keep running.
    std::vector<PluginStartReport> LoadPluginsFolder();
    // A plug-in whose code is linked into this program (tests); its bundle folder still
    // provides its files.
    SPPlugin* AddLinkedPlugin(const std::string& bundlePath, PluginMainProc main);
    ASErr StartPlugin(SPPlugin* plugin);
    // Sends "AI Application Started Notifier" once all plug-ins have started.
    void ApplicationStarted();
    ASErr AboutPlugin(SPPlugin* plugin);
    ASErr UnloadPlugin(SPPlugin* plugin);
    ASErr ReloadPlugin(SPPlugin* plugin);
    void ShutdownPlugins();
    // Work for the end of ShutdownPlugins, after the plug-ins' shut-down messages: the suites
    // free the objects plug-ins left open (offscreen ports).
    void AtShutdown(std::function<void()> work) { fShutdownWork.push_back(std::move(work)); }
    ASErr SendMessage(SPPlugin* plugin, const char* caller, const char* selector, void* message);
    const std::vector<std::unique_ptr<SPPlugin>>& Plugins() const { return fPlugins; }
    SPPlugin* FindPlugin(const std::string& name) const;

    // --- menus and notifiers
    std::vector<std::unique_ptr<_AIMenuGroup>>& MenuGroups() { return fGroups; }
    std::vector<std::unique_ptr<_AIMenuItem>>& MenuItems() { return fItems; }
    std::vector<std::unique_ptr<_AINotifier>>& Notifiers() { return fNotifiers; }
    std::vector<std::unique_ptr<_AIPanel>>& Panels() { return fPanels; }
    _AIMenuGroup* FindMenuGroup(const std::string& name) const;
    // The `occurrence`-th item (1-based) with this internal name.
    AIMenuItemHandle FindMenuItem(const std::string& keyName, int occurrence = 1) const;
    // The menu item of a command's short name ("eps"), as the started plug-ins name their
    // commands when asked ("ZV Commands"/"List Commands"); null when none has it. A plug-in that
    // fails to answer is described in *failure (the first one), when given.
    AIMenuItemHandle FindCommand(const std::string& alias, std::string* failure = nullptr);
    ASErr UpdateMenuItem(AIMenuItemHandle item);
    ASErr GoMenuItem(AIMenuItemHandle item);
    // Sends an "AI Notify" to every active notifier of `type`.
    ASErr FireNotifier(const std::string& type, void* data = nullptr);

    // --- host operations plug-ins reach: action events by name (Action Manager suite), commands
    // by name and number (Command Manager suite, run by the Menu suite's InvokeMenuAction), and
    // menu items of the host's own (listed with the plug-ins' items, run by an "AI Menu"/"AI Go"
    // message to HostPlugin()). Registering a name again replaces its handler.
    void RegisterActionEvent(const std::string& name, ActionEventHandler handler);
    const ActionEventHandler* FindActionEvent(const std::string& name) const;
    // Numbers start at 1 in registration order; a name registered again keeps its number.
    ai::int32 RegisterCommand(const std::string& name, HostCommand run);
    ai::int32 CommandID(const std::string& name) const;  // 0 when none
    // Runs command `id` on the current document: kUnknownCommandErr for a number that is none,
    // kNoDocumentErr when no document is open.
    ASErr RunCommand(ai::int32 id);
    AIMenuItemHandle RegisterHostMenuItem(const std::string& keyName, HostCommand handler,
                                          const std::string& text = std::string(),
                                          const std::string& group = "Object");
    // The plug-in reference of the host itself: the owner of its menu items.
    SPPlugin* HostPlugin() const { return fSelf.get(); }

    // --- documents
    // The current (active) document: the one every document suite acts on.
    Document* CurrentDocument() const { return fCurrent; }
    // Replaces the current document by `document` (closing the current one; null just closes
    // it) and announces it with "AI Document Opened Notifier".
    void SetCurrentDocument(std::unique_ptr<Document> document);
    // Opens one more document, makes it current and announces it.
    Document* AddDocument(std::unique_ptr<Document> document);
    // Open documents, in the order they were opened.
    const std::vector<std::unique_ptr<Document>>& Documents() const { return fDocuments; }
    bool IsOpen(const Document* document) const;
    // False when `document` is not open.
    bool ActivateDocument(Document* document);
    // Closes without asking; the most recently opened remaining document becomes current when
    // the current one closes.
    bool CloseDocument(Document* document);
    // The open document that owns `art` (the current document is asked first), or null.
    Document* DocumentOf(const ArtObject* art) const;
    // The clipboard: a private document (never listed among the open ones, never in a
    // transaction) holding copies of the art last copied, with the colours, gradients and
    // symbols it uses, so that it outlives the document it came from. Null when empty.
    Document* Clipboard() const { return fClipboard.get(); }
    void SetClipboard(std::unique_ptr<Document> contents) { fClipboard = std::move(contents); }
    // For a process that ends right after: the open documents and the clipboard are let go
    // without being freed, since the system takes the process's memory back at once and a large
    // drawing is millions of allocations to free one by one. Nothing is announced, no document
    // is current afterwards. A build that checks for leaks frees them as usual.
    void LeaveDocumentsToExit();

    // --- transactions
    // A plug-in message (or a panel callback, which runs outside any message) is one
    // transaction per open document: the outermost EnterMessage begins one on every document
    // that has none open, documents opened meanwhile get one too, and the matching LeaveMessage
    // ends those it began. Nested messages (one plug-in calling another) share them.
    // `result` is what the plug-in answered; the outermost LeaveMessage ends the file job.
    void EnterMessage();
    void LeaveMessage(ASErr result = kNoErr);
    bool InMessage() const { return fMessageDepth > 0; }
    // Called when an outermost message has ended (its transactions closed, its files placed or
    // discarded): a window that shows the document looks at it again. Panel buttons run commands
    // in messages of their own, which no menu choice of the window starts.
    std::function<void()> onMessageEnded;

    // --- output files
    // The files written during a message are one job (FileJob): when the outermost message ends
    // with no error answered, no error alert shown and no write failed, they are put in place
    // together, and each is recorded in the transcript; otherwise none of them reaches its
    // folder. Outside a message a file is written at once.
    HostError WriteOutputFile(const std::string& path, const std::string& contents);
    // The same for contents made piece by piece by `write`.
    HostError WriteOutputFile(const std::string& path, const ContentWriter& write);
    // A path the user chose in a save dialog: the message's job may replace the file there. Any
    // other file is never replaced by a job.
    void AllowReplacing(const std::string& path);

    // --- services
    const HostOptions& Options() const { return fOptions; }
    PreferenceStore& Preferences() { return fPreferences; }
    Transcript& GetTranscript() { return fTranscript; }
    UserInteraction& UI() { return fUI; }
    SuiteRegistry& Suites() { return fSuites; }
    // The basic suite handed to plug-ins with every message: the set-up code that fills the suite
    // registry (RegisterHostSuites) gives it; null until then.
    SPBasicSuite* Basic() const { return fBasic; }
    void SetBasicSuite(SPBasicSuite* basic) { fBasic = basic; }
    // True when an X display is open (the plug-in's widget library opened it); windows may be
    // created only then.
    bool HasDisplay() const;

    // Alerts go to the transcript and to the user.
    void ShowAlert(AlertKind kind, const std::string& text);
    // The caption of the work in progress. A new, non-empty caption goes to the transcript and to
    // the user; setting the one shown again does nothing. EndProgress forgets it.
    void SetProgressText(const std::string& text);
    const std::string& ProgressText() const { return fProgressText; }
    void EndProgress();
    bool AskYesNo(const std::string& text);

private:
    friend ASErr HostPluginMain(const char* caller, const char* selector, void* message);
    ASErr HandleHostMessage(const char* caller, const char* selector, void* message);
    void ForgetPluginObjects(SPPlugin* plugin);
    void EndFileJob(ASErr result);

    HostOptions fOptions;
    UserInteraction& fUI;
    Transcript fTranscript;
    PreferenceStore fPreferences;
    SuiteRegistry fSuites;
    SPBasicSuite* fBasic = nullptr;
    std::vector<std::unique_ptr<SPPlugin>> fPlugins;
    std::vector<std::unique_ptr<_AIMenuGroup>> fGroups;
    std::vector<std::unique_ptr<_AIMenuItem>> fItems;
    std::vector<std::unique_ptr<_AINotifier>> fNotifiers;
    std::vector<std::unique_ptr<_AIPanel>> fPanels;
    std::vector<std::unique_ptr<Document>> fDocuments;
    Document* fCurrent = nullptr;
    std::unique_ptr<Document> fClipboard;
    int fMessageDepth = 0;
    std::vector<Document*> fMessageTransactions;  // documents whose transaction the message began
    std::unique_ptr<FileJob> fJob;                // the outermost message's output files
    size_t fErrorAlertsBefore = 0;                // error alerts shown before that message
    bool fShutDown = false;
    std::vector<std::function<void()>> fShutdownWork;
    std::unique_ptr<SPPlugin> fSelf;
    std::map<std::string, ActionEventHandler> fActionEvents;
    std::vector<std::pair<std::string, HostCommand>> fCommands;  // number = index + 1
    std::map<const _AIMenuItem*, HostCommand> fHostMenuHandlers;
    std::string fProgressText;
};

// An error code as people read it: a four-character code as 'CANT', any other as its number.
std::string ErrorCodeText(ASErr code);

// The host of this process, or null.
Host* CurrentHost();

}  // namespace zvhost
