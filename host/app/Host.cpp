/*
 * Runs plug-ins inside the host process: it loads their code, sends them messages, and keeps the
 * menus, notifiers, commands, documents and file output they work with. Calls into a plug-in's
 * main pass through SendMessage, which brackets them with EnterMessage and LeaveMessage. The
 * outermost message opens a file job and a transaction on the open documents; its end first
 * commits or discards the files, then ends the transactions. The host also has a plug-in reference
 * of its own (fSelf), so its menu items travel the same path and come back through HostPluginMain
 * to HandleHostMessage. One process-wide pointer names the current host.
 */
#include "app/Host.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include "AICommandManager.h"
#include "ZVCommandList.h"
#include "app/Display.h"
#include "model/ArtMemory.h"

namespace zvhost {

namespace {
// Set by the constructor and cleared by the destructor. HostPluginMain is a plain function without
// an object argument, so this is how it reaches the host.
Host* gHost = nullptr;

// The host's own menu groups, which plug-ins attach to by name.
const char* const kHostMenuGroups[] = {"File",   "Open Document", "Save Document", "Export Document",
                                       "Edit",   "Object",        "Type",          "Select",
                                       "Effect", "View",          "Window",        "Tool Palettes",
                                       "Help"};
}  // namespace

// Shows a code whose four bytes are all printable ASCII as quoted characters, any other as a
// decimal number: 0x50415241 gives 'PARA', while 1 has three zero bytes and gives 1.
std::string ErrorCodeText(ASErr code)
{
    // Highest byte first, so the characters read in the order they have in a four-character
    // constant.
    char c[4] = {char((code >> 24) & 0xff), char((code >> 16) & 0xff), char((code >> 8) & 0xff), char(code & 0xff)};
    bool printable = true;
    // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it is
    // unsigned they fail the upper one.
    for (char ch : c) printable = printable && ch >= 0x20 && ch < 0x7f;
    if (printable) return "'" + std::string(c, 4) + "'";
    return std::to_string(code);
}

// Null before a host is constructed and after the current one is destroyed.
Host* CurrentHost() { return gHost; }

// The entry point of the host's own plug-in reference.
ASErr HostPluginMain(const char* caller, const char* selector, void* message)
{
    return gHost ? gHost->HandleHostMessage(caller, selector, message) : kBadParameterErr;
}

Host::Host(HostOptions options, UserInteraction& ui)
    : fOptions(std::move(options)), fUI(ui), fPreferences(fOptions.preferencesPath)
{
    if (gHost) std::fprintf(stderr, "zvhost: internal error: a second host was created\n");
    gHost = this;
    // These groups are made before any plug-in starts, so that a start-up handler can already find
    // them by name. No owner is set on them here.
    for (const char* name : kHostMenuGroups) {
        auto group = std::make_unique<_AIMenuGroup>();
        group->name = name;
        fGroups.push_back(std::move(group));
    }
    if (HostError problem = fPreferences.Load()) {
        // Keep the damaged file as it is for the user to inspect; work from an empty store.
        std::fprintf(stderr, "zvhost: %s; preferences are not saved in this run\n", problem.message.c_str());
        fTranscript.AddNote("preferencesProblem", problem.message);
        // The replacement store is built without the preferences path, which is what keeps this
        // run from writing over the damaged file.
        fPreferences = PreferenceStore();
    }
    fSelf = std::make_unique<SPPlugin>();
    fSelf->name = "zvhost";
    fSelf->main = HostPluginMain;
    // The menu calls refuse an item whose plug-in is not started. The host's own reference gets no
    // start-up message, so it is marked as started by hand. It is not put in fPlugins either, so
    // shutdown does not message it.
    fSelf->started = true;
    // Attached only after loading, and after the store may have been replaced, so the transcript
    // gets the changes made during the run and the callback sits on the store that stays in use.
    fPreferences.onChange = [this](const std::string& prefix, const std::string& key, const nlohmann::json& v) {
        fTranscript.AddPreference(prefix, key, v);
    };
}

Host::~Host()
{
    // Plug-ins are shut down while gHost still points here, because their handlers may call back
    // into the host. If ShutdownPlugins already ran, this call returns at once.
    ShutdownPlugins();
    if (gHost == this) gHost = nullptr;
}

bool Host::HasDisplay() const { return DisplayIsOpen(); }

#if defined(__SANITIZE_ADDRESS__)
// Defined when the build checks for leaks: the first test is GCC's macro, the second asks Clang
// for its features.
#define ZV_LEAKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZV_LEAKS_CHECKED 1
#endif
#endif

// Gives up ownership of the documents and the clipboard without destroying them, leaving their
// memory to the end of the process. In a leak-checking build it does nothing, so they are
// destroyed normally and not reported. After it the host has no open document.
void Host::LeaveDocumentsToExit()
{
#ifndef ZV_LEAKS_CHECKED
    // The raw pointers go first, so that neither the current document nor a pending transaction
    // refers to a document the host no longer owns.
    fCurrent = nullptr;
    fMessageTransactions.clear();
    for (std::unique_ptr<Document>& document : fDocuments) (void)document.release();
    fDocuments.clear();
    (void)fClipboard.release();
#endif
}

namespace {
// Alert texts may break lines with a carriage return (the classic line end of the language files);
// on this platform a line ends with a line feed.
std::string UnixLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A return directly before a line feed is dropped and the line feed is copied on the next
        // pass, so a pair gives one line end. "a\rb" and "a\r\nb" both become "a\nb", and a return
        // at the very end becomes a line feed.
        if (text[i] != '\r') out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') out += '\n';
    }
    return out;
}
}  // namespace

void Host::ShowAlert(AlertKind kind, const std::string& text)
{
    std::string shown = UnixLineEnds(text);
    // Recorded before the user sees it, and in the same converted form. GoMenuItem and EndFileJob
    // count these entries to find out whether a failure was reported.
    fTranscript.AddAlert(kind, shown);
    fUI.Alert(kind, shown);
}

void Host::SetProgressText(const std::string& text)
{
    // A repeat of the current text is dropped, so a caller may set the same text many times
    // without filling the transcript. An empty text is remembered but not shown, which lets the
    // previous text be reported again afterwards.
    if (text == fProgressText) return;
    fProgressText = text;
    if (text.empty()) return;
    fTranscript.AddProgress(text);
    fUI.ProgressText(text);
}

void Host::EndProgress()
{
    // Forgetting the last text lets the next operation report its first step even if the wording
    // is the same.
    fProgressText.clear();
    fUI.EndProgress();
}

bool Host::AskYesNo(const std::string& text)
{
    std::string shown = UnixLineEnds(text);
    bool yes = fUI.AskYesNo(shown);
    // Recorded after the question, unlike in ShowAlert, because the entry includes the answer.
    fTranscript.AddAlert(AlertKind::YesNo, shown, yes ? "yes" : "no");
    return yes;
}

// ---------------------------------------------------------------- plug-ins

std::vector<PluginStartReport> Host::LoadPluginsFolder()
{
    std::vector<PluginStartReport> reports;
    std::vector<std::string> bundles;
    DIR* dir = opendir(fOptions.pluginsDir.c_str());
    if (!dir) {
        reports.push_back({fOptions.pluginsDir, 0, "the Plug-ins folder cannot be read"});
        fTranscript.AddPluginProblem(fOptions.pluginsDir, reports.back().problem);
        return reports;
    }
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // The length test leaves out an entry named just ".aip", whose stem would be empty.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".aip") == 0) bundles.push_back(name);
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes the start order, and with it the order of menu
    // items and notifiers, the same on each run.
    std::sort(bundles.begin(), bundles.end());

    for (const std::string& file : bundles) {
        PluginStartReport report;
        report.bundle = file;
        std::string bundlePath = fOptions.pluginsDir + "/" + file;
        std::string stem = file.substr(0, file.size() - 4);
        // The library must carry the bundle's stem: Foo.aip is loaded from
        // Foo.aip/Contents/Linux/Foo.so.
        std::string so = bundlePath + "/Contents/Linux/" + stem + ".so";
        // RTLD_NOW makes unresolved functions fail here, where they can be reported, and not at a
        // later call. RTLD_LOCAL keeps one plug-in's symbols from being used to resolve another's.
        void* lib = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            report.problem = std::string("cannot load its code: ") + dlerror();
        } else {
            auto main = reinterpret_cast<PluginMainProc>(dlsym(lib, kPluginMainSymbol));
            if (!main) {
                report.problem = "its code has no PluginMain entry point";
                dlclose(lib);
            } else {
                auto plugin = std::make_unique<SPPlugin>();
                plugin->bundlePath = bundlePath;
                plugin->fileName = file;
                plugin->name = stem;
                plugin->library = lib;
                plugin->main = main;
                SPPlugin* p = plugin.get();
                // The host takes ownership before the start-up message, so the reference is
                // already in the list while the plug-in runs. One that fails to start stays there
                // with started false, and its library stays loaded.
                fPlugins.push_back(std::move(plugin));
                report.error = StartPlugin(p);
            }
        }
        if (!report.problem.empty()) fTranscript.AddPluginProblem(file, report.problem);
        else if (report.error) fTranscript.AddPluginProblem(file, "start-up failed with error " + std::to_string(report.error));
        reports.push_back(report);
    }
    return reports;
}

// Adds a plug-in whose code is already in the process, so there is no library to open. For
// "/x/Foo.aip" the file name is Foo.aip and the name Foo; without a dot the whole file name is
// used. The plug-in is not started here: the caller does that with StartPlugin.
SPPlugin* Host::AddLinkedPlugin(const std::string& bundlePath, PluginMainProc main)
{
    auto plugin = std::make_unique<SPPlugin>();
    plugin->bundlePath = bundlePath;
    size_t slash = bundlePath.rfind('/');
    plugin->fileName = slash == std::string::npos ? bundlePath : bundlePath.substr(slash + 1);
    plugin->name = plugin->fileName.substr(0, plugin->fileName.rfind('.'));
    plugin->main = main;
    fPlugins.push_back(std::move(plugin));
    return fPlugins.back().get();
}

// Delivers one message. The message must begin with an SPMessageData, as it is written through
// that type before the call.
ASErr Host::SendMessage(SPPlugin* plugin, const char* caller, const char* selector, void* message)
{
    if (!plugin || !plugin->main) return kBadParameterErr;
    auto* data = static_cast<SPMessageData*>(message);
    data->SPCheck = kSPValidSPMessageData;
    data->self = plugin;
    // The plug-in's state pointer is lent to it in the message and read back after the call, so
    // whatever it stores there is handed over again with its next message.
    data->globals = plugin->globals;
    data->basic = Basic();
    EnterMessage();
    ASErr err = plugin->main(caller, selector, message);
    // The answer goes along because, for the outermost message, an error makes LeaveMessage
    // discard the files written during it.
    LeaveMessage(err);
    plugin->globals = data->globals;
    return err;
}

ASErr Host::StartPlugin(SPPlugin* plugin)
{
    SPInterfaceMessage msg{};
    ASErr err = SendMessage(plugin, kSPInterfaceCaller, kSPInterfaceStartupSelector, &msg);
    plugin->started = err == kNoErr;
    plugin->startError = err;
    if (!plugin->started) ForgetPluginObjects(plugin);
    return err;
}

// Items and notifiers are matched by their plug-in, groups by their owner. The objects are
// destroyed, so handles to them are invalid afterwards.
void Host::ForgetPluginObjects(SPPlugin* plugin)
{
    // A plug-in that did not start leaves nothing behind in the menus or notifiers.
    auto owned = [plugin](const auto& o) { return o->plugin == plugin; };
    fItems.erase(std::remove_if(fItems.begin(), fItems.end(), owned), fItems.end());
    fNotifiers.erase(std::remove_if(fNotifiers.begin(), fNotifiers.end(), owned), fNotifiers.end());
    fGroups.erase(std::remove_if(fGroups.begin(), fGroups.end(),
                                 [plugin](const auto& gr) { return gr->owner == plugin; }),
                  fGroups.end());
}

void Host::ApplicationStarted() { FireNotifier(kAIApplicationStartedNotifier); }

ASErr Host::AboutPlugin(SPPlugin* plugin)
{
    if (!plugin->started) return kBadParameterErr;
    SPInterfaceMessage msg{};
    return SendMessage(plugin, kSPInterfaceCaller, kSPInterfaceAboutSelector, &msg);
}

ASErr Host::UnloadPlugin(SPPlugin* plugin)
{
    // The code stays mapped: the widget library keeps pointers into it (its application object),
    // so only the message protocol of an unload is honoured, which is what keeps the plug-in's
    // state in its globals slot.
    if (!plugin->started || !plugin->loaded) return kBadParameterErr;
    SPAccessMessage msg{};
    ASErr err = SendMessage(plugin, kSPAccessCaller, kSPAccessUnloadSelector, &msg);
    // Marked as unloaded whatever the plug-in answers; the error is only passed on. ReloadPlugin
    // treats its flag the same way.
    plugin->loaded = false;
    return err;
}

ASErr Host::ReloadPlugin(SPPlugin* plugin)
{
    if (!plugin->started || plugin->loaded) return kBadParameterErr;
    SPAccessMessage msg{};
    ASErr err = SendMessage(plugin, kSPAccessCaller, kSPAccessReloadSelector, &msg);
    plugin->loaded = true;
    return err;
}

// Stops the plug-ins in the reverse of their loading order, then removes leftover panels and runs
// the registered shutdown work. The flag is set before the first message, so a nested or second
// call does nothing.
void Host::ShutdownPlugins()
{
    if (fShutDown) return;
    fShutDown = true;
    for (auto it = fPlugins.rbegin(); it != fPlugins.rend(); ++it) {
        SPPlugin* p = it->get();
        if (!p->started) continue;
        // An unloaded plug-in is reloaded first, so that it can restore its state before it has to
        // handle the shutdown.
        if (!p->loaded) ReloadPlugin(p);
        SPInterfaceMessage msg{};
        SendMessage(p, kSPInterfaceCaller, kSPInterfaceShutdownSelector, &msg);
        p->started = false;
    }
    // Panels the plug-ins did not destroy go with the host.
    DestroyPanelWindows(fPanels);
    // The windows were destroyed just above, while the panel objects they belong to still existed.
    fPanels.clear();
    for (const std::function<void()>& work : fShutdownWork) work();
    fShutdownWork.clear();
}

SPPlugin* Host::FindPlugin(const std::string& name) const
{
    for (const auto& p : fPlugins)
        if (p->name == name) return p.get();
    return nullptr;
}

// ---------------------------------------------------------------- menus and notifiers

_AIMenuGroup* Host::FindMenuGroup(const std::string& name) const
{
    for (const auto& gr : fGroups)
        if (gr->name == name) return gr.get();
    return nullptr;
}

// Key names may repeat, so occurrence picks among equal ones, counting from 1 in list order: 2
// gives the second match. Zero or a negative number finds nothing.
AIMenuItemHandle Host::FindMenuItem(const std::string& keyName, int occurrence) const
{
    int seen = 0;
    for (const auto& item : fItems)
        if (item->keyName == keyName && ++seen == occurrence) return item.get();
    return nullptr;
}

// Asks each started plug-in in turn for its command list and returns the first item whose alias
// matches. A plug-in that answers with an error is passed over and the search goes on. Given an
// empty string, failure keeps the first such error; if it is still empty when the result is null,
// no plug-in failed and none knew the alias.
AIMenuItemHandle Host::FindCommand(const std::string& alias, std::string* failure)
{
    for (const auto& plugin : fPlugins) {
        if (!plugin->started) continue;
        ZVCommandListMessage list{};
        if (ASErr err = SendMessage(plugin.get(), kCallerZVCommands, kSelectorZVListCommands, &list)) {
            if (failure && failure->empty())
                *failure = "The plug-in " + plugin->name + " could not list its commands (error " + ErrorCodeText(err) + ").";
            continue;
        }
        for (ai::int32 i = 0; list.entries && i < list.count; ++i) {
            const ZVCommandEntry& entry = list.entries[i];
            if (!entry.alias || alias != entry.alias) continue;
            // Only an item this host made for that plug-in is used.
            for (const auto& item : fItems)
                if (item.get() == entry.item && item->plugin == plugin.get()) return item.get();
        }
    }
    return nullptr;
}

ASErr Host::UpdateMenuItem(AIMenuItemHandle item)
{
    if (!item || !item->plugin || !item->plugin->started) return kBadParameterErr;
    AIMenuMessage msg{};
    msg.menuItem = item;
    return SendMessage(item->plugin, kCallerAIMenu, kSelectorAIUpdateMenuItem, &msg);
}

ASErr Host::GoMenuItem(AIMenuItemHandle item)
{
    if (!item || !item->plugin || !item->plugin->started) return kBadParameterErr;
    AIMenuMessage msg{};
    msg.menuItem = item;
    // Taken before the message, so that an alert raised during it can be told from earlier ones.
    const size_t alertsBefore = fTranscript.Alerts().size();
    ASErr err = SendMessage(item->plugin, kCallerAIMenu, kSelectorAIGoMenuItem, &msg);
    // A plug-in tells the user about its own failures and answers 0. An error it answers without
    // an alert would otherwise go unnoticed: the host reports it. A cancel is no failure.
    if (err != kNoErr && err != kCanceledErr && err != kHostStoppedErr && fTranscript.Alerts().size() == alertsBefore)
        ShowAlert(AlertKind::Error, "The command \"" + item->text.as_UTF8() + "\" could not be completed (error " +
                                        ErrorCodeText(err) + ").");
    return err;
}

ASErr Host::FireNotifier(const std::string& type, void* data)
{
    // An error does not stop the round: the remaining notifiers are still called, and the first
    // error is the one returned.
    ASErr first = kNoErr;
    // Index loop: a plug-in may add notifiers while handling one.
    for (size_t i = 0; i < fNotifiers.size(); ++i) {
        _AINotifier* n = fNotifiers[i].get();
        if (!n->active || n->type != type || !n->plugin->started) continue;
        AINotifierMessage msg{};
        msg.notifier = n;
        msg.type = n->type.c_str();
        msg.notifyData = data;
        ASErr err = SendMessage(n->plugin, kCallerAINotify, kSelectorAINotify, &msg);
        if (err && !first) first = err;
    }
    return first;
}

// ---------------------------------------------------------------- host operations

void Host::RegisterActionEvent(const std::string& name, ActionEventHandler handler)
{
    fActionEvents[name] = std::move(handler);
}

const ActionEventHandler* Host::FindActionEvent(const std::string& name) const
{
    auto it = fActionEvents.find(name);
    return it == fActionEvents.end() ? nullptr : &it->second;
}

// An ID is the command's position in the list plus one, so the first command gets 1 and 0 can mean
// unknown. Registering a name again swaps the function and keeps the ID. Removing or reordering
// entries would change IDs already handed out.
ai::int32 Host::RegisterCommand(const std::string& name, HostCommand run)
{
    if (ai::int32 id = CommandID(name)) {
        fCommands[(size_t)id - 1].second = std::move(run);
        return id;
    }
    fCommands.emplace_back(name, std::move(run));
    return (ai::int32)fCommands.size();
}

ai::int32 Host::CommandID(const std::string& name) const
{
    for (size_t i = 0; i < fCommands.size(); ++i)
        if (fCommands[i].first == name) return (ai::int32)i + 1;
    return 0;
}

ASErr Host::RunCommand(ai::int32 id)
{
    // The ID is checked before the document, so an unknown command is reported as such even when
    // nothing is open.
    if (id < 1 || id > (ai::int32)fCommands.size()) return kUnknownCommandErr;
    if (!fCurrent) return kNoDocumentErr;
    return fCommands[(size_t)id - 1].second(fCurrent);
}

AIMenuItemHandle Host::RegisterHostMenuItem(const std::string& keyName, HostCommand handler, const std::string& text,
                                            const std::string& group)
{
    for (const auto& item : fItems)
        if (item->plugin == fSelf.get() && item->keyName == keyName) {
            // A host item with this key already exists: only its handler changes, while its text
            // and group stay as first registered. A plug-in's item with the same key does not
            // count.
            fHostMenuHandlers[item.get()] = std::move(handler);
            return item.get();
        }
    auto item = std::make_unique<_AIMenuItem>();
    item->keyName = keyName;
    item->group = group;
    item->text = ai::UnicodeString::FromUTF8(text.empty() ? keyName : text);
    item->plugin = fSelf.get();
    AIMenuItemHandle handle = item.get();
    fHostMenuHandlers[handle] = std::move(handler);
    fItems.push_back(std::move(item));
    return handle;
}

ASErr Host::HandleHostMessage(const char* caller, const char* selector, void* message)
{
    if (!caller || !selector) return kBadParameterErr;
    if (std::string(caller) != kCallerAIMenu) return kNoErr;  // nothing else concerns the host
    auto* msg = static_cast<AIMenuMessage*>(message);
    auto it = fHostMenuHandlers.find(msg->menuItem);
    if (it == fHostMenuHandlers.end()) return kBadParameterErr;
    if (std::string(selector) != kSelectorAIGoMenuItem) return kNoErr;  // host items are always enabled
    // The handler gets the current document, which is null when none is open; unlike RunCommand,
    // nothing here refuses that case.
    return it->second(fCurrent);
}

// ---------------------------------------------------------------- documents

void Host::SetCurrentDocument(std::unique_ptr<Document> document)
{
    // Replaces only the current document. With a null argument it just closes that one, and
    // CloseDocument makes the last of the remaining documents current.
    if (fCurrent) CloseDocument(fCurrent);
    if (document) AddDocument(std::move(document));
}

Document* Host::AddDocument(std::unique_ptr<Document> document)
{
    if (!document) return nullptr;
    Document* doc = document.get();
    fDocuments.push_back(std::move(document));
    fCurrent = doc;
    // A document opened while a message is being handled missed the round in EnterMessage, so it
    // joins here and LeaveMessage ends its transaction with the others.
    if (fMessageDepth > 0 && !doc->InTransaction()) {
        doc->BeginTransaction();
        fMessageTransactions.push_back(doc);
    }
    // Sent last, so that the handlers find the document in the list and current.
    FireNotifier(kAIDocumentOpenedNotifier, doc);
    return doc;
}

// Compares addresses without following the pointer, so it may be asked about a document that has
// since been closed.
bool Host::IsOpen(const Document* document) const
{
    for (const auto& d : fDocuments)
        if (d.get() == document) return true;
    return false;
}

bool Host::ActivateDocument(Document* document)
{
    if (!IsOpen(document)) return false;
    fCurrent = document;
    return true;
}

bool Host::CloseDocument(Document* document)
{
    auto it = std::find_if(fDocuments.begin(), fDocuments.end(), [document](const auto& d) { return d.get() == document; });
    if (it == fDocuments.end()) return false;
    // Its pending transaction is forgotten, since the document will be gone when the message ends.
    fMessageTransactions.erase(std::remove(fMessageTransactions.begin(), fMessageTransactions.end(), document),
                               fMessageTransactions.end());
    // Taken out of the list before it is destroyed, so that during its destruction neither IsOpen
    // nor fCurrent leads to it.
    std::unique_ptr<Document> closing = std::move(*it);
    fDocuments.erase(it);
    // The last in the list takes over, which is the one added latest and not necessarily the one
    // used before. Closing a document that is not current leaves the current one alone.
    if (fCurrent == document) fCurrent = fDocuments.empty() ? nullptr : fDocuments.back().get();
    closing.reset();
    ReleaseKeptArtMemory();
    return true;
}

Document* Host::DocumentOf(const ArtObject* art) const
{
    if (!art) return nullptr;
    // The current document is tried first as the likely owner, and the loop below skips it.
    if (fCurrent && fCurrent->IsLive(art)) return fCurrent;
    for (const auto& d : fDocuments)
        if (d.get() != fCurrent && d->IsLive(art)) return d.get();
    return nullptr;
}

// ---------------------------------------------------------------- transactions

void Host::EnterMessage()
{
    // Only the outermost message sets things up. Messages sent while it runs raise the depth and
    // share its file job and transactions.
    if (fMessageDepth++ > 0) return;
    fJob = std::make_unique<FileJob>();
    // The baseline that EndFileJob compares with to see whether an error alert came up during this
    // message.
    fErrorAlertsBefore = fTranscript.ErrorAlertCount();
    // A document already in a transaction is left out of the list, so whoever began that one also
    // ends it.
    for (const auto& d : fDocuments)
        if (!d->InTransaction()) {
            d->BeginTransaction();
            fMessageTransactions.push_back(d.get());
        }
}

void Host::LeaveMessage(ASErr result)
{
    // An inner message only lowers the depth, so going from 2 to 1 ends nothing and its result is
    // not looked at. A call without a matching EnterMessage is ignored.
    if (fMessageDepth == 0 || --fMessageDepth > 0) return;
    EndFileJob(result);
    std::vector<Document*> ending;
    // The list is emptied before the transactions end, so the loop works on its own copy and the
    // member is ready for the next message.
    ending.swap(fMessageTransactions);
    for (Document* d : ending)
        if (IsOpen(d)) d->EndTransaction();
    if (onMessageEnded) onMessageEnded();
}

HostError Host::WriteOutputFile(const std::string& path, const std::string& contents)
{
    return WriteOutputFile(path, [&](ByteSink& out) { return out.Write(contents); });
}

// Outside a message the file is written at once. During one it is added to the job, so success
// here does not yet mean the file will be kept: EndFileJob decides that, and only then does the
// transcript name it.
HostError Host::WriteOutputFile(const std::string& path, const ContentWriter& write)
{
    if (!fJob) {
        if (HostError error = WriteFileAtomically(path, write)) return error;
        fTranscript.AddFileWritten(path);
        return {};
    }
    return fJob->Add(path, write);
}

void Host::AllowReplacing(const std::string& path)
{
    // The permission belongs to the job of the running message; outside a message the call has no
    // effect.
    if (fJob) fJob->AllowReplacing(path);
}

void Host::EndFileJob(ASErr result)
{
    // Taken out of the member first, so a file written from here on no longer joins this job.
    std::unique_ptr<FileJob> job = std::move(fJob);
    if (!job || job->Empty()) return;
    std::vector<std::string> paths = job->Paths();
    // An error alert counts as failure even when the answer is 0, because plug-ins report their
    // own errors to the user and then answer 0. One failure discards the whole output, not just
    // the file concerned.
    const bool failed = result != kNoErr || job->Failed() || fTranscript.ErrorAlertCount() > fErrorAlertsBefore;
    if (failed) {
        job->Discard();
        fTranscript.AddNote("filesDiscarded", paths);
        return;
    }
    if (HostError error = job->Commit()) {
        fTranscript.AddNote("filesDiscarded", paths);
        ShowAlert(AlertKind::Error, error.message + "\nNone of the " + std::to_string(paths.size()) +
                                        " files of this output was kept.");
        return;
    }
    // Files are listed as written only after the commit succeeded; on the other paths they appear
    // in a filesDiscarded note.
    for (const std::string& path : paths) fTranscript.AddFileWritten(path);
}

}  // namespace zvhost
